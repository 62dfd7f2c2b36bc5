#pragma once

// The lines a box's text prints in on its page, which a box of several
// lines on screen shows it in as well.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace forms {

// The lines each paragraph of a text prints in on its page.
using PrintedLines = std::function<std::vector<QStringList>(const QString& text)>;

// Where each of a paragraph's lines starts in `para` when it shows the
// page's `lines` (blanks the page drops at a break stay at the end of the
// line before): empty when they are not the paragraph's lines, or when a
// line is wider than `room` by `width`.
std::vector<int> printedStarts(const QString& para, const QStringList& lines,
                               const std::function<double(const QString&)>& width, double room);

} // namespace forms
