/*
 * Sets three malloc limits through mallopt, each a multiple of one mebibyte.
 */
#include "process/Heap.h"

#include <malloc.h>

namespace process {

void useLargeHeapSteps()
{
    constexpr int kMB = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, 32 * kMB);
    mallopt(M_TOP_PAD, 16 * kMB);
    mallopt(M_TRIM_THRESHOLD, 128 * kMB);
}

} // namespace process
