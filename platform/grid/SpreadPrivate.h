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
#include <functional>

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

// The list editor of a combo-box cell; its open list keeps the one rule of
// every open list (forms::OpenList). It tells whether its drop-down has just
// closed, so that a pick from the list (mouse or Enter in the list) can end
// the edit, while moving through a closed list with the arrow keys does not.
// In the open list, keys typed choose the first entry that begins with what
// was typed since it opened, as in the closed list.
class CellCombo : public QComboBox
{
public:
    explicit CellCombo(QWidget* parent);
    bool popupJustClosed = false;
    // Run (once the events waiting have run) when a click outside the list
    // and its cell closed it: the user has left the cell.
    std::function<void()> leftByClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& typed);
    QString m_typed; // typed into the open list since it opened
};


bool isNumberText(const QString& t, double* out = nullptr);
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
