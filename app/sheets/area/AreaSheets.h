#pragma once

// Registration of the area sheet codes with the work-type registry.

namespace area {

// Registers the entry forms, reports and record operations of A200 and
// A210. Runs at start-up by itself; tests call it again after clearing the
// registry.
void registerSheets();

} // namespace area
