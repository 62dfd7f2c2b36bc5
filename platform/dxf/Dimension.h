#pragma once

// DIMENSION entities of other programs: what they measure and the text they
// show, for the readers that draw them from their blocks or their points.

#include <optional>
#include <string>
#include <string_view>

namespace dxf {

struct DimensionPoint
{
    double x = 0, y = 0;
};

// The groups of a dimension a measurement is taken from.
struct DimensionGroups
{
    int type = 0; // group 70's low three bits: 0 rotated, 1 aligned, 2 and 5 angular, 3 diameter, 4 radius, 6 ordinate
    std::optional<DimensionPoint> p10, p13, p14, p15;
    double angle = 0;       // group 50, degrees, of a rotated dimension
    double measurement = 0; // group 42, when the file gives it (radians for an angle)
};

// The measurement: the file's own, or one taken from the points (a length,
// a radius or diameter, an angle in radians); 0 when neither gives one.
double dimensionMeasurement(const DimensionGroups& d);

// The measurement as the dimension shows it: "R12.5", "⌀30", "45°", "1200".
std::string measurementText(int type, double measurement);

// The text a dimension shows, from its own (group 1, decoded) or its
// block's text: empty gives the measurement, and "<>" in it stands for the
// measurement.
std::string dimensionText(std::string_view own, std::string_view measured);

} // namespace dxf
