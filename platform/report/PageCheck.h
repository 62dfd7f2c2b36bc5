#pragma once

// A check of generated pages for text the reader cannot read whole: a text
// run whose ink leaves the paper, is cut by its own box or was cut to fit
// it, is crossed by a rule (a line, a polyline's stroke or a rectangle's
// edge) or comes within kTextClearance of one on any side, is covered by
// a filled shape or an image drawn after it, or
// overlaps another text run or stands beside one on its line nearer than
// kTextClearance or with its characters' cells running into the other's
// (a bracket's or stop's empty half aside), or holds a character no
// installed face draws;
// any mark that lies within 5 mm of the paper's edge; a ring round a
// word (an unfilled ellipse or round-ended outline) whose stroke comes
// within kRingClearance of a rule or of any word's ink (its own included),
// or within kTextClearance of another ring's stroke; and a text within kTextClearance of a circle
// round no word (a point's marker, a pipe drawn in section), as of a rule.
// The PDF export writes exactly these display lists, so what the check finds
// on them is what a printed page or a PDF shows.

#include "report/DisplayList.h"

#include <QString>
#include <vector>

namespace report {

// How far inside the paper every printed mark stays: 5 mm, beyond the
// margin printers leave unprinted.
constexpr double kEdgeMargin = 5.0 / 25.4 * kTwipsPerInch;

// The white every printed text keeps between its glyphs' ink and any rule
// beside, above or below it: half a point.
constexpr double kTextClearance = 10.0; // twips

// The white a ring round a word keeps between its stroke and any rule and
// any word's ink (its own included): three quarters of a point. At half a
// point a ring printed at 300 dpi stood two pixels off its cell's rule and
// its word's strokes and read as lying on them; more does not fit between
// the stacked licence words (大臣 over 知事) a ring passes.
constexpr double kRingClearance = 15.0; // twips

struct PageFinding
{
    int page = 0;     // from 1
    QString text;     // the text run concerned
    QString what;     // what is wrong, in words
    QString other;    // the other text run, for overlaps
};

std::vector<PageFinding> checkPages(const std::vector<Page>& pages);

// The ink of a text run on its page: from its first to its last visible
// character, the body of its glyphs; rotated runs give their bounding box.
QRectF textInk(const TextOp& op);
// The ink of each character of a text run as its face draws it (the
// stretches of textInkPieces for a turned run).
std::vector<QRectF> glyphInkBoxes(const TextOp& op);
// The ink of each character as the page's face draws it and as the face a
// reader without that face draws it instead (IPAGothic), the two united: a
// ring keeps its white to either.
std::vector<QRectF> readerGlyphInkBoxes(const TextOp& op);
// The stretches of visible characters between its blanks, each as textInk.
std::vector<QRectF> textInkPieces(const TextOp& op);

// What a rule of the page (a line or a rectangle's edge) passing through
// the inside of a box says ("is crossed by a rule (x1,y1-x2,y2)"), or empty
// when none does. The page check asks it of each text's ink taken a little
// inside; tests ask it of the words a PDF reader finds.
QString ruleThrough(const Page& page, const QRectF& inner);

// When the environment names a findings file (VELKAN_PAGE_CHECK), appends a
// line per finding: sheet, page, text, what is wrong. The review of printed
// pages sets it while the tests write every sheet's PDF.
void logPageFindings(const QString& sheet, const std::vector<Page>& pages);

} // namespace report
