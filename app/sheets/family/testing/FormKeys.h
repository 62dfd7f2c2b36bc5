#pragma once

// Keys as a user types them into the entry forms' grids and boxes, sent
// through Qt's event path (offscreen).

#include "grid/Spread.h"

#include <QApplication>
#include <QTableView>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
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

// The keys of a text: a character outside the basic plane (𠮷) is one key
// of two units, as a keyboard sends it.
inline QStringList keysOfText(const QString& text)
{
    QStringList keys;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        keys << text.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    return keys;
}

inline int keyOf(const QString& key)
{
    return key.size() == 1 ? keyOf(key.at(0)) : int(Qt::Key_unknown);
}

inline void typeKeys(grid::Spread& g, const QString& text)
{
    for (const QString& key : keysOfText(text))
        press(g, keyOf(key), key);
}

inline void typeKeys(QWidget* w, const QString& text)
{
    for (const QString& key : keysOfText(text))
        pressOn(w, keyOf(key), key);
}

// Each key to whatever has the keyboard as it comes ("\r" is Enter), as a
// keyboard sends it: a message window that takes the keyboard and gives it
// back decides where the keys after it go.
inline void typeAtFocus(const QString& text)
{
    for (const QString& key : keysOfText(text)) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            return;
        if (key == QStringLiteral("\r"))
            pressOn(at, Qt::Key_Return);
        else
            pressOn(at, keyOf(key), key);
        QApplication::processEvents();
    }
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
