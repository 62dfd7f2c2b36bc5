/*
 * Matches the angle text exactly to find its correction, then applies the strength formula: a mean
 * of 30 at "±0" gives (90 + 225 - 110) / 10 = 20.5, truncated to 20.
 */
#include "sheets/concrete/A220/modA220Check.h"

#include <cmath>

namespace modA220Check {

double gfCalcSchmidtKyodo(const std::string& angle, double r)
{
    static const struct
    {
        const char* text;
        double correction;
    } angles[] = {{"±0", 110}, {"-45", 80}, {"-90", 67}, {"+45", 150}, {"+90", 170}};
    double d = 0;
    for (const auto& a : angles)
        if (angle == a.text)
            d = a.correction;
    return std::trunc((0.1 * std::pow(r, 2) + 7.5 * r - d) / 10);
}

} // namespace modA220Check
