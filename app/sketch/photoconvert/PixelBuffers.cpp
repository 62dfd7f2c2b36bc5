#include "PixelBuffers.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace photoconvert {

namespace {

// A 12-megapixel picture passes through some 150 MB of pixels (the library
// holds 8 bytes a pixel, the program takes 4). Touched for the first time
// in 4 KB pages, that memory costs tens of thousands of page faults, which
// take longer than the decoding itself; in 2 MB pages a few dozen.
constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kMappedFrom = std::size_t(4) << 20;

std::mutex gLock;
std::unordered_map<void*, std::size_t> gMapped; // start -> length

} // namespace

void* acquirePixels(std::size_t size, std::size_t alignment)
{
    alignment = std::max(alignment, sizeof(void*));
    if (size < kMappedFrom || alignment > kLargePage) {
        void* block = nullptr;
        return posix_memalign(&block, alignment, std::max<std::size_t>(size, 1)) == 0 ? block : nullptr;
    }
    if (size > SIZE_MAX - 2 * kLargePage)
        return nullptr;
    const std::size_t length = (size + kLargePage - 1) / kLargePage * kLargePage;
    // One large page more than needed, so that a start on a large page's
    // boundary lies within; the rest is given back at once.
    void* map = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(map);
    const std::uintptr_t start = (base + kLargePage - 1) & ~(kLargePage - 1);
    if (start > base)
        munmap(map, start - base);
    if (const std::size_t tail = base + length + kLargePage - (start + length))
        munmap(reinterpret_cast<void*>(start + length), tail);
    auto* block = reinterpret_cast<void*>(start);
    // Only a hint: without large pages the block works as any other.
    madvise(block, length, MADV_HUGEPAGE);
    try {
        std::lock_guard<std::mutex> lock(gLock);
        gMapped.emplace(block, length);
    } catch (...) {
        munmap(block, length);
        return nullptr;
    }
    return block;
}

void releasePixels(void* block)
{
    if (!block)
        return;
    std::size_t length = 0;
    {
        std::lock_guard<std::mutex> lock(gLock);
        const auto it = gMapped.find(block);
        if (it != gMapped.end()) {
            length = it->second;
            gMapped.erase(it);
        }
    }
    if (length)
        munmap(block, length);
    else
        std::free(block);
}

} // namespace photoconvert
