// A target that breaks its bounds on purpose, by its input's first byte:
// the replay's own check that it tells such an input (m: memory, t: time,
// c: a crash; anything else stays within bounds).

#include "FuzzSupport.h"

#include <ctime>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char what = size ? char(data[0]) : ' ';
    if (what == 'm') {
        std::vector<char> hoard(128u << 20);
        std::memset(hoard.data(), 1, hoard.size());
        fuzz::outcome(hoard[12345] ? "hoarded" : "");
    } else if (what == 't') {
        // Processor time, which the bound counts, however busy the machine.
        const std::clock_t start = std::clock();
        volatile unsigned spin = 0;
        while (std::clock() - start < CLOCKS_PER_SEC * 6 / 10)
            spin = spin + 1;
        fuzz::outcome("spun");
    } else if (what == 'c') {
        std::abort();
    } else {
        fuzz::outcome("read");
    }
    return 0;
}
