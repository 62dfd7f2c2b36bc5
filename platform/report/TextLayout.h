#pragma once

// Text measurement and line layout shared by every output. Widths come from
// one place so that screen, printer and PDF place text alike: the fixed-pitch
// Japanese faces take half an em per CP932 byte (the metrics of the composite
// fonts the PDF ends with); other faces are measured with the face that
// stands in for them on this system.

#include "report/DisplayList.h"

#include <QFont>

namespace report {

// The installed family that draws a face named in a layout.
QString screenFamily(const QString& face);
// A face whose every character is half an em per CP932 byte wide.
bool isFixedPitchFace(const QString& face);
// The font to draw with when the painter works in twips.
QFont screenFont(const FontSpec& font);

// Advance width of a text, in twips.
double textWidth(const QString& text, const FontSpec& font);
// Height of one text line, in twips.
double lineHeight(const FontSpec& font);
// Distance from the top of a line to its baseline, in twips.
double ascent(const FontSpec& font);

struct TextBox
{
    QRectF rect;
    Align align = Align::Left;
    bool wordWrap = true;
    bool vertical = false; // one character per line, top to bottom
    double angle = 0.0;    // degrees, counter-clockwise, about the box's top left corner
    // How far the lines keep from the box's right side (and a right-aligned
    // or centred line from its left side, a left-aligned one half of it),
    // and a third of it from its bottom, so that a text set against its
    // box's rules stays clear of them; 0 for a text drawn at a point. A text
    // is shrunk to keep it, down to the smallest size, and cut there to what
    // the box holds inside it. The first line stands up to two thirds of it
    // under the box's top, as far as the lines leave room; a text written
    // downwards keeps two thirds of it under the top and a third above the foot.
    double margin = 0.0;
    // Top keeps the first line under the top as above; Middle stands the
    // lines in the box's middle, Bottom a third of the margin above its foot.
    VAlign valign = VAlign::Top;
    // The lines take the box's whole width, as a text its box holds whole
    // only without the white at its sides; the margin still stands them
    // under its top as the lines of the boxes beside it stand.
    bool wholeWidth = false;
};

// The margin a report control's text keeps inside its box: a number set
// flush against a rule read as touching it or running into the next box.
constexpr double kTextMargin = 30.0; // twips

// Where a line `width` wide starts in the box: half the margin inside its
// left side (as the line's width leaves room), right-aligned the margin
// inside its right side (never left of the box), or centred.
double lineLeft(const TextBox& box, double width);

// Splits a text into the lines it takes in a box (explicit line breaks,
// then wrapping at the box width).
QStringList wrapText(const QString& text, const FontSpec& font, double width, bool wordWrap);

// Lays a text out in a box and appends its lines to ops, clipped to the box
// when they do not fit.
void layoutText(std::vector<DrawOp>& ops, const QString& text, const FontSpec& font,
                const QColor& color, const TextBox& box);

// The smallest size a text is shrunk to so that its box holds it, in points:
// still read without effort on paper.
constexpr double kSmallestFitSize = 6.0;

// A text as its box prints it: at the largest size from the font's own down
// to kSmallestFitSize (by half points) at which its wrapped lines fit the box
// (a box always holds one line, however low), and at the smallest size cut
// to the lines and characters the box holds inside its margin when even
// that does not fit (a text held whole only in the box's whole room prints
// whole there).
// A text written downwards fits by its columns; turned texts keep their
// font and text.
struct FittedText
{
    FontSpec font;
    QString text; // the lines to draw, joined with line feeds when cut or wrapped
    bool cut = false;
    bool wholeRoom = false; // held whole only without the box's margin, and laid so (wholeWidth)
};
FittedText fitText(const QString& text, const FontSpec& font, const TextBox& box);

// The lines each paragraph of a text is printed in by its box: wrapped as
// the page wraps them at the size fitText gives, the lines a cut leaves out
// included (a box on screen shows them as the page would go on).
std::vector<QStringList> printedParagraphs(const QString& text, const FontSpec& font, const TextBox& box);

// Draws a text fitted to its box (fitText, then layoutText); a cut text's
// first line carries the whole text in cutFrom.
void layoutFittedText(std::vector<DrawOp>& ops, const QString& text, const FontSpec& font,
                      const QColor& color, const TextBox& box);

} // namespace report
