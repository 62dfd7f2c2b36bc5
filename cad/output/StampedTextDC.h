#pragma once

// Text on the screen's picture box whose filled outlines are kept as
// images: a drawing repeats its outlined texts (dimension values, numbers)
// at one height, and an anti-aliased fill of a small outline costs far more
// than copying its pixels. The outline points lie on whole pixels, so a text
// met again at any other whole-pixel place has the same coverage, and the
// kept image blended there gives the very pixels its fill would.

#include "gdi/TextDC.h"

namespace cadoutput {

class StampedTextDC : public gdi::PictureBoxTextDC
{
public:
    explicit StampedTextDC(gdi::PictureBox& box) : PictureBoxTextDC(box), m_box(box) {}
    void fillOutlines(const gdi::TextOutlines& outlines, long colour) override;

    // Outlines filled by copying a kept image since the program started.
    static long stampsDrawn();

private:
    gdi::PictureBox& m_box;
};

} // namespace cadoutput
