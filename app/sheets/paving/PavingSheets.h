#pragma once

namespace paving {

// Registers A170 and A180 with the work-type registry (also done when the
// program starts; tests call it after resetting the registry).
void registerSheets();

} // namespace paving
