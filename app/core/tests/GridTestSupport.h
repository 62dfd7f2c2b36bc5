#pragma once

// Shared pieces of the grid-service tests: one QApplication, key presses sent
// where a user's keys go (the cell editor while editing, else the grid), and
// a grid shown offscreen.

#include "TestSupport.h"

#include "grid/Spread.h"
#include "grid/testing/KeyPress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace gridtest {

inline QApplication* app()
{
    // Test discovery runs the program outside the test environment too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return &coretest::app(); // the one application object of these tests
}

// Fixtures hold widgets as members, so the application exists before any test.
inline QApplication* const appAtStart = app();

using gridtesting::press;
using gridtesting::type;

inline void showGrid(grid::Spread& g, long cols, long rows)
{
    app();
    g.setMaxCols(cols);
    g.setMaxRows(rows);
    g.resize(600, 400);
    g.show();
    g.activateWindow();
    g.setFocus();
    QApplication::processEvents();
}

} // namespace gridtest
