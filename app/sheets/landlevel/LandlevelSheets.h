#pragma once

// Registration of this folder's sheet codes with the work-type registry.

namespace landlevel {

// Registers A090, A350, A360, A370 and A380 with what each has of entry
// form, report and record operations. Runs at start-up by itself; tests call
// it again after clearing the registry.
void registerSheets();

} // namespace landlevel
