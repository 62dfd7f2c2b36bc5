#pragma once

// Registration of the channel and underdrain sheets with the work-type
// registry.

namespace channel {

// Registers the entry forms, reports and record operations of this folder's
// sheets. Runs at start-up by itself; tests call it again after clearing the
// registry.
void registerSheets();

} // namespace channel
