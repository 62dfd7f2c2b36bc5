#pragma once

// Keys into an entry-form grid as a user presses them: to the cell editor
// while a cell is being edited, else to the grid's view.

#include "grid/Spread.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace sheettest {

inline void press(grid::Spread& g, int key, const QString& text = {})
{
    QWidget* w = g.EditMode() ? g.editorWidget() : static_cast<QWidget*>(g.view());
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

// Types the characters of `text` (digits, letters, point and minus).
inline void typeKeys(grid::Spread& g, const QString& text)
{
    for (QChar ch : text) {
        int key = ch.toUpper().unicode();
        if (ch == '.')
            key = Qt::Key_Period;
        else if (ch == '-')
            key = Qt::Key_Minus;
        press(g, key, QString(ch));
    }
}

} // namespace sheettest
