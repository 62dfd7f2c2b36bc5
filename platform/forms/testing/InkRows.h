#pragma once

// The rows of a widget's rendering, inside a margin for its frame, that
// hold dark ink: where its text stands, as a user sees it.

#include <QImage>
#include <QWidget>

#include <vector>

namespace formstest {

inline std::vector<int> inkRows(QWidget& w, int margin = 3)
{
    const QImage img = w.grab().toImage();
    std::vector<int> rows;
    for (int y = margin; y < img.height() - margin; ++y)
        for (int x = margin + 1; x < img.width() - margin - 1; ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                rows.push_back(y);
                break;
            }
    return rows;
}

} // namespace formstest
