#pragma once

namespace process {

// The heap of the process grows in large steps, keeps the blocks of a large
// drawing (up to 32 MB each) within itself, and keeps what is freed for the
// next use: opening a drawing of a hundred thousand figures otherwise maps
// and unmaps its big tables again and again, and takes most of its pages
// fresh from the system, a fault each. Called once at the program's start.
void useLargeHeapSteps();

} // namespace process
