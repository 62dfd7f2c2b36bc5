#pragma once

// One QApplication for the GUI tests of this program; the offscreen platform
// comes from the test environment.

#include <QApplication>

inline QApplication* guiApp()
{
    static int argc = 1;
    static char name[] = "grid_tests";
    static char* argv[] = {name, nullptr};
    // Test discovery runs the program outside the test environment too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = QApplication::instance()
                                   ? static_cast<QApplication*>(QApplication::instance())
                                   : new QApplication(argc, argv);
    return app;
}
