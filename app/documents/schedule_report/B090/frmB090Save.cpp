// The schedule form's saving: the head, the 48 items and the monthly cells
// of the edition shown, written back in the caller's transaction. Dates are
// stored as "yyyy/mm/dd", the month as its number; every value is bound.
// Bar dates that cannot be stored are told to the user.

#include "documents/schedule_report/B090/ScheduleCells.h"
#include "documents/schedule_report/B090/frmB090.h"
#include "documents/schedule_report/B090/modB090.h"

#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "input/TypedDate.h"
#include "input/InputBoxes.h"
#include "core/Mod_ValCheck.h"
#include "entry/Entry.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "vb/Strings.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

long exec(const std::string& sql)
{
    return Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon);
}

// A number typed in a box or cell, to bind: the plain number, or Null.
vb::Variant typedNumber(const QString& typed)
{
    // Blanks around the text and thousands commas are taken off before parsing, so "1,234.5" is
    // bound as 1234.5. An empty cell or a text that is no number leaves `ok` false and is bound as
    // Null.
    const QString t = typed.trimmed().remove(QChar(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? Mod_ValCheck::numberOrNull(vb::Variant(v)) : vb::Variant::null();
}

} // namespace

// Runs the three steps in turn and stops at the first status that is not 0, which it hands back.
// It neither commits nor rolls back: a failure in a later step leaves the earlier writes for the
// caller's transaction to undo.
long frmB090::mfSaveData()
{
    // A cell still being typed in is taken as it stands.
    for (grid::Spread* g : sprBody) {
        // Lives for one pass of the loop, so it is held while edit mode ends and let go before the
        // next grid.
        EventLock lock(*this);
        g->setEditMode(false);
    }
    if (long s = mfUpdateHead(); s != 0)
        return s;
    if (long s = mfUpdateItems(); s != 0)
        return s;
    return mfUpdateBody();
}

long frmB090::mfUpdateHead()
{
    // Edition 1 writes its end date, amount and outlines to the columns prefixed 変更; the columns
    // set without the prefix are shared by both editions.
    const std::string prefix = mlngEdition == 1 ? "変更" : "";
    // A month that is not 1 to 12 comes back empty and is stored as Null.
    const std::string month = modB090::monthText(cboMM->currentText().toStdString());
    Mod_DBIO::BoundUpdate update("TK工程報告書_HEAD");
    update.set("月", month.empty() ? vb::Variant::null() : vb::Variant(month));
    auto text = [&](const std::string& column, const QLineEdit* box) {
        update.set(column, vb::Variant(vb::Trim(box->text().toStdString())));
    };
    // A false result means the date could not be stored and its column was not set. The callers
    // then leave before `run`, so the head row is not written at all.
    auto date = [&](const std::string& column, QLineEdit* box) {
        const auto value = saveDate(*box);
        if (!value)
            return false;
        update.set(column, *value);
        return true;
    };
    text("代表名", txtDaihyo);
    // 13 is VB's "type mismatch" error number; being non-zero, it also stops mfSaveData before the
    // items and cells.
    if (!date("提出日", txtTeisyutu))
        return 13;
    for (int i = 0; i < 5; ++i)
        text("役職" + std::to_string(i + 1), txtYakusyoku[i]);
    for (int j = 0; j < 2; ++j) {
        text("工事名" + std::to_string(j + 1), txtKoujiMei[j]);
        text("工事箇所" + std::to_string(j + 1), txtKoujiKasyo[j]);
    }
    if (!date("工期開始日", txtStart) || !date(prefix + "工期終了日", txtEnd))
        return 13;
    update.set(prefix + "請負金額",
               typedNumber(QString::fromStdString(Mod_ValCheck::gfNullToStr(numKin->Value()))));
    for (int i = 0; i < 4; ++i)
        text(prefix + "概要" + std::to_string(i + 1), txtGaiyo[i]);
    const char* const ukeoi[3] = {"請負者商号", "請負者役職名", "請負者氏名"};
    for (int i = 0; i < 3; ++i)
        text(ukeoi[i], txtUkeoi[i]);
    text("技術者種類", txtGijyutsu[0]);
    text("技術者名", txtGijyutsu[1]);
    update.set("変更区分", vb::Variant(mlngEdition));
    return update.where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)}).run(Mod_DBIO::gAdoCon);
}

// Grid row k belongs to the item with 項目カウンタ k. The rows are updated, not inserted, so they must
// exist from the sheet's creation.
long frmB090::mfUpdateItems()
{
    const std::string prefix = mlngEdition == 1 ? "変更" : "";
    grid::Spread& g = *sprBody[0];
    for (long k = 1; k <= modB090::kItems; ++k) {
        // Trimming comes before the cut, so leading blanks use up none of the 30 characters.
        auto first30 = [&](long col) {
            return vb::Variant(entry::leftCharacters(g.cellText(col, k).trimmed(), 30).toStdString());
        };
        Mod_DBIO::BoundUpdate update("TK工程報告書_項目HEAD");
        update.set("工種", first30(1))
            .set("種別", first30(2))
            .set(prefix + "数量", typedNumber(g.cellText(3, k)))
            .set("単位", vb::Variant(g.cellText(4, k).toStdString()))
            .set(prefix + "構成比", typedNumber(g.cellText(5, k)))
            .where("管理番号=? AND 項目カウンタ=?", {vb::Variant(mtypSheetKey.管理番号), vb::Variant(k)});
        if (long s = update.run(Mod_DBIO::gAdoCon); s != 0)
            return s;
    }
    return 0;
}

// Replaces the shown edition's cells as a whole: its rows are deleted, then built again from the
// bar grid and the progress grid, which are read side by side by row number.
long frmB090::mfUpdateBody()
{
    grid::Spread& bars = *sprBody[1];
    grid::Spread& progress = *sprBody[2];
    const auto start = modB090::monthOfDay(input::typedDay(startText()));
    if (!start) {
        // Without a works start no cell can be placed in a month: nothing
        // of the edition's cells is touched, and the user hears so.
        bool any = false;
        for (grid::Spread* g : {&bars, &progress})
            for (long r = 1; r <= g->MaxRows() && !any; ++r)
                for (long c = 1; c <= g->MaxCols() && !any; ++c)
                    any = !g->cellText(c, r).trimmed().isEmpty();
        if (any)
            forms::MsgBox("着工日付が入力されていないため、期間と進捗率は保存されません。",
                          forms::vbExclamation, "更新確認");
        // Returning 0 lets the save go on, so the head and the items are kept even though the
        // cells are not.
        return 0;
    }
    const std::string key = std::to_string(mtypSheetKey.管理番号);
    // Deleting first makes a bar the user has cleared disappear from the table. The filter on 変更区分
    // keeps the other edition's cells.
    if (long s = exec("DELETE FROM TK工程報告書_BODY WHERE 管理番号=" + key +
                      " AND 変更区分=" + std::to_string(mlngEdition));
        s != 0)
        return s;
    std::vector<modB090::DroppedDate> dropped;
    for (long r = 1; r <= bars.MaxRows(); ++r) {
        // Two grid rows make one item: rows 1 and 2 give item 1 with kinds 0 and 1, rows 3 and 4
        // give item 2 with kinds 0 and 1.
        const long item = (r + 1) / 2;
        const int kind = static_cast<int>(r - 2 * ((r + 1) / 2) + 1);
        std::vector<std::pair<std::string, std::string>> pairs;
        // Neighbouring columns form a start and end pair: 1 with 2, 3 with 4. The bound `c + 1`
        // keeps the end column inside the grid.
        for (long c = 1; c + 1 <= bars.MaxCols(); c += 2)
            pairs.emplace_back(bars.cellText(c, r).trimmed().toStdString(),
                               bars.cellText(c + 1, r).trimmed().toStdString());
        std::vector<std::string> rates;
        for (long m = 1; m <= progress.MaxCols(); ++m) {
            // A month without a number still adds an empty string, so that a rate's position in
            // the list goes on telling its month.
            const auto v = number(progress, m, r);
            rates.push_back(v ? std::to_string(*v) : std::string());
        }
        // `dropped` gathers over all the rows, so the user gets one message with the total instead
        // of one per row.
        for (const modB090::BodyRow& row : modB090::rowCells(*start, kind, pairs, rates, &dropped)) {
            const std::vector<vb::Variant> values{
                vb::Variant(mtypSheetKey.管理番号), vb::Variant(mtypSheetKey.ページ番号),
                vb::Variant(item), vb::Variant(long(row.month)), vb::Variant(mlngEdition),
                vb::Variant(long(row.kind)), vb::Variant(row.nengetsu), vb::Variant(row.start),
                vb::Variant(row.end),
                row.rate >= 0 ? Mod_ValCheck::numberOrNull(vb::Variant(row.rate)) : vb::Variant::null()};
            if (long s = Mod_DBIO::gfExecuteBound(
                    " INSERT INTO TK工程報告書_BODY( 管理番号,ページ番号,項目カウンタ,月カウンタ,変更区分,"
                    "計画区分,年月,開始日,終了日,進捗率) VALUES(?,?,?,?,?,?,?,?,?,?)",
                    values, Mod_DBIO::gAdoCon);
                s != 0)
                return s;
        }
    }
    if (!dropped.empty())
        forms::MsgBox("工期の48か月の範囲外の日付は保存されません。（" + std::to_string(dropped.size()) +
                          "件）",
                      forms::vbExclamation, "更新確認");
    return 0;
}
