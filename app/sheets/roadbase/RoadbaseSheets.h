#pragma once

// Registration of this folder's sheet codes with the work-type registry.

namespace roadbase {

// Registers A010, A020, A030 and A040, and the records of A390 (entry form, report, record operations). Runs at
// start-up by itself; tests call it again after clearing the registry.
void registerSheets();

} // namespace roadbase
