#pragma once

// Characters a page's code page lacks. A page text is written to the PDF in
// CP932, which would turn such a character into "?"; it is drawn instead as
// its glyph's outline, taken from the face that prints the text or, where
// that face lacks it, from another installed face, or from the characters it
// is composed of (the cubic metre sign as "m" and "³" in one square). So are
// the ideographs of the code page's extension rows (髙, 﨑, 德): a reader
// without the program's faces draws their codes as other glyphs (髙 as 高).

#include "report/DisplayList.h"

#include <QPainterPath>

#include <vector>

namespace report {

// Whether a character is drawn as its outline rather than written as text:
// the code page lacks it, or holds it only in its extension rows.
bool drawnAsOutline(char32_t cp);

// Whether a character of the text is drawn as its outline.
bool lacksCodePage(const QString& text);

// A text cut where the code page lacks a character: runs written as text,
// and single characters (one code point each) drawn as outlines, each at its
// advance along the baseline from the text's origin, in twips.
struct GlyphRun
{
    QString text;
    double x = 0.0;
    double width = 0.0;
    bool outline = false;
};
std::vector<GlyphRun> codePageRuns(const QString& text, const FontSpec& font);

// The outline of one character in twips, its baseline's left end at (0, 0)
// (y downwards, as on the page), centred in a cell `cellWidth` wide and
// narrowed to it. Empty when no installed face draws the character or its
// parts.
QPainterPath glyphOutline(const QString& character, const FontSpec& font, double cellWidth);

// The characters of the text no installed face draws, each once: what a
// page prints only as a blank.
QString undrawableCharacters(const QString& text);

// The face that draws the characters of JIS X 0213 the program's own faces
// lack (𠮷, and the kin of 髙 and 﨑): the first stand-in on the screen and on
// the page.
QString fallbackFace();

// Whether an installed face draws the character, whole or by its parts, on
// the screen and the page alike.
bool drawable(char32_t ch);

// Makes the fallback face stand in on the screen for the program's faces,
// and has every box and cell refuse a character no installed face draws
// (it would show as a box and print as a blank). Called once at start.
void installFaces();

} // namespace report
