#pragma once

// Shared pieces of the grid-service tests: one QApplication, key presses sent
// where a user's keys go (the cell editor while editing, else the grid), and
// a grid shown offscreen.

#include "grid/Spread.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace gridtest {

inline QApplication* app()
{
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    // Test discovery runs the program outside the test environment too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* a = QApplication::instance()
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
    return a;
}

// Fixtures hold widgets as members, so the application exists before any test.
inline QApplication* const appAtStart = app();

inline void press(grid::Spread& g, int key, Qt::KeyboardModifiers m = Qt::NoModifier,
                  const QString& text = {})
{
    QWidget* w = g.EditMode() ? g.editorWidget() : static_cast<QWidget*>(g.view());
    QKeyEvent down(QEvent::KeyPress, key, m, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, m, text);
    QApplication::sendEvent(w, &up);
}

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
