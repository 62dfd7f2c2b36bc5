#pragma once

// The laying diagram (布設模式図) of a channel page: its length items as one
// strip of boxes laid end to end, each as long as the item's measured
// length, its symbol inside and its length above the strip (below it for
// open channels). A work kind typed rather than picked has no symbol of the
// list: its box shows the typed name, as the legend lists it. One drawing
// serves the entry form, which draws the rows of its grid, and the report,
// which draws the stored rows.

#include "core/SheetKey.h"

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <vector>

namespace grid {
class Spread;
}

namespace channel {

struct DiagramItem
{
    QString symbol;
    double length = 0;
    bool openChannel = false; // its length label goes below the strip
    QString name;             // the work kind's name, shown where there is no symbol
};

// What the box of an item shows: its symbol, or its name when it has none.
QString diagramLabel(const DiagramItem& item);

// The items of a page's stored rows and their total measured length.
struct StoredDiagram
{
    std::vector<DiagramItem> items;
    double total = 0;
};

// The geometry of a drawing in twips: the target's size, and the horizontal
// run the items are fitted into.
struct DiagramScale
{
    double unit = 0;       // a third of the height: the strip's height, one length unit
    double scaleWidth = 0; // the width in horizontal units
};

// u = height / 3; when the total exceeds the whole units that fit between
// margins of u, the width becomes (total rounded + margin) units.
DiagramScale diagramScale(QSizeF twips, double total, double margin);

// Draws the items with `p`, whose drawing area is `device` (in its own
// units) standing for `twips`: the same drawing on a screen image and on a
// page, where its texts stay texts.
void paintLayingDiagram(QPainter& p, QSizeF twips, QSizeF device,
                        const std::vector<DiagramItem>& items, double total, double margin);

// Draws the items into a white image of `pixels`, standing for `twips`.
QImage paintLayingDiagram(QSizeF twips, QSize pixels, const std::vector<DiagramItem>& items,
                          double total, double margin);

// The items of the page's rows with a work-kind name and a measured
// length, in order: 0, or the status of a query that failed with `diagram`
// unchanged.
long gfReadSuiroZu(StoredDiagram& diagram, const SheetKey& key);

// Reads the stored rows (gfReadSuiroZu) and draws them into `image`: 0, or
// the status of a query that failed with `image` unchanged.
long gfDrawSuiroZu(QImage& image, QSizeF twips, QSize pixels, const SheetKey& key);

// From the rows of the length grid: rows with a work-kind name and a
// measured length, in order. Always 0.
long gfDrawSuiroItems(QImage& image, QSizeF twips, QSize pixels, grid::Spread& spr, double total);

} // namespace channel
