#pragma once

// Column headings of several lines for the grid: a heading may span a run
// of columns and a run of heading lines ("削孔数" over "管種" and "数量").
// A column shows its own heading text in the first run of lines its bands
// leave free (below a band over it, above a unit band under it). The bands scroll with the columns and
// follow their widths and hidden states.

#include <QRect>
#include <QString>

#include <vector>

namespace grid {

class Spread;

struct HeaderBand
{
    long col;     // first column (1-based), as the grid numbers them
    long lastCol; // last column it spans
    int line;     // first heading line (0 the top one)
    int lastLine; // last heading line it spans
    QString text; // may hold line breaks
};

// Gives `grid` `lines` heading lines of `lineHeight` pixels each (0: the
// font's height and a margin) holding `bands`. The column widths and hidden
// columns the grid had are kept.
void setHeaderBands(Spread& grid, int lines, std::vector<HeaderBand> bands, int lineHeight = 0);

// A heading cell as the grid draws it: its rectangle in the heading (the
// columns scrolled to the first) and its text, drawn centred and wrapped
// inside HeaderCellMargin pixels on either side.
struct HeaderCell
{
    QRect rect;
    QString text;
};
constexpr int HeaderCellMargin = 2;

// The heading cells of a grid given bands; empty for a heading of one line.
std::vector<HeaderCell> headerCells(const Spread& grid);

// A caption in the corner over the row heads ("項目" over "設計", "実測").
void setCornerText(Spread& grid, const QString& text);
QString cornerText(const Spread& grid);

} // namespace grid
