#pragma once

// The attributes every output device remembers, with their values when the
// device is made.

#include <string>

namespace cadoutput {

struct DeviceState
{
    long lineStyle = 0;
    long lineWidth = 1;
    long lineColor = 0;
    long paintStyle = 0;
    long paintForeColor = 0;
    long paintBackColor = 16777215;
    long fontColor = 0;
    std::string fontName;
    short fontBold = 0, fontItalic = 0, fontStrikethru = 0, fontSize = 0, fontUnderLine = 0;
};

} // namespace cadoutput
