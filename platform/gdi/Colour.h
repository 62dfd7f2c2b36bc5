#pragma once

// Colours of the drawing model: Long values 0x00BBGGRR, red in the lowest
// byte. A negative value is no colour: stored, never applied.

#include <QColor>

namespace gdi {

inline bool isColour(long c)
{
    return c >= 0;
}

inline QColor toQColor(long c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline long rgb(int r, int g, int b)
{
    return long(r) | (long(g) << 8) | (long(b) << 16);
}

} // namespace gdi
