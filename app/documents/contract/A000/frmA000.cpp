/*
 * Builds the six checklist grids, fills them from the data file and writes each tick back.
 * mfLoadData appends a record to sprBody[区分 - 1] with its key in the hidden columns 4 to 6, and
 * layoutGrids then fits the grids to their rows. A click runs through sprBody_ButtonClicked to
 * mfSaveRow, which reads the ticks and the key out of the active row and makes two updates in one
 * transaction. The cell texts are therefore the only copy of a row's state that the form holds,
 * and mblnLoading keeps grid events from saving while rows are filled in.
 */
#include "documents/contract/A000/frmA000.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/A000/modA000.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "sheets/family/SheetRecords.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <QGroupBox>
#include <QLabel>

namespace {

constexpr int FormWidth = 700;  // pixels
constexpr int RowPixels = 20;
constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;

// A Null field counts as 0, so the conversion does not meet a Null.
long number(const vb::Variant& v)
{
    return vb::CLng(Mod_ValCheck::gfNz(v, 0));
}

// The name is copied into a QString, so a caller may pass the bytes of a temporary, as
// buildControls does.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect rect)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(rect);
    return l;
}

// The tick of a cell: its state as a number, 9 for a cell without a box.
long tickOf(grid::Spread& grid, long col, long row)
{
    const QString text = grid.cellText(col, row);
    // Empty text is what setTickCell leaves in a cell without a box, so a stored 9 is written back
    // as 9 when the row's other tick is saved.
    if (text.isEmpty())
        return 9;
    return text == QLatin1String("1") ? 1 : 0;
}

// Sets the cell type, text and lock together, in the form tickOf reads back. Without a box the
// ticked argument is ignored, which matters because mfIsTicked(9) is true.
void setTickCell(grid::Spread& grid, long col, long row, bool box, bool ticked)
{
    grid.setCol(col);
    grid.setRow(row);
    if (box) {
        grid.setCellType(grid::CellTypeCheckBox);
        grid.setLock(false);
        grid.SetText(col, row, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
        grid.setCellType(grid::CellTypeEdit);
        grid.SetText(col, row, QString());
        grid.setLock(true);
    }
}

} // namespace

frmA000::frmA000(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmA000");
    setWindowTitle(QStringLiteral("工事提出確認一覧表"));
    buildControls();
}

frmA000::~frmA000() = default;

// Creates the labels, the grids and the footer once, with empty grids. Index i of sprBody stands
// for 区分 i + 1, and its heading is lblKoujiCyaku[i + 1], because element 0 is the caption of the
// 部局 line.
void frmA000::buildControls()
{
    lblTitle = makeLabel(this, "lblTitle", QStringLiteral("工 事 提 出 書 類 確 認 一 覧 表"),
                         QRect(150, 10, 400, 30));
    QFont big = lblTitle->font();
    big.setPointSize(16);
    lblTitle->setFont(big);
    lblTitle->setAlignment(Qt::AlignCenter);
    makeLabel(this, "lblZigyoTitle", QStringLiteral("事業:"), QRect(20, 50, 60, 20));
    lblZigyo = makeLabel(this, "lblZigyo", {}, QRect(80, 50, 600, 20));
    makeLabel(this, "lblKojiTitle", QStringLiteral("工事:"), QRect(20, 72, 60, 20));
    lblKouji = makeLabel(this, "lblKouji", {}, QRect(80, 72, 600, 20));
    lblKoujiCyaku[0] = makeLabel(this, "lblKoujiCyaku_0", QStringLiteral("部局:"),
                                 QRect(20, 94, 60, 20));
    lblBukyoku = makeLabel(this, "lblBukyoku", {}, QRect(80, 94, 600, 20));
    static const char* const captions[6] = {"1　工事着工時", "２　工程管理",
                                            "３　安全管理",  "４　品質管理",
                                            "５　依頼及び協議書等", "６　出来形管理"};
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("lblKoujiCyaku_%1").arg(i + 1);
        lblKoujiCyaku[i + 1] = makeLabel(this, name.toUtf8().constData(),
                                         QString::fromUtf8(captions[i]), QRect(20, 0, 300, 20));
        auto* grid = new grid::Spread(this);
        grid->setObjectName(QStringLiteral("sprBody_%1").arg(i));
        grid->setMaxCols(6);
        grid->setMaxRows(0);
        grid->setInputMethodEnabled(false);
        grid->SetText(1, 0, QStringLiteral("提出"));
        grid->SetText(2, 0, QStringLiteral("書　類　名"));
        grid->SetText(3, 0, QStringLiteral("完了"));
        grid->setColWidth(1, 5);
        grid->setColWidth(2, 66);
        grid->setColWidth(3, 5);
        // Column 4 holds カウンタ, 5 TREE管理番号 and 6 TREE_KEY; mfLoadData fills them and the update
        // statements read them.
        for (long c = 4; c <= 6; ++c) {
            // The row's key, kept for the writes only.
            grid->setCol(c);
            grid->setRow(-1);
            grid->setColHidden(true);
        }
        grid->setCol(2);
        grid->setRow(-1);
        grid->setLock(true);
        sprBody[i] = grid;
        // i is captured by value, so each grid's events carry that grid's own index after the loop
        // has ended.
        connect(grid, &grid::Spread::evButtonClicked, this, [this, i](long c, long r, int down) {
            guard([&] { sprBody_ButtonClicked(i, c, r, down); });
        });
        connect(grid, &grid::Spread::evKeyDown, this,
                [this, i](int& k, int s) { guard([&] { sprBody_KeyDown(i, k, s); }); });
    }
    makeFooter(0, FormWidth * 15);
    // Must follow makeFooter, since the layout also moves fraFood below the last grid.
    layoutGrids();
}

// Each grid is as tall as its rows, the groups one below the other.
void frmA000::layoutGrids()
{
    int y = 124;
    for (int i = 0; i < 6; ++i) {
        lblKoujiCyaku[i + 1]->move(20, y);
        y += 22;
        const int rows = static_cast<int>(sprBody[i]->MaxRows());
        // One row more than the data, for the header: 3 rows give 4 * 20 + 6 = 86 pixels, and an
        // empty grid still gets 26.
        const int height = (rows + 1) * RowPixels + 6;
        sprBody[i]->setGeometry(20, y, FormWidth - 40, height);
        y += height + 10;
    }
    // The footer goes below the last grid, and the form's minimum size follows from it, so the
    // height changes with the number of rows loaded.
    fraFood->move(0, y);
    setMinimumSize(FormWidth, y + fraFood->height() + 4);
    resize(minimumSize());
}

long frmA000::mfSetFooter()
{
    // The base fills its own part first; the names then come from the open job's globals in
    // Mod_Main.
    DocumentFormFrame::mfSetFooter();
    lblZigyo->setText(QString::fromStdString(Mod_Main::gEntName));
    lblKouji->setText(QString::fromStdString(Mod_Main::gConName));
    lblBukyoku->setText(QString::fromStdString(Mod_Main::gBukyokuName));
    return 0;
}

// Rebuilds the rows of all six grids from the sheet's records. It can run again on a filled form,
// because the grids are emptied once the records are open; a failed open returns -1 and leaves the
// old rows in place.
long frmA000::mfLoadData()
{
    mblnLoading = true;
    // A local copy, because gfGetSqlTeisyutu takes its argument by non-const reference.
    long sysId = mtypSheetKey.管理番号;
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, modA000::gfGetSqlTeisyutu(sysId), Mod_DBIO::gAdoCon) != 0)
        return -1;
    for (auto* grid : sprBody)
        grid->setMaxRows(0);
    for (; !rs->eof(); rs->MoveNext()) {
        const long kubun = number(rs->value("区分"));
        // Only 1 to 6 have a grid; a Null 区分 reads as 0 and is skipped as well.
        if (kubun <= 0 || kubun > 6)
            continue;
        grid::Spread& grid = *sprBody[kubun - 1];
        // Rows are appended, so each grid keeps the order of the query.
        const long row = grid.MaxRows() + 1;
        grid.setMaxRows(row);
        grid.SetText(4, row, QString::number(number(rs->value("カウンタ"))));
        grid.SetText(5, row, QString::number(number(rs->value("TREE管理番号"))));
        grid.SetText(6, row,
                     QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("TREE_KEY"))));
        // -1 means that no node in the tree list has this key; the row then shows its name but
        // gets neither box.
        const long found = modA000::gfGetTreeSysId(grid.cellText(6, row).toStdString());
        const long teisyutu = number(rs->value("提出"));
        const long kanryo = number(rs->value("完了"));
        setTickCell(grid, 1, row, teisyutu != 9 && found >= 0, mfIsTicked(teisyutu));
        grid.SetText(2, row,
                     QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("書類名"))));
        // The lock is set again for each row, as the rows did not exist when buildControls locked
        // the column.
        grid.setCol(2);
        grid.setRow(row);
        grid.setLock(true);
        setTickCell(grid, 3, row, kanryo != 9 && found >= 0, mfIsTicked(kanryo));
    }
    Mod_DBIO::gfCloseRecordset(rs);
    // Only now are the row counts known from which the heights are worked out.
    layoutGrids();
    mblnLoading = false;
    return 0;
}

void frmA000::finishShow()
{
    for (auto* grid : sprBody)
        Mod_Spread::gsResetSelBlock(*grid);
    setIme(3);
}

// Stores a tick that the grid already shows. Only a click in column 3 reloads the main window's
// tree, because 完了 is the tick that is also kept on the tree node.
void frmA000::sprBody_ButtonClicked(int index, long col, long row, int buttonDown)
{
    if (mblnLoading)
        return;
    grid::Spread& grid = *sprBody[index];
    // mfSaveRow takes its row from the active cell, so the clicked cell must become active first.
    grid.SetActiveCell(col, row);
    if (mfSaveRow(grid, index) != 0) {
        // The data file keeps the old tick, and so does the grid.
        grid.SetText(col, row, buttonDown ? QStringLiteral("0") : QStringLiteral("1"));
        forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
        return;
    }
    if (col == 3 && Mod_Main::gMainForm)
        Mod_Main::gMainForm->gsFileReOpen();
}

// Writes the checklist row and then its tree node in one transaction, so that the two 完了 marks
// stay in step. Both updates run for a 提出 click too; the second then writes the 完了 state again.
long frmA000::mfSaveRow(grid::Spread& grid, int index)
{
    const long row = grid.ActiveRow();
    return family::runInTransaction({[&] { return mfUpdateTeisyutu(grid, index, row); },
                                     [&] { return mfUpdateTreeComplete(grid, row); }});
}

// Writes both ticks whichever was clicked. The row is found by sheet, カウンタ, group and node number;
// a click in sprBody[2], for example, looks for 区分=3.
long frmA000::mfUpdateTeisyutu(grid::Spread& grid, int index, long row)
{
    const long counter = grid.cellText(4, row).toLong();
    const long treeSysId = grid.cellText(5, row).toLong();
    return Mod_DBIO::gfExecuteSQL(
        "UPDATE T提出書類 SET 提出=" + std::to_string(tickOf(grid, 1, row)) +
            ",完了=" + std::to_string(tickOf(grid, 3, row)) +
            " WHERE 管理番号=" + std::to_string(mtypSheetKey.管理番号) +
            " AND カウンタ=" + std::to_string(counter) + " AND 区分=" + std::to_string(index + 1) +
            " AND TREE管理番号=" + std::to_string(treeSysId),
        Mod_DBIO::gAdoCon);
}

long frmA000::mfUpdateTreeComplete(grid::Spread& grid, long row)
{
    const long treeSysId = grid.cellText(5, row).toLong();
    const std::string key = grid.cellText(6, row).toStdString();
    // Anything but 1 is written as False, so a row without a 完了 box (9) leaves its node not
    // complete.
    const long kanryo = tickOf(grid, 3, row);
    // A fixed row has no node: nothing to mark.
    if (treeSysId == 0 && key.empty())
        return 0;
    return Mod_DBIO::gfExecuteSQL(
        "UPDATE Tレポートツリー SET 入力完了=" + std::string(kanryo == 1 ? "True" : "False") +
            " WHERE 管理番号=" + std::to_string(treeSysId) +
            " AND 事業番号=" + std::to_string(Mod_Main::gEntRecNo) +
            " AND 工事番号=" + std::to_string(Mod_Main::gConRecNo) +
            " AND TREE_KEY=" + Mod_ValCheck::gfSqlText(key),
        Mod_DBIO::gAdoCon);
}

void frmA000::sprBody_KeyDown(int index, int& keyCode, int shift)
{
    grid::Spread& grid = *sprBody[index];
    if (keyCode == KeyDelete) {
        // keyCode is a reference: zeroing it cancels the key for the caller, so Delete does not
        // clear a cell.
        keyCode = 0;
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= 37 && keyCode <= 40)) {
        // The move comes first, so that the active cell read on the next line is the new one.
        Mod_Spread::gsMoveCellByKey(grid, keyCode, shift);
        msScrollToCell(grid, grid.ActiveCol(), grid.ActiveRow(), true);
    }
}

void frmA000::msScrollToCell(grid::Spread& grid, long col, long row, bool setFocus)
{
    // Focus is requested only for a grid that is enabled and visible.
    if (setFocus && grid.isEnabled() && grid.isVisible())
        grid.setFocus();
    showCell(grid, col, row, 0, col >= 1 ? 1 : 0);
}
