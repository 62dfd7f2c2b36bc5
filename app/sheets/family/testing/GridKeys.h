#pragma once

// Keys into an entry-form grid as a user presses them (grid/testing).

#include "grid/testing/KeyPress.h"

namespace sheettest {

inline void press(grid::Spread& g, int key, const QString& text = {})
{
    gridtesting::press(g, key, Qt::NoModifier, text);
}

inline void typeKeys(grid::Spread& g, const QString& text)
{
    gridtesting::type(g, text);
}

} // namespace sheettest
