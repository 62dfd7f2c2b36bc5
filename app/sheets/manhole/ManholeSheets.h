#pragma once

// Registration of the manhole and chamber sheet codes with the work-type
// registry.

namespace manhole {

// Registers A310 and A330. Runs at start-up by itself; tests call it again after
// clearing the registry.
void registerSheets();

} // namespace manhole
