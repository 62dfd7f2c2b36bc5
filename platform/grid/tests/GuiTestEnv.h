#pragma once

// One QApplication for the GUI tests of this program; the offscreen platform
// comes from the test environment.

#include "forms/TestApplication.h"

inline QApplication* guiApp() { return &forms::testApplication(); }
