#include "InputTestApp.h"

#include "ado/Adodc.h"
#include "ado/Connection.h"
#include "entry/Entry.h"
#include "input/DataCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <functional>
#include <sqlite3.h>

namespace {

// The measurer history as the list, a HEAD row as the bound record.
struct Combo : ::testing::Test
{
    QTemporaryDir dir;
    std::shared_ptr<ado::Connection> con = std::make_shared<ado::Connection>();
    ado::Adodc head, list;

    void SetUp() override
    {
        const std::string file = dir.filePath("combo.mdb").toStdString();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE MT職員 (項目名 VARCHAR(50), 更新日時 DATETIME);"
                     "INSERT INTO MT職員 VALUES ('山田', '2024-01-02 00:00:00'),"
                     " ('鈴木', '2024-01-03 00:00:00');"
                     "CREATE TABLE T_HEAD (管理番号 INTEGER, 測定者 VARCHAR(50), 数量 DOUBLE);"
                     "INSERT INTO T_HEAD VALUES (1, '佐藤', 12);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        con->Open(file);
        for (auto* dc : {&head, &list})
            dc->ConnectionString = con->ConnectionString();
        head.RecordSource = "SELECT 管理番号, 測定者, 数量 FROM T_HEAD";
        head.Refresh();
        list.RecordSource = "SELECT 項目名 FROM MT職員 ORDER BY 更新日時 DESC";
        list.Refresh();
    }

    // The measurer's combo as a sheet binds it: the staff history as its list.
    void bindToTheHistory(input::DataCombo& combo)
    {
        combo.setRowSource(&list);
        combo.setListField("項目名");
        combo.setBoundColumn("項目名");
        combo.setDataSource(&head);
        combo.setDataField("測定者");
    }
};

TEST_F(Combo, ListsTheHistoryAndEditsTheBoundField)
{
    input::DataCombo combo;
    bindToTheHistory(combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "鈴木");
    EXPECT_EQ(combo.Text(), "佐藤");

    int changes = 0;
    QObject::connect(&combo, &input::DataCombo::evChange, [&] { ++changes; });
    combo.setMaxTextLength(3);
    combo.show();
    combo.setFocus();
    combo.lineEdit()->selectAll();
    for (QChar ch : QStringLiteral("田中一郎")) { // typed characters, as the input method commits them
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(combo.lineEdit(), &press);
    }
    EXPECT_EQ(combo.Text(), "田中一"); // the length limit
    EXPECT_GT(changes, 0);
    head.Recordset()->Update();
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open("SELECT 測定者 FROM T_HEAD", con);
    EXPECT_EQ(rs->Fields(0).Value(), vb::Variant("田中一"));

    list.RecordSource = "SELECT 項目名 FROM MT職員 WHERE 項目名 = '山田'";
    list.Refresh();
    EXPECT_EQ(combo.count(), 1); // the list follows its data control
    EXPECT_EQ(combo.Text(), "田中一");
}

// A data combo bound to a number field takes a piece of several characters
// (a paste) whole or not at all: 「1a2」 leaves the number it was to replace,
// told as a key it refuses is, and a number pasted goes in. A key it
// refuses is told so, a character no face draws by what it is.
TEST_F(Combo, ANumberComboTakesAPasteWholeOrNotAtAll)
{
    const char32_t hieroglyph = 0x13000; // stands in for a character no face draws
    const QString h = QString::fromUcs4(&hieroglyph, 1);
    entry::setDrawable([&](char32_t ch) { return ch != hieroglyph; });
    const struct
    {
        const char* name;
        QString put;
        bool pasted; // else typed as one key
        QString shown;
        QString told; // "" for nothing told
    } rows[] = {
        {"a paste with a letter", QStringLiteral("1a2"), true, QStringLiteral("12"),
         QStringLiteral("数値しか入力できません。")},
        {"a number pasted", QStringLiteral("34"), true, QStringLiteral("34"), QString()},
        {"a letter typed", QStringLiteral("a"), false, QStringLiteral(""), QStringLiteral("数値しか入力できません。")},
        {"a character no face draws typed", h, false, QStringLiteral(""), entry::undrawableLine(h)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        input::DataCombo combo;
        combo.setDataSource(&head);
        combo.setDataField("数量");
        combo.show();
        combo.setFocus();
        combo.lineEdit()->selectAll();
        QToolTip::hideText();
        if (row.pasted) {
            QGuiApplication::clipboard()->setText(row.put);
            QTest::keyClick(combo.lineEdit(), Qt::Key_V, Qt::ControlModifier);
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, row.put);
            QApplication::sendEvent(combo.lineEdit(), &press);
        }
        EXPECT_EQ(combo.lineEdit()->text(), row.shown);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), row.told);
    }
    entry::setDrawable({});
}

TEST_F(Combo, KeyDownCanTakeEnter)
{
    input::DataCombo combo;
    bool seen = false;
    QObject::connect(&combo, &input::DataCombo::evKeyDown, [&](int& key, int) {
        if (key == 13) {
            seen = true;
            key = 0;
        }
    });
    combo.show();
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Return);
    EXPECT_TRUE(seen);
}

// The list opened on a shown text highlights that text's entry, whether the
// form set it or the user typed it, the first entry as any other, while the
// box had another entry chosen: Enter on the list just opened keeps it.
TEST_F(Combo, AnOpenedListHighlightsTheEntryShown)
{
    const struct Row
    {
        int entry;
        bool typed;
    } rows[] = {{1, false}, {1, true}, {0, false}, {0, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.typed ? "typed" : "set by the form") + ", entry " + std::to_string(r.entry));
        input::DataCombo combo;
        bindToTheHistory(combo);
        ASSERT_EQ(combo.itemText(1), "山田");
        const QString text = combo.itemText(r.entry);
        ASSERT_FALSE(text.isEmpty());
        ASSERT_NE(combo.itemText(0), combo.itemText(1));
        combo.show();
        combo.setFocus();
        // Another entry chosen before.
        combo.setCurrentIndex(1 - r.entry);
        if (r.typed) {
            combo.lineEdit()->selectAll();
            for (QChar ch : text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(combo.lineEdit(), &press);
            }
        } else {
            combo.setText(text);
        }
        QTest::keyClick(&combo, Qt::Key_Down, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(combo.view()->currentIndex().row(), r.entry);
        QWidget* listKeys = popup->focusWidget() ? popup->focusWidget() : static_cast<QWidget*>(combo.view());
        QTest::keyClick(listKeys, Qt::Key_Return);
        EXPECT_EQ(combo.Text(), text);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// A list only shows the stored text as its chosen entry and takes no typed
// text: keys pick an entry, which goes into the bound field; a stored text
// the list lacks shows no entry and stays stored.
TEST_F(Combo, AListOnlyTakesItsEntriesOnly)
{
    input::DataCombo combo;
    combo.setListOnly();
    bindToTheHistory(combo);
    EXPECT_EQ(combo.lineEdit(), nullptr);
    EXPECT_EQ(combo.currentIndex(), -1) << "佐藤 is not in the list";
    EXPECT_EQ(head.Recordset()->Fields("測定者").Value(), vb::Variant("佐藤"));

    int changes = 0;
    QObject::connect(&combo, &input::DataCombo::evChange, [&] { ++changes; });
    combo.show();
    combo.setFocus();
    auto type = [&](const QString& key) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(&combo, &press);
    };
    type(QStringLiteral("田"));
    EXPECT_EQ(combo.currentIndex(), -1) << "no entry begins with 田";
    EXPECT_EQ(head.Recordset()->Fields("測定者").Value(), vb::Variant("佐藤"));
    // A pause, as between a user's searches of a list.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    type(QStringLiteral("山"));
    EXPECT_EQ(combo.Text(), "山田") << "a key picks the entry it begins";
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(head.Recordset()->Fields("測定者").Value(), vb::Variant("山田"));

    head.Recordset()->Fields("測定者").setValue(vb::Variant("鈴木"));
    combo.readFromData();
    EXPECT_EQ(combo.Text(), "鈴木");
}

} // namespace

// An entry of the list longer than the combo takes, completing what is
// typed or picked with the keys, was taken whole: shown, stored and past
// the field's size. It is cut to what the combo takes, with a word, and the
// list keeps offering it whole.
TEST_F(Combo, AnEntryLongerThanItTakesIsCutWithAWord)
{
    const struct
    {
        const char* name;
        std::function<void(input::DataCombo&)> act;
        QString shown;
    } rows[] = {
        {"completed as typed",
         [](input::DataCombo& c) {
             // As the input method commits it.
             QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("山"));
             QApplication::sendEvent(c.lineEdit(), &press);
         },
         "山"},
        // The list stands on its first entry: Down goes to the next, 山田.
        {"picked with the arrow", [](input::DataCombo& c) { QTest::keyClick(&c, Qt::Key_Down); },
         "山"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        head.Refresh();
        input::DataCombo combo;
        bindToTheHistory(combo);
        combo.setMaxTextLength(1);
        combo.show();
        combo.setFocus();
        QApplication::processEvents();
        combo.lineEdit()->selectAll();
        QToolTip::hideText();
        row.act(combo);
        QApplication::processEvents();
        EXPECT_EQ(combo.Text(), row.shown);
        EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains(QStringLiteral("1文字まで")))
            << "cut without a word";
        QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
        EXPECT_EQ(combo.Text(), row.shown) << "Enter takes the entry whole";
        EXPECT_EQ(head.Recordset()->Fields("測定者").Value(), vb::Variant(row.shown.toStdString()));
        EXPECT_TRUE(combo.findText(QStringLiteral("山田")) >= 0 &&
                    combo.findText(QStringLiteral("鈴木")) >= 0)
            << "the list keeps its entries whole";
    }
}
