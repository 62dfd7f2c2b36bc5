/*
 * Judges one value against its limits and cuts the station number out of a station text.
 */
#include "sheets/paving/A180/modA180Check.h"

namespace modA180Check {

bool gfCheckKikakuA180(double value, const KijuntiRecord& record)
{
    constexpr double Slack = 1e-7;
    const bool aboveUpper = value - record.上限 > Slack;
    const bool belowLower = record.下限 - value > Slack;
    switch (record.Kind) {
    case 1:
        return !aboveUpper;
    case 2:
        return !belowLower;
    default:
        return !aboveUpper && !belowLower;
    }
}

std::string gfGetTextAfterDot(const std::string& text)
{
    // "No.12" gives "12"; a text ending in the dot gives an empty one.
    const auto dot = text.rfind('.');
    return dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

} // namespace modA180Check
