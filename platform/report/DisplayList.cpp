#include "report/DisplayList.h"

namespace report {

double lineWeightToTwips(int weight)
{
    // A screen pixel is 15 twips; weight 0 is half of it, the hairline.
    return weight <= 0 ? 7.5 : weight * 15.0;
}

std::vector<double> Pen::dashPattern() const
{
    switch (style) {
    case LineStyle::Dash: return {6, 3};
    case LineStyle::Dot: return {1, 2};
    case LineStyle::DashDot: return {6, 2, 1, 2};
    case LineStyle::DashDotDot: return {6, 2, 1, 2, 1, 2};
    default: return {};
    }
}

} // namespace report
