#pragma once

// One text drawn with a font made for that call: at a point, aligned left,
// centred or right with the point at the top of the text, and on request
// spread evenly over a width by inserting blanks and widening them.

#include <string>

class QPainter;

namespace Mod_DrawText {

// The font description (the system's LOGFONT fields the program fills).
struct LogFont
{
    int lfHeight = 0; // negative: character height
    int lfWidth = 0;
    int lfEscapement = 0; // tenths of a degree, counter-clockwise
    int lfOrientation = 0;
    int lfWeight = 0;
    int lfItalic = 0;
    int lfUnderline = 0;
    int lfStrikeOut = 0;
    int lfCharSet = 0;
    int lfOutPrecision = 0;
    int lfClipPrecision = 0;
    int lfQuality = 0;
    int lfPitchAndFamily = 0;
    std::string lfFaceName; // at most 31 bytes in CP932
};

constexpr int SHIFTJIS_CHARSET = 128;

void gsSetLogFont(LogFont& font, const std::string& faceName, double height, double angle);

// Alignment codes: 1 centre, 2 right, anything else left.
void gsDrawTextDC(QPainter& dc, const LogFont& font, const std::string& text, int alignment,
                  double justifyWidth, double x, double y);

// Inserts a blank after every character that is not a digit, a half-width
// capital or one of . ' ( ) : ; , < > [ ] /, except the last; counts the
// breaks (existing and inserted blanks), at least 1.
void mfSpaceOutText(const std::string& text, std::string& spaced, long& breakCount);

} // namespace Mod_DrawText
