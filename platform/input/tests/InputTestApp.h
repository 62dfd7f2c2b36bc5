#pragma once

// The one QApplication of the input-box tests, made before any fixture holds
// a widget; offscreen also when test discovery runs the program.

#include "forms/TestApplication.h"

namespace inputtest {

inline QApplication* app() { return &forms::testApplication(); }
inline QApplication* const appAtStart = app();

} // namespace inputtest
