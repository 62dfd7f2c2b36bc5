// Widgets, fonts and printers need an application object; the tests run
// offscreen.
#include "forms/TestApplication.h"

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

} // namespace
