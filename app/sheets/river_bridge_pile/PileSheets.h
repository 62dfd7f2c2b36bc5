#pragma once

// Registration of the pile sheets (A230 pile driving, A240 pile-head
// treatment) with the work-type registry.

namespace river_bridge_pile {

// Registers the entry forms, reports and record operations of the pile
// sheets. Runs at start-up by itself; tests call it again after clearing the
// registry.
void registerPileSheets();

} // namespace river_bridge_pile
