#pragma once

// The job documents' registration with the work-type registry.

namespace contract {

// Registers every document code of this library and installs the
// checklist's refresh; the program does this at start-up, tests call it.
void registerDocuments();

} // namespace contract
