#pragma once

// The processor time the calling thread has had, for tests that bound how
// long a user waits: the work's own time, which other programs on a busy
// machine do not lengthen as they lengthen the time on the clock.

#include <ctime>

namespace formstest {

inline double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace formstest
