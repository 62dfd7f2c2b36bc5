#pragma once

// Registration of the channel, dam and bridge sheet codes with the
// work-type registry.

namespace river_bridge_pile {

// Registers A110, A120, A130 and A140 (entry form, report, record
// operations). Runs at start-up by itself; tests call it again after
// clearing the registry.
void registerRiverBridgeSheets();

} // namespace river_bridge_pile
