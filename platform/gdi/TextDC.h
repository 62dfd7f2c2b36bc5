#pragma once

// The device context the text output draws on: measuring, plain text,
// outlines of a text and their fill, and the grey placeholder dashes. One
// over a picture box (pixels, Y downward), one over a metafile (logical
// units, Y upward). Texts are UTF-8.

#include <cstdint>
#include <string>
#include <vector>

namespace gdi {

class PictureBox;
class EmfWriter;

struct TextPoint
{
    double x = 0;
    double y = 0;
};
using TextOutlines = std::vector<std::vector<TextPoint>>;

class TextDC
{
public:
    virtual ~TextDC() = default;
    virtual bool yUp() const = 0;
    // Extent at angle 0 of the text at a character height.
    virtual void extent(const std::string& text, int size, double& cx, double& cy) = 0;
    // Names all that the extents depend on besides the text and size, where
    // that is the same for every call with the name (a screen's font), so
    // what is worked out from them can be kept; empty where it is not.
    virtual std::string extentKey() const { return {}; }
    // Text with its top edge at the anchor, aligned 0 centre, 1 left, 2 right
    // of it, turned counter-clockwise by angle degrees about the anchor.
    // Non-zero when drawn.
    virtual long drawPlain(const std::string& text, int size, int angle, std::int32_t x, std::int32_t y,
                           int align, long colour) = 0;
    // Flattened outlines of the text with its top-left corner at (x, y).
    virtual TextOutlines outline(const std::string& text, int size, double x, double y) = 0;
    // Fills the outlines as one path (the holes of the letters stay open).
    virtual void fillOutlines(const TextOutlines& outlines, long colour) = 0;
    virtual void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int width,
                      long colour) = 0;
};

struct FontSpec;

// Text on a picture box's device context, in pixels, with the box's font.
class PictureBoxTextDC : public TextDC
{
public:
    explicit PictureBoxTextDC(PictureBox& box) : m_box(box) {}
    bool yUp() const override { return false; }
    void extent(const std::string& text, int size, double& cx, double& cy) override;
    long drawPlain(const std::string& text, int size, int angle, std::int32_t x, std::int32_t y, int align,
                   long colour) override;
    TextOutlines outline(const std::string& text, int size, double x, double y) override;
    void fillOutlines(const TextOutlines& outlines, long colour) override;
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int width, long colour) override;

private:
    PictureBox& m_box;
};

// Text as metafile records, in logical units with Y upward.
class EmfTextDC : public TextDC
{
public:
    EmfTextDC(EmfWriter& emf, const FontSpec& font);
    bool yUp() const override { return true; }
    void extent(const std::string& text, int size, double& cx, double& cy) override;
    long drawPlain(const std::string& text, int size, int angle, std::int32_t x, std::int32_t y, int align,
                   long colour) override;
    TextOutlines outline(const std::string& text, int size, double x, double y) override;
    void fillOutlines(const TextOutlines& outlines, long colour) override;
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int width, long colour) override;

private:
    EmfWriter& m_emf;
    std::string m_face;
    bool m_bold, m_italic, m_underline, m_strike;
};

} // namespace gdi
