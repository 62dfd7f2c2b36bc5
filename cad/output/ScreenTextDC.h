#pragma once

// Text on the screen's picture box, drawn as the box's own text but sooner.
// Filled outlines are kept as images: a drawing repeats its outlined texts
// (dimension values, numbers) at one height, and an anti-aliased fill of a
// small outline costs far more than copying its pixels. The outline points
// lie on whole pixels, so a text met again at any other whole-pixel place
// has the same coverage, and the kept image blended there gives the very
// pixels its fill would. The fitting of a text to its box measures it at
// many sizes: its extent is taken once. A plain text's font, width and
// shaped glyphs are kept per face, size and text.

#include "gdi/TextDC.h"

namespace cadoutput {

class ScreenTextDC : public gdi::PictureBoxTextDC
{
public:
    explicit ScreenTextDC(gdi::PictureBox& box) : PictureBoxTextDC(box), m_box(box) {}
    void extent(const std::string& text, int size, double& cx, double& cy) override;
    std::string extentKey() const override;
    long drawPlain(const std::string& text, int size, int angle, std::int32_t x, std::int32_t y, int align,
                   long colour) override;
    void fillOutlines(const gdi::TextOutlines& outlines, long colour) override;

    // Outlines filled by copying a kept image since the program started.
    static long stampsDrawn();

private:
    gdi::PictureBox& m_box;
};

} // namespace cadoutput
