#pragma once

namespace structure {

// Registers A150 with the work-type registry (also done when the program
// starts; tests call it after resetting the registry).
void registerSheets();

} // namespace structure
