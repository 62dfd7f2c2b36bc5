/*
 * Describes a sheet of four grids to the shared PipeForm and steers the cursor between them. The
 * spec gives the base class the grids, the tolerance combos and the functions that supply the SQL;
 * moveBetweenGrids then handles Up and Down where a move leaves one grid for another.
 */
#include "sheets/sewer/A250/frmA250.h"

#include "sheets/sewer/A250/modA250.h"
#include "sheets/sewer/A250/rptA250.h"

namespace {

const sewer::PipeFormSpec& spec()
{
    static const sewer::PipeFormSpec s = {
        "frmA250",
        "出来形管理表 (通常管理)",
        {
            {"人孔番号", {QStringLiteral("人孔番号")}, 7, 1, 1, 3, 3, 0, -1, {}},
            {"人孔間距離",
             {QStringLiteral("設計長"), QStringLiteral("実測長"), QStringLiteral("差"),
              QStringLiteral("差")},
             7, 4, 1, 4, 6, 100, -1, {{1, 4, 2}, {2, 4, 2}}},
            {"地　盤　高",
             {QStringLiteral("設計高"), QStringLiteral("実測高"), QStringLiteral("差"),
              QStringLiteral("差")},
             7, 4, 1, 7, 9, 1000, 0, {{1, 4, 3}, {2, 4, 3}}},
            {"管　底　高",
             {QStringLiteral("設計高"), QStringLiteral("実測高"), QStringLiteral("差"),
              QStringLiteral("差")},
             14, 4, 2, 0, 2, 1000, 1, {{1, 4, 3}, {2, 4, 3}}},
        },
        {{"chZiban", "地盤上限", "地盤下限", 2}, {"chKantei", "管底上限", "管底下限", 3}},
        true,
        false,
        modA250::gfGetSqlHead,
        modA250::gfGetSqlBody1,
        modA250::gfGetSqlBody2,
        false,
        false,
        // The normal control marks the points of its upper limit line.
        2,
    };
    return s;
}

constexpr int KeyUp = 38;

} // namespace

frmA250::frmA250(QWidget* parent) : PipeForm(spec(), parent)
{
    // The report is built just to tell the form which texts the page would cut, and is gone when
    // the constructor ends.
    rptA250 layout;
    tellPrintCuts(layout);
}

bool frmA250::moveBetweenGrids(int i, int keyCode, long col, long row)
{
    if (keyCode == KeyUp) {
        if (i == 0)
            return false;
        if (row != 1)
            return false;
        // Up enters the grid above at its row 2. The last grid has two columns per manhole, so its
        // columns 5 and 6 both lead to column 3.
        if (i == 1)
            mfMoveCell(0, col, 1, true);
        else if (i == 2)
            col == 1 ? mfMoveCell(0, 1, 1, true) : mfMoveCell(1, col, 2, true);
        else
            mfMoveCell(2, (col + 1) / 2, 2, true);
        return true;
    }
    // Down.
    if (i == 0) {
        // Column 1 skips the distances in both directions, as the first manhole has no pipe before
        // it.
        col == 1 ? mfMoveCell(2, 1, 1, true) : mfMoveCell(1, col, 1, true);
        return true;
    }
    if (row != 2 && row != 4)
        return false;
    // The way down reverses the halving: column 3 goes to column 5, the first of that manhole's
    // pair.
    if (i == 1)
        mfMoveCell(2, col, 1, true);
    else if (i == 2)
        mfMoveCell(3, 2 * col - 1, 1, true);
    else if (row == 4)
        setIme(3);
    else
        return false;
    return true;
}
