#pragma once

// Enhanced metafiles from our own bytes: a list of GDI records (pens,
// brushes, fonts, move and line, 32-bit polygons and polylines, UTF-16 text,
// paths) that tests can read back, written out whole with the header, the
// frame in 0.01 mm and the description. The file is written beside its
// target and renamed over it, so a failed write leaves nothing behind.

#include <cstdint>
#include <string>
#include <vector>

namespace gdi {

namespace emr {
constexpr std::uint32_t Header = 1, Polygon = 3, Polyline = 4, Eof = 14, SetMapMode = 17, SetBkMode = 18,
                        SetPolyFillMode = 19, SetTextAlign = 22, SetTextColor = 24, MoveToEx = 27,
                        SelectObject = 37, CreatePen = 38, CreateBrushIndirect = 39, DeleteObject = 40,
                        LineTo = 54, BeginPath = 59, EndPath = 60, CloseFigure = 61, FillPath = 62,
                        ExtCreateFontIndirectW = 82, ExtTextOutW = 84;
} // namespace emr

struct EmfPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct EmfRect
{
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct EmfRecord
{
    std::uint32_t type = 0;
    std::vector<std::uint8_t> params; // the bytes after type and size

    std::int32_t i32(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;
};

struct EmfFont
{
    std::int32_t height = 0;     // negative: character height
    std::int32_t escapement = 0; // tenths of a degree
    std::int32_t weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    std::uint8_t charSet = 128;
    std::string face; // UTF-8
};

class EmfWriter
{
public:
    // Stock objects selected with selectStock.
    static constexpr std::uint32_t kWhiteBrush = 0, kNullBrush = 5, kBlackPen = 7, kNullPen = 8,
                                   kSystemFont = 13;

    // Pens: style 0 solid .. 4 dash-dot-dot, 5 null; width in logical units.
    std::uint32_t createPen(std::uint32_t style, std::int32_t width, std::uint32_t colour);
    // Brushes: style 0 solid, 1 hollow, 2 hatched with hatch 0-5.
    std::uint32_t createBrush(std::uint32_t style, std::uint32_t colour, std::uint32_t hatch);
    std::uint32_t createFont(const EmfFont& font);
    void selectObject(std::uint32_t handle);
    void selectStock(std::uint32_t stock);
    void deleteObject(std::uint32_t handle);

    void setMapMode(std::uint32_t mode);
    void setBkMode(std::uint32_t mode);
    void setPolyFillMode(std::uint32_t mode);
    void setTextAlign(std::uint32_t align);
    void setTextColor(std::uint32_t colour);
    void moveTo(std::int32_t x, std::int32_t y);
    void lineTo(std::int32_t x, std::int32_t y);
    void polygon(const std::vector<EmfPoint>& points);
    void polyline(const std::vector<EmfPoint>& points);
    void beginPath();
    void endPath();
    void closeFigure();
    void fillPath();
    // Text at the reference point of the current alignment; dx holds the
    // advance of each character in logical units (empty: none given).
    void extTextOut(std::int32_t x, std::int32_t y, const std::u16string& text,
                    const std::vector<std::int32_t>& dx = {});

    const std::vector<EmfRecord>& records() const { return m_records; }
    // Bounds of everything drawn so far, in logical units.
    EmfRect drawnBounds() const;
    // Objects created and not yet deleted (0 after a tidy drawing).
    std::size_t liveObjects() const;

    // The whole file: header (frame in 0.01 mm, description of application
    // and picture name), the records, the end record.
    std::vector<std::uint8_t> fileBytes(const EmfRect& frame, const std::string& application,
                                        const std::string& picture) const;
    // Writes the file through a temporary file and a rename. False, with
    // nothing left at the path, when it cannot be written.
    bool writeFile(const std::string& path, const EmfRect& frame, const std::string& application,
                   const std::string& picture, std::string* error = nullptr) const;

private:
    std::uint32_t newHandle();
    void add(std::uint32_t type, std::vector<std::uint8_t> params);
    void addValue(std::uint32_t type, std::uint32_t value);
    void addPoint(std::uint32_t type, std::int32_t x, std::int32_t y);
    void widen(std::int32_t x, std::int32_t y);
    void points(std::uint32_t type, const std::vector<EmfPoint>& points);

    std::vector<EmfRecord> m_records;
    std::vector<bool> m_handles{true}; // index 0 is the metafile itself
    std::size_t m_handleHigh = 1;
    bool m_hasBounds = false;
    EmfRect m_bounds;
};

} // namespace gdi
