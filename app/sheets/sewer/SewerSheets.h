#pragma once

// Registration of the sewer pipe sheet codes with the work-type registry.

namespace sewer {

// Registers A250 (which also serves A300 branch 1), A300 and A320. Runs at
// start-up by itself; tests call it again after clearing the registry.
void registerSheets();

} // namespace sewer
