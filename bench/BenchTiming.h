#pragma once

// Timing of the report benchmarks: seconds since a start, and the best of
// several runs (the least disturbed by the rest of the machine).

#include <algorithm>
#include <chrono>
#include <functional>

namespace benchtiming {

inline double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double best(int runs, const std::function<double()>& f)
{
    double b = 1e30;
    for (int i = 0; i < runs; ++i)
        b = std::min(b, f());
    return b;
}

} // namespace benchtiming
