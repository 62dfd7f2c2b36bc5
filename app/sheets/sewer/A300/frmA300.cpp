/*
 * Sets up PipeForm with three grids and one tolerance combo, and adds a label beside the title for
 * the branch's kind of control. The constructor makes that label with a placeholder, and
 * initCaptions fills it from the sheet key. moveBetweenGrids carries the cursor across the edges
 * of the grids.
 */
#include "sheets/sewer/A300/frmA300.h"

#include "sheets/sewer/A300/rptA300.h"

#include "sheets/sewer/A300/modA300.h"

#include <QLabel>

namespace {

const sewer::PipeFormSpec& spec()
{
    static const sewer::PipeFormSpec s = {
        "frmA300",
        "出来形管理表",
        {
            {"人孔番号", {QStringLiteral("人孔番号")}, 7, 1, 1, 3, 3, 0, -1, {}},
            {"人孔間距離",
             {QStringLiteral("設計長"), QStringLiteral("実測長"), QStringLiteral("差"),
              QStringLiteral("差"), QStringLiteral("設計勾配\n(‰)")},
             7, 5, 1, 4, 8, 100, -1, {{1, 4, 2}, {2, 4, 2}, {5, 3, 2}}},
            {"管口管底高",
             {QStringLiteral("設計高"), QStringLiteral("実測高"), QStringLiteral("差"),
              QStringLiteral("差")},
             14, 4, 2, 0, 2, 1000, 0, {{1, 4, 3}, {2, 4, 3}}},
        },
        {{"chKantei", "管底上限", "管底下限", 2}},
        false,
        true,
        modA300::gfGetSqlHead,
        modA300::gfGetSqlBody1,
        modA300::gfGetSqlBody2,
        true,
        true,
    };
    return s;
}

constexpr int KeyUp = 38;

} // namespace

frmA300::frmA300(QWidget* parent) : PipeForm(spec(), parent)
{
    // The title and, beside it, the branch's control in brackets.
    const QRect t = lblTitle->geometry();
    // t keeps the rectangle from before the split, so the title and the bracket label are both
    // measured from the full original width.
    lblTitle->setGeometry(t.left(), t.top(), t.width() / 2 + 40, t.height());
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblEda = new QLabel(QStringLiteral("（ＸＸＸＸ）"), this);
    lblEda->setObjectName(QStringLiteral("lblEda"));
    lblEda->setFont(lblTitle->font());
    lblEda->setGeometry(t.width() / 2 + 44, t.top(), 300, t.height());
    rptA300 layout;
    tellPrintCuts(layout);
}

void frmA300::initCaptions()
{
    // Branch numbers other than 1 and 2 leave the caption as it was.
    if (mtypSheetKey.様式枝番号 == 1)
        lblEda->setText(QStringLiteral("（通常管理）"));
    else if (mtypSheetKey.様式枝番号 == 2)
        lblEda->setText(QStringLiteral("（管口管理）"));
}

bool frmA300::moveBetweenGrids(int i, int keyCode, long col, long row)
{
    if (keyCode == KeyUp) {
        if (i == 0 || row != 1)
            return false;
        // Columns 1 and 2 of the last grid belong to the first manhole, which has no distance, so
        // they go to its number. Column 5 or 6 goes to column 3, on the gradient row 5.
        if (i == 1)
            mfMoveCell(0, col, 1, true);
        else if (col <= 2)
            mfMoveCell(0, 1, 1, true);
        else
            mfMoveCell(1, (col + 1) / 2, 5, true);
        return true;
    }
    // Down.
    if (i == 0) {
        col == 1 ? mfMoveCell(2, 1, 1, true) : mfMoveCell(1, col, 1, true);
        return true;
    }
    // Leaving the gradient row reverses that mapping: column 3 goes to column 5.
    if (i == 1 && row == 5) {
        mfMoveCell(2, 2 * col - 1, 1, true);
        return true;
    }
    // Nothing lies below the last grid, so the key counts as handled without a move.
    if (i == 2 && row == 4) {
        setIme(3);
        return true;
    }
    return false;
}
