#pragma once

// Memory for pixels in the converter module: the image library's pixel
// cache and the picture handed to the program.

#include <cstddef>

namespace photoconvert {

// `size` bytes aligned to `alignment` (a power of two); null when none is
// left. Large blocks are mapped on their own with a hint for large pages.
void* acquirePixels(std::size_t size, std::size_t alignment);
// Gives back a block of acquirePixels, or one of the C library's aligned
// allocation (the library's own blocks from before it used these).
void releasePixels(void* block);

} // namespace photoconvert
