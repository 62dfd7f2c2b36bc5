// Values a user types that would break a statement written as text, typed
// into the boxes of forms and documents whose statements bind them: a
// negative number (after a minus it made "--"), an apostrophe, "--", a text
// as long as its field, and a text that reads as a statement of its own.
// The form is left for another node, which stores it, and the data file
// holds each value exactly as typed.

#include "CellWays.h"
#include "EveryFormJob.h"
#include "StoredRows.h"

#include "core/Mod_DBIO.h"
#include "vb/Conversions.h"
#include "forms/TestApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class BoundValues : public programtest::EveryFormJob
{
protected:
    BoundValues()
        : EveryFormJob("velkan-boundvalues", QStringLiteral("値結合試験事業"),
                       QStringLiteral("値結合試験工事"))
    {
    }
    // The job's node of sheet or document `code`.
    std::string nodeOf(const std::string& code) const
    {
        for (const std::string& key : chosen)
            if (key.rfind(code, 0) == 0)
                return key;
        return {};
    }
};

std::string storedValue(const std::string& table, const std::string& column, long record)
{
    Mod_DBIO::AdoRecordset rs;
    const std::string sql =
        "SELECT " + column + " FROM " + table + " WHERE 管理番号 = " + std::to_string(record);
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0 || !rs || rs->eof())
        return "(no row)";
    const vb::Variant v = rs->Fields(0).Value();
    return v.isNull() ? "(Null)" : vb::CStr(v);
}

} // namespace

TEST_F(BoundValues, WhatIsTypedIsStoredAsTyped)
{
    const QString longName(100, QChar(0x9577)); // 長, as many as 名称 holds
    const struct
    {
        const char* code;
        const char* box;
        QString typed;
        const char* table;
        const char* column;
        std::string stored;
    } rows[] = {
        {"A030", "txtPlan", QStringLiteral("-0.5"), "T路盤工_舗装_HEAD", "設計厚", "-0.5"},
        {"A180", "txtHead", longName, "Tアスファルト_HEAD", "名称", longName.toStdString()},
        {"A180", "txtHead", QStringLiteral("'; DROP TABLE T工事; --"), "Tアスファルト_HEAD", "名称",
         "'; DROP TABLE T工事; --"},
        {"A350", "txtHead", QStringLiteral("O'Brien--1"), "T畑整地_HEAD", "ほ区番号", "O'Brien--1"},
        {"B020", "txtSyokumei", QStringLiteral("O'Brien所長"), "TK工事現場状況", "発注者職名",
         "O'Brien所長"},
        {"B020", "txtHacchu", QStringLiteral("'; DROP TABLE x;--"), "TK工事現場状況", "発注者名",
         "'; DROP TABLE x;--"},
        {"B070", "txtKantoku", QStringLiteral("--"), "TK建設業許可", "監督員", "--"},
        {"B090", "txtDaihyo", QStringLiteral("'); DELETE FROM T工事; --"), "TK工程報告書_HEAD",
         "代表名", "'); DELETE FROM T工事; --"},
        // An amount in whole yen (a fraction is refused with a word).
        {"B010", "numGoukei", QStringLiteral("456000001"), "TK施工状況", "合計額", "456000001"},
    };
    for (const auto& row : rows) {
        const std::string where = std::string(row.code) + " " + row.box + " \"" +
                                  row.typed.left(30).toStdString() + "\"";
        SCOPED_TRACE(where);
        const std::string key = nodeOf(row.code);
        ASSERT_FALSE(key.empty()) << row.code << " is in the job";
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr);
        auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(row.box));
        ASSERT_NE(box, nullptr);
        // Clicked as the user clicks it, its text replaced by what is typed,
        // and left by Tab.
        ASSERT_TRUE(cellways::clickAt(*box));
        cellways::keyAtFocus(Qt::Key_A, Qt::ControlModifier);
        cellways::typeAtFocus(row.typed);
        cellways::keyAtFocus(Qt::Key_Tab);
        // Another node clicked: the form stores what it holds.
        ASSERT_NE(open("A000"), nullptr);
        EXPECT_EQ(storedValue(row.table, row.column, storedrows::recordOf(key)), row.stored);
        // The job's own records are all still there.
        Mod_DBIO::AdoRecordset rs;
        ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, "SELECT COUNT(*) FROM T工事", Mod_DBIO::gAdoCon), 0);
        EXPECT_GT(vb::CLng(rs->Fields(0).Value()), 0) << "T工事 untouched";
    }
}
