#pragma once

// What the grid's own source files share and nothing else sees: the guard of
// every Qt entry point, the list cell's editor and small text helpers.

#include "forms/UserStep.h"
#include "grid/Spread.h"

#include <QComboBox>
#include <QStyledItemDelegate>
#include <QString>
#include <QTimer>

#include <cmath>

namespace grid {
namespace detail {

constexpr int TwipsPerPixel = 15;
constexpr double DefaultColWidth = 8.0;
constexpr double DefaultRowHeight = 12.0;

// A row's height in points, in pixels on the screen.
inline int rowPixels(double points)
{
    return int(std::lround(points * 4.0 / 3.0));
}

// Runs a grid entry point reached from Qt; no error may leave it.
template <class F> void guarded(F&& f)
{
    // Each entry point is one action of the user: what it fails is told once.
    forms::UserStep step;
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The list editor of a combo-box cell. It tells whether its drop-down has just
// closed, so that a pick from the list (mouse or Enter in the list) can end
// the edit, while moving through a closed list with the arrow keys does not.
class CellCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    bool popupJustClosed = false;
    void hidePopup() override
    {
        QComboBox::hidePopup();
        popupJustClosed = true;
        QTimer::singleShot(0, this, [this] { popupJustClosed = false; });
    }
};

bool isNumberText(const QString& t, double* out = nullptr);
bool isAsciiDigit(QChar ch);
// A list entry found by what was typed: full-width and half-width letters
// and digits, and capitals and small letters, are alike.
QString foldedForSearch(const QString& text);
// The rules the forms give every grid (the number cells, the text of a
// result, the digits of a cell, the words of a range), one set for all.
struct FormRules
{
    Spread::NumberCellTest numberCellTest;
    Spread::ResultText resultText;
    Spread::CellDigits cellDigits;
    Spread::RangeTeller rangeTeller;
};
FormRules& formRules();
// Paints the cells with their own colours and the focused grid's current cell.
QStyledItemDelegate* newCellDelegate(Spread* grid);

} // namespace detail
} // namespace grid
