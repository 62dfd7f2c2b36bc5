#pragma once

// Keys as a user types them into the entry forms' grids and boxes, sent
// through Qt's event path (offscreen).

#include "grid/Spread.h"

#include <QApplication>
#include <QTableView>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace sheettest {

inline int keyOf(QChar ch)
{
    if (ch == QLatin1Char('.'))
        return Qt::Key_Period;
    if (ch == QLatin1Char('-'))
        return Qt::Key_Minus;
    return ch.toUpper().unicode();
}

inline void pressOn(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

// To the cell editor while the grid edits, else to the grid's view.
inline void press(grid::Spread& g, int key, const QString& text = {})
{
    pressOn(g.EditMode() ? g.editorWidget() : static_cast<QWidget*>(g.view()), key, text);
}

inline void typeKeys(grid::Spread& g, const QString& text)
{
    for (QChar ch : text)
        press(g, keyOf(ch), QString(ch));
}

inline void typeKeys(QWidget* w, const QString& text)
{
    for (QChar ch : text)
        pressOn(w, keyOf(ch), QString(ch));
}

// Types into cell (col, row) and ends the edit with Enter.
inline void enterCell(grid::Spread& g, long col, long row, const QString& text)
{
    g.setFocus();
    g.SetActiveCell(col, row);
    typeKeys(g, text);
    press(g, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace sheettest
