#pragma once

// The offscreen application the targets that paint or decode pictures need.

#include <QGuiApplication>

#include <cstdlib>

namespace fuzz {

inline void guiApplication()
{
    static int argc = 1;
    static char name[] = "velkan-fuzz";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
}

} // namespace fuzz
