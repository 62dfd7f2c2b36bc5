#pragma once

// Paints generated pages with QPainter: the viewer, the printer path and the
// tests' own rendering share it.

#include "report/DisplayList.h"

#include <QImage>

class QPainter;

namespace report {

// Paints a page; the painter's coordinates must be page twips.
void paintPage(QPainter& painter, const Page& page);

// The page as an image at the given resolution (dots per inch), white paper.
QImage renderPage(const Page& page, double dpi);

} // namespace report
