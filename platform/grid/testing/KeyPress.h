#pragma once

// Keys into a grid in tests, where a user's keys go: to the cell editor
// while a cell is being edited, else to the grid's view.

#include "grid/Spread.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace gridtesting {

inline void press(grid::Spread& g, int key, Qt::KeyboardModifiers m = Qt::NoModifier,
                  const QString& text = {})
{
    QWidget* w = g.EditMode() ? g.editorWidget() : static_cast<QWidget*>(g.view());
    QKeyEvent down(QEvent::KeyPress, key, m, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, m, text);
    QApplication::sendEvent(w, &up);
}

// Types the characters of `text` (digits, letters, point and minus).
inline void type(grid::Spread& g, const QString& text)
{
    for (QChar ch : text) {
        int key = ch.toUpper().unicode();
        if (ch == '.')
            key = Qt::Key_Period;
        else if (ch == '-')
            key = Qt::Key_Minus;
        press(g, key, Qt::NoModifier, QString(ch));
    }
}

} // namespace gridtesting
