#pragma once

// Registration of this folder's sheet codes with the work-type registry.

namespace roadworks {

// Registers the entry forms, reports and record operations of this folder's
// sheets. Runs at start-up by itself; tests call it again after clearing the
// registry.
void registerSheets();

} // namespace roadworks
