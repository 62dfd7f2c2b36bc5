#pragma once

// The one QApplication of the input-box tests, made before any fixture holds
// a widget; offscreen also when test discovery runs the program.

#include <QApplication>

namespace inputtest {

inline QApplication* app()
{
    static int argc = 1;
    static char name[] = "input_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* a = QApplication::instance()
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
    return a;
}
inline QApplication* const appAtStart = app();

} // namespace inputtest
