#pragma once

// The cells of an entry form a user types into, as the program tests walk
// them: in each grid of the form that is shown and enabled, the first open
// plain, number or integer cell that has open cells to its right and below.

#include "grid/Spread.h"
#include "input/InputBoxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace formwalk {

using Cell = std::pair<long, long>; // column, row

// Whether cell (c, r) takes only letters and digits (a station's number).
inline bool takesDigits(grid::Spread& g, long c, long r)
{
    const grid::Cell& cell = g.model()->cell(c, r);
    return cell.format.type == grid::CellTypeEdit && cell.format.charSet != grid::CharSetAscii;
}

// Digits as many as a cell of digits takes (at least `least`), other ones
// for each place asked for, so no two places print alike.
inline QString digitsFor(int n, int least = 1)
{
    static int places = 0;
    QString out = QString::number(1000 + places++ % 9000);
    while (out.size() < n)
        out += QString::number(out.size() % 10);
    return out.left(std::max(n, least));
}

// How many whole digits every number of that width a cell takes, read from
// the cell's own limits (its largest value, by its own range or the digit
// form its form gives it, and its length); `otherwise` where it has none.
inline int widestDigits(grid::Spread& g, long c, long r, int otherwise = 4)
{
    // Its largest value: the cell's own, or the digit form its form gives it.
    const double most = std::min(g.model()->cell(c, r).format.maxValue, g.entryRule(c, r).max);
    int n = otherwise;
    if (std::isfinite(most) && most >= 1)
        n = std::min(n, int(std::floor(std::log10(most + 1))));
    if (const int limit = g.lengthLimit(c, r); limit > 0)
        n = std::min(n, limit);
    return std::max(n, 1);
}

// The length the active cell (c, r) takes while edited when it then takes
// digits only, or -1: a form may give a cell digits only while it is edited
// (a station shown behind "No." at rest). Read with the cell opened by F2
// and left by Escape, which changes nothing.
inline int digitsWhileEdited(grid::Spread& g, long c, long r)
{
    const auto key = [](QWidget* w, int k) {
        QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(w, &up);
        QApplication::processEvents();
    };
    key(g.view(), Qt::Key_F2);
    if (!g.EditMode())
        return -1;
    const int limit = g.model()->cell(c, r).format.charSet == grid::CharSetNumeric ? g.lengthLimit(c, r) : -1;
    key(g.editorWidget(), Qt::Key_Escape);
    return limit;
}

// A cell the user types into: open, a plain edit or number cell, shown.
inline bool typable(grid::Spread& g, long c, long r)
{
    if (c < 1 || r < 1 || c > g.MaxCols() || r > g.MaxRows() || g.isColHidden(c) ||
        g.isRowHidden(r))
        return false;
    g.setCol(c);
    g.setRow(r);
    const int type = g.CellType();
    return !g.Lock() && g.Formula().isEmpty() &&
           (type == grid::CellTypeEdit || type == grid::CellTypeFloat ||
            type == grid::CellTypeInteger);
}

// The next cell from (c, r) in a direction that is neither locked nor hidden.
inline std::optional<Cell> nextOpen(grid::Spread& g, long c, long r, int dc, int dr)
{
    for (c += dc, r += dr; c >= 1 && r >= 1 && c <= g.MaxCols() && r <= g.MaxRows();
         c += dc, r += dr) {
        g.setCol(c);
        g.setRow(r);
        if (!g.Lock() && !g.isColHidden(c) && !g.isRowHidden(r))
            return Cell{c, r};
    }
    return std::nullopt;
}

// The first open cell after (c, r) in reading order (along the row, then on
// from the left of the rows below): where Enter goes on from a row's last
// open cell.
inline std::optional<Cell> nextInReadingOrder(grid::Spread& g, long c, long r)
{
    for (long rr = r, cc = c + 1; rr <= g.MaxRows(); ++rr, cc = 1)
        for (; cc <= g.MaxCols(); ++cc) {
            g.setCol(cc);
            g.setRow(rr);
            if (!g.Lock() && !g.isColHidden(cc) && !g.isRowHidden(rr))
                return Cell{cc, rr};
        }
    return std::nullopt;
}

// The cell a walk types into in `g` of `form`; none for a grid the user
// cannot reach or has nowhere to type.
inline std::optional<Cell> startCell(QWidget& form, grid::Spread& g)
{
    if (!g.isVisibleTo(&form) || !g.isEnabled())
        return std::nullopt;
    for (long r = 1; r < g.MaxRows(); ++r)
        for (long c = 1; c < g.MaxCols(); ++c)
            if (typable(g, c, r) && nextOpen(g, c, r, 1, 0) && nextOpen(g, c, r, 0, 1))
                return Cell{c, r};
    return std::nullopt;
}

// One open cell of every kind `g` of `form` holds: the first of each
// column, and the first of each line that carries a caption of its own (the
// lines of a grid whose records run across it: 測点, 追加距離, 実測敷高),
// in the grid's order; none for a grid the user cannot reach.
inline std::vector<Cell> cellOfEveryKind(QWidget& form, grid::Spread& g)
{
    std::vector<Cell> out;
    if (!g.isVisibleTo(&form) || !g.isEnabled())
        return out;
    const long rows = std::min<long>(g.MaxRows(), 40);
    const auto add = [&](long c, long r) {
        if (std::find(out.begin(), out.end(), Cell{c, r}) == out.end())
            out.push_back({c, r});
    };
    for (long c = 1; c <= g.MaxCols(); ++c)
        for (long r = 1; r <= rows; ++r)
            if (typable(g, c, r)) {
                add(c, r);
                break;
            }
    static const QRegularExpression number(QStringLiteral("^[0-9]*$"));
    for (long r = 1; r <= rows; ++r) {
        if (number.match(g.cellText(0, r).trimmed()).hasMatch())
            continue;
        for (long c = 1; c <= g.MaxCols(); ++c)
            if (typable(g, c, r)) {
                add(c, r);
                break;
            }
    }
    return out;
}

// Whether the form keeps what is typed into `g`: a new job's schedule has
// no works period yet, and its bars and rates are not kept until one is given.
inline bool keepsTyped(const QWidget& form, const grid::Spread& g)
{
    return !(form.objectName() == QStringLiteral("frmB090") &&
             g.objectName() != QStringLiteral("sprBody_0"));
}

// The number a cell shows, decorations ("No.", "+", "1/") aside.
inline std::optional<double> shownNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?$"));
    const auto m = number.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(0).toDouble();
}

// Whether a field of a row as the sqlite3 tool lists it ("a|b|c") shows
// `value`, decorations ("No.") aside.
inline bool rowShows(const std::string& row, double value)
{
    std::istringstream fields(row);
    for (std::string f; std::getline(fields, f, '|');)
        if (shownNumber(QString::fromStdString(f)) == value)
            return true;
    return false;
}

// The widget that takes the keys for `box`: a combo's box takes them
// through its combo.
inline QWidget& keysOf(QLineEdit& box)
{
    return box.focusProxy() ? *box.focusProxy() : static_cast<QWidget&>(box);
}

// A box the user types text into: shown, enabled, taking the keyboard, not
// read-only, neither a number box nor a grid's own.
inline bool typableBox(QWidget& form, QLineEdit& box)
{
    QWidget& keys = keysOf(box);
    for (QWidget* w = keys.parentWidget(); w && w != &form; w = w->parentWidget())
        if (qobject_cast<grid::Spread*>(w))
            return false;
    return !qobject_cast<input::NumberBox*>(&box) && keys.isVisibleTo(&form) && keys.isEnabled() &&
           !box.isReadOnly() && keys.focusPolicy() != Qt::NoFocus;
}

inline bool focusIn(grid::Spread& g)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == &g || g.isAncestorOf(f));
}

// The sheets the environment variable `variable` names (key starts, comma
// separated), or every sheet: a long walk narrowed while it is worked on.
inline bool wantedSheet(const char* variable, const std::string& key)
{
    const QByteArray only = qgetenv(variable);
    if (only.isEmpty())
        return true;
    for (const QByteArray& start : only.split(','))
        if (key.rfind(start.toStdString(), 0) == 0)
            return true;
    return false;
}

} // namespace formwalk
