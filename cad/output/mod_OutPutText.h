#pragma once

// Text of text figures into their box on a device context: size from a code
// or fitted to the box, plain text, stretched, slanted or mirrored outlines,
// and grey placeholder dashes for texts too small to read.

#include <string>

namespace gdi {
class PictureBox;
class TextDC;
} // namespace gdi

namespace mod_OutPutText {

// Size limits of the fitting: device contexts of metafiles, other devices.
constexpr int kLimitDC = 20000;
constexpr int kLimitBox = 1000;

enum class TextMode { Plain, Outline, Placeholder };

struct FitResult
{
    int size = 1;
    double rx = 1;
    double ry = 1;
};

// The fitting of a text to a box (W x H device units) in fitting mode m
// (0, -1 .. -5) with the size limit.
FitResult gfFitText(gdi::TextDC& dc, const std::string& text, int m, double W, double H, int limit);

// The core on a device context; X, Y the box's top corner in whole units.
// Answers -1 when the box lies wholly left of the device, else 1 or the text
// call's result. lastMode (optional) tells which mode drew.
long gfOutputTextCore(gdi::TextDC& dc, int limit, const std::string& text, int sizeCode, long colour, double X,
                      double Y, double W, double H, double rotate, double slant, bool mirror,
                      TextMode* lastMode = nullptr);

// Text on a picture box or the printer's page, box in the user scale with Y
// downward, its reference corner at the start of the base side.
long gfOutputTextToPictureBox(gdi::PictureBox& box, const std::string& text, int sizeCode, long colour, double X,
                              double Y, double W, double H, double rotate, double slant, short mirror);
long gfOutputTextToPrinter(gdi::PictureBox& printer, const std::string& text, int sizeCode, long colour,
                           double X, double Y, double W, double H, double rotate, double slant, short mirror);
// The ratio of the text's width, at the size that fitting mode m gives it
// in a box of w x h (the picture box's user scale), to w; 1 when the box
// has no extent.
double gfGetFontSizeRevisionRate(gdi::PictureBox& box, const std::string& text, int m, double w, double h);
// Text on a device context with Y upward (a metafile in 0.01 mm).
long gfOutputTextToDC(gdi::TextDC& dc, const std::string& text, int sizeCode, long colour, double X, double Y,
                      double W, double H, double rotate, double slant, short mirror);

} // namespace mod_OutPutText
