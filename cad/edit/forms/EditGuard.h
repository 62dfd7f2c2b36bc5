#pragma once

// The shared guard of the drawing control's window handlers: an error in a
// handler is reported once under the control's error title and goes no
// further, so no error leaves an event handler.

#include <functional>

namespace cadeditforms {

void gsGuardHandler(const std::function<void()>& work);

} // namespace cadeditforms
