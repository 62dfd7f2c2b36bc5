#pragma once

// Keys into an entry-form grid as a user presses them (grid/testing).

#include "grid/Spread.h"
#include "grid/testing/KeyPress.h"

#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

namespace sheettest {

inline void press(grid::Spread& g, int key, const QString& text = {})
{
    gridtesting::press(g, key, Qt::NoModifier, text);
}

inline void typeKeys(grid::Spread& g, const QString& text)
{
    gridtesting::type(g, text);
}

// Types `text` into cell (col, row) of a focused grid and ends the edit with
// Enter.
inline void enterCell(grid::Spread& g, long col, long row, const QString& text)
{
    g.setFocus();
    g.SetActiveCell(col, row);
    typeKeys(g, text);
    press(g, Qt::Key_Return);
    QApplication::processEvents();
}

// Picks item `index` of a drop-down cell's list: F2 opens the list, the
// item is chosen, Enter ends the edit.
inline void pickItem(grid::Spread& g, long col, long row, int index)
{
    g.setFocus();
    g.SetActiveCell(col, row);
    press(g, Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(g.editorWidget());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    press(g, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace sheettest
