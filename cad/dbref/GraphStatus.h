#pragma once

// What the chart classes share: the missing-value mark of a series row, the
// status every chart member answers (0, or the number of the first error
// raised inside it) and the check that turns a non-finite result into the
// overflow error.

#include "vb/Error.h"

#include <cmath>
#include <new>
#include <stdexcept>

namespace caddbref {

// A row without a value; every value at or below it counts as missing.
constexpr double kMissingValue = -999999999.0;

template <class F>
long graphStatus(F&& step) noexcept
{
    try {
        step();
        return 0;
    } catch (const vb::Error& e) {
        return e.number();
    } catch (const std::bad_alloc&) {
        return vb::ErrOutOfMemory;
    } catch (const std::out_of_range&) {
        return vb::ErrSubscript;
    } catch (...) {
        return vb::ErrInvalidCall;
    }
}

inline double finiteOrOverflow(double value)
{
    if (!std::isfinite(value))
        throw vb::Error(vb::ErrOverflow);
    return value;
}

// Whole number nearest to value, halves to the even neighbour.
inline double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

} // namespace caddbref
