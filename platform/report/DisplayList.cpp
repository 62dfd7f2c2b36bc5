#include "report/DisplayList.h"

#include <algorithm>
#include <cmath>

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

QSize printedPictureSize(QSize size, QSizeF frame)
{
    if (size.isEmpty() || frame.width() <= 0 || frame.height() <= 0)
        return size;
    const double need = std::max(frame.width() * kPictureDpi / kTwipsPerInch / size.width(),
                                 frame.height() * kPictureDpi / kTwipsPerInch / size.height());
    if (need >= 1.0)
        return size;
    return QSize(std::max(1, int(std::ceil(size.width() * need))), std::max(1, int(std::ceil(size.height() * need))));
}

} // namespace report
