#pragma once

// The width of a station column of the transposed grids (one column per
// station or point): the widest value its cells take at the form's font, a
// signed height of four integer and three decimal digits or a station
// number of four digits, and one character more to keep them clear of the
// cell's edges; in characters of the font.

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cmath>

namespace family {

inline double stationColumnChars(const QFontMetrics& fm)
{
    int widest = 0;
    for (const char* text : {"-1234.567", "1234.567", "No.1234"})
        widest = std::max(widest, fm.horizontalAdvance(QString::fromLatin1(text)));
    return std::ceil(double(widest) / fm.horizontalAdvance(QLatin1Char('0'))) + 1;
}

} // namespace family
