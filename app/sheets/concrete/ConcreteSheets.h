#pragma once

namespace concrete {

// Registers A160 and A220 with the work-type registry (also done when the
// program starts; tests call it after resetting the registry).
void registerSheets();

} // namespace concrete
