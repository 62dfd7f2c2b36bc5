/*
 * Builds an enhanced metafile in memory as a list of records and turns that list into the bytes of
 * a file. The create calls hand out handle numbers from m_handles, which the select and delete
 * calls then refer to; a deleted number is given out again. Calls that take coordinates also widen
 * m_bounds, which fillPath and drawnBounds read, so what fillPath records depends on the calls
 * before it. fileBytes only reads this state, so it can be called again as the drawing grows.
 */
#include "gdi/EmfWriter.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

// Lowest byte first whatever the machine's own order: 0x00010203 becomes 03 02 01 00.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

void puti(std::vector<std::uint8_t>& b, std::int32_t v)
{
    put32(b, std::uint32_t(v));
}

void put16(std::vector<std::uint8_t>& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void putRect(std::vector<std::uint8_t>& b, const EmfRect& r)
{
    puti(b, r.left);
    puti(b, r.top);
    puti(b, r.right);
    puti(b, r.bottom);
}

// Copies the bits of the float; a cast would write its value rounded to an integer.
void putFloat(std::vector<std::uint8_t>& b, float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(b, v);
}

// Aligns by the length of the whole vector. That also aligns within the record, because the type
// and size put before the parameters take 8 bytes.
void pad4(std::vector<std::uint8_t>& b)
{
    while (b.size() % 4)
        b.push_back(0);
}

// The size counts UTF-16 units, so a character outside the basic plane counts as two.
std::u16string utf16(const std::string& s)
{
    const QString q = QString::fromStdString(s);
    return std::u16string(reinterpret_cast<const char16_t*>(q.utf16()), std::size_t(q.size()));
}

// Needs at least one point, since it starts from the first; points() returns before calling it
// with none.
EmfRect boundsOf(const std::vector<EmfPoint>& pts)
{
    EmfRect r{pts.front().x, pts.front().y, pts.front().x, pts.front().y};
    for (const EmfPoint& p : pts) {
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.top = std::min(r.top, p.y);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

} // namespace

std::int32_t EmfRecord::i32(std::size_t offset) const
{
    return std::int32_t(u32(offset));
}

// Offsets count from the parameters, not from the start of the record. Reading past them throws
// std::out_of_range, through at().
std::uint32_t EmfRecord::u32(std::size_t offset) const
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(params.at(offset + i)) << (8 * i);
    return v;
}

// Takes the lowest free slot: with 1, 2 and 3 in use, deleting 2 makes 2 the next handle. The
// search starts at 1 because slot 0 is reserved.
std::uint32_t EmfWriter::newHandle()
{
    for (std::size_t i = 1; i < m_handles.size(); ++i) {
        if (!m_handles[i]) {
            m_handles[i] = true;
            return std::uint32_t(i);
        }
    }
    m_handles.push_back(true);
    // Slots are never removed, so this is the most handles ever needed at once, slot 0 included:
    // three live objects give 4. The header reports it as the size of the handle table.
    m_handleHigh = std::max(m_handleHigh, m_handles.size());
    return std::uint32_t(m_handles.size() - 1);
}

// Each record passes through here, so the sizes in the file are multiples of 4, which the reader
// in renderEmf demands.
void EmfWriter::add(std::uint32_t type, std::vector<std::uint8_t> params)
{
    pad4(params);
    m_records.push_back({type, std::move(params)});
}

void EmfWriter::addValue(std::uint32_t type, std::uint32_t value)
{
    std::vector<std::uint8_t> b;
    put32(b, value);
    add(type, std::move(b));
}

void EmfWriter::widen(std::int32_t x, std::int32_t y)
{
    // m_bounds starts as zeros; without this flag the origin would count as a drawn point.
    if (!m_hasBounds) {
        m_bounds = {x, y, x, y};
        m_hasBounds = true;
        return;
    }
    m_bounds.left = std::min(m_bounds.left, x);
    m_bounds.right = std::max(m_bounds.right, x);
    m_bounds.top = std::min(m_bounds.top, y);
    m_bounds.bottom = std::max(m_bounds.bottom, y);
}

// Only creates the pen; it takes effect once selectObject names the returned handle.
std::uint32_t EmfWriter::createPen(std::uint32_t style, std::int32_t width, std::uint32_t colour)
{
    const std::uint32_t h = newHandle();
    std::vector<std::uint8_t> b;
    put32(b, h);
    put32(b, style);
    puti(b, width);
    // The record holds the width as a point. Its y is unused but keeps the colour at offset 16,
    // where renderEmf reads it.
    puti(b, 0);
    put32(b, colour);
    add(emr::CreatePen, std::move(b));
    return h;
}

std::uint32_t EmfWriter::createBrush(std::uint32_t style, std::uint32_t colour, std::uint32_t hatch)
{
    const std::uint32_t h = newHandle();
    std::vector<std::uint8_t> b;
    put32(b, h);
    put32(b, style);
    put32(b, colour);
    put32(b, hatch);
    add(emr::CreateBrushIndirect, std::move(b));
    return h;
}

std::uint32_t EmfWriter::createFont(const EmfFont& font)
{
    const std::uint32_t h = newHandle();
    std::vector<std::uint8_t> b;
    put32(b, h);
    puti(b, font.height);
    puti(b, 0);
    puti(b, font.escapement);
    // Written twice, for the slope of the line and for that of each character, so the letters turn
    // with the text.
    puti(b, font.escapement);
    puti(b, font.weight);
    b.push_back(font.italic ? 1 : 0);
    b.push_back(font.underline ? 1 : 0);
    b.push_back(font.strikeOut ? 1 : 0);
    b.push_back(font.charSet);
    b.push_back(0); // output precision
    b.push_back(0); // clip precision
    b.push_back(0); // quality
    b.push_back(0); // pitch and family
    std::u16string face = utf16(font.face);
    // Cuts a long name to 31 units and fills a short one with zeros; the 32nd unit is always zero
    // and ends the name.
    face.resize(31);
    for (int i = 0; i < 32; ++i)
        put16(b, i < 31 ? std::uint16_t(face[std::size_t(i)]) : 0);
    add(emr::ExtCreateFontIndirectW, std::move(b));
    return h;
}

void EmfWriter::selectObject(std::uint32_t handle)
{
    addValue(emr::SelectObject, handle);
}

void EmfWriter::selectStock(std::uint32_t stock)
{
    selectObject(0x80000000u | stock);
}

void EmfWriter::deleteObject(std::uint32_t handle)
{
    // Slot 0 stays taken, and a number outside the table, such as a stock handle, frees nothing.
    // The record is added in either case.
    if (handle > 0 && handle < m_handles.size())
        m_handles[handle] = false;
    addValue(emr::DeleteObject, handle);
}

// Like the other setters below, keeps nothing in the writer: the mode acts on the records that
// come after it when the file is played.
void EmfWriter::setMapMode(std::uint32_t mode)
{
    addValue(emr::SetMapMode, mode);
}

void EmfWriter::setBkMode(std::uint32_t mode)
{
    addValue(emr::SetBkMode, mode);
}

void EmfWriter::setPolyFillMode(std::uint32_t mode)
{
    addValue(emr::SetPolyFillMode, mode);
}

void EmfWriter::setTextAlign(std::uint32_t align)
{
    addValue(emr::SetTextAlign, align);
}

void EmfWriter::setTextColor(std::uint32_t colour)
{
    addValue(emr::SetTextColor, colour);
}

// A move widens the bounds as well, even when no line follows it.
void EmfWriter::addPoint(std::uint32_t type, std::int32_t x, std::int32_t y)
{
    std::vector<std::uint8_t> b;
    puti(b, x);
    puti(b, y);
    add(type, std::move(b));
    widen(x, y);
}

void EmfWriter::moveTo(std::int32_t x, std::int32_t y)
{
    addPoint(emr::MoveToEx, x, y);
}

void EmfWriter::lineTo(std::int32_t x, std::int32_t y)
{
    addPoint(emr::LineTo, x, y);
}

void EmfWriter::points(std::uint32_t type, const std::vector<EmfPoint>& pts)
{
    // No points, no record: there would be no bounds to write.
    if (pts.empty())
        return;
    std::vector<std::uint8_t> b;
    putRect(b, boundsOf(pts));
    put32(b, std::uint32_t(pts.size()));
    for (const EmfPoint& p : pts) {
        puti(b, p.x);
        puti(b, p.y);
        widen(p.x, p.y);
    }
    add(type, std::move(b));
}

// The player closes the outline itself, so the first point need not be repeated at the end.
void EmfWriter::polygon(const std::vector<EmfPoint>& pts)
{
    points(emr::Polygon, pts);
}

void EmfWriter::polyline(const std::vector<EmfPoint>& pts)
{
    points(emr::Polyline, pts);
}

// The caller keeps the order: beginPath, the moves and lines with closeFigure after each outline,
// endPath, then fillPath.
void EmfWriter::beginPath()
{
    add(emr::BeginPath, {});
}

void EmfWriter::endPath()
{
    add(emr::EndPath, {});
}

void EmfWriter::closeFigure()
{
    add(emr::CloseFigure, {});
}

void EmfWriter::fillPath()
{
    std::vector<std::uint8_t> b;
    // The bounds of everything drawn so far, not of this path alone.
    putRect(b, drawnBounds());
    add(emr::FillPath, std::move(b));
}

void EmfWriter::extTextOut(std::int32_t x, std::int32_t y, const std::u16string& text,
                           const std::vector<std::int32_t>& dx)
{
    std::vector<std::uint8_t> b;
    putRect(b, {x, y, x, y});
    put32(b, 1); // GM_COMPATIBLE
    putFloat(b, 0.0f);
    putFloat(b, 0.0f);
    // EMRTEXT
    puti(b, x);
    puti(b, y);
    put32(b, std::uint32_t(text.size()));
    // Header, bounds, graphics mode and the two scales, then the text record.
    const std::uint32_t offString = 8 + 28 + 40;
    // Rounded up to a multiple of 4: 5 characters take 10 bytes and fill 12, so their advances
    // start at 76 + 12 = 88.
    const std::uint32_t stringBytes = std::uint32_t((text.size() * 2 + 3) / 4 * 4);
    put32(b, offString);
    put32(b, 0); // options
    putRect(b, {0, 0, -1, -1});
    // Advances are written only when there is one for each character; otherwise their offset is 0
    // and dx is ignored.
    const bool spacing = !text.empty() && dx.size() == text.size();
    put32(b, spacing ? offString + stringBytes : 0);
    for (char16_t c : text)
        put16(b, std::uint16_t(c));
    // Must come before the advances, so that they start at the offset announced above.
    pad4(b);
    if (spacing)
        for (std::int32_t d : dx)
            puti(b, d);
    add(emr::ExtTextOutW, std::move(b));
    widen(x, y);
}

EmfRect EmfWriter::drawnBounds() const
{
    // Right below left marks an empty rectangle, which a single point at the origin, 0, 0, 0, 0,
    // is not.
    return m_hasBounds ? m_bounds : EmfRect{0, 0, -1, -1};
}

std::size_t EmfWriter::liveObjects() const
{
    // Skips slot 0, which is always taken.
    return std::size_t(std::count(m_handles.begin() + 1, m_handles.end(), true));
}

std::vector<std::uint8_t> EmfWriter::fileBytes(const EmfRect& frame, const std::string& application,
                                               const std::string& picture) const
{
    // Reference device: a 96 dpi screen of 1920 x 1080 pixels.
    constexpr std::int32_t devW = 1920, devH = 1080, mmW = 508, mmH = 286;
    // Both names end in a zero and one more closes the description: "App" and "Plan" make 3 + 1 +
    // 4 + 1 + 1 = 10 units.
    std::u16string description = utf16(application);
    description.push_back(0);
    description += utf16(picture);
    description.push_back(0);
    description.push_back(0);

    // The body is built first because the header in front of it states the total size and the
    // number of records.
    std::vector<std::uint8_t> body;
    std::uint32_t count = 2; // header and end
    for (const EmfRecord& r : m_records) {
        put32(body, r.type);
        put32(body, std::uint32_t(8 + r.params.size()));
        body.insert(body.end(), r.params.begin(), r.params.end());
        ++count;
    }
    std::vector<std::uint8_t> eof;
    put32(eof, emr::Eof);
    put32(eof, 20);
    put32(eof, 0);
    // No palette entries, their offset, then the record's size once more, so that a reader can
    // find this record from the end of the file.
    put32(eof, 16);
    put32(eof, 20);

    // The fields put into h before the description must add up to exactly this, since it is also
    // given as the description's offset.
    constexpr std::uint32_t headerFixed = 108;
    const std::uint32_t descBytes = std::uint32_t((description.size() * 2 + 3) / 4 * 4);
    const std::uint32_t headerSize = headerFixed + descBytes;
    const std::uint32_t total = headerSize + std::uint32_t(body.size() + eof.size());

    // Bounds in reference pixels, from the frame.
    auto px = [](std::int32_t hundredths, std::int32_t dev, std::int32_t mm) {
        // Hundredths of a millimetre to pixels, cut towards zero: 2540 across is 2540 * 1920 /
        // 50800 = 96.
        return std::int32_t(double(hundredths) * dev / (mm * 100.0));
    };
    std::vector<std::uint8_t> h;
    put32(h, emr::Header);
    put32(h, headerSize);
    putRect(h, {px(frame.left, devW, mmW), px(frame.top, devH, mmH), px(frame.right, devW, mmW),
                px(frame.bottom, devH, mmH)});
    putRect(h, frame);
    put32(h, 0x464D4520); // " EMF"
    put32(h, 0x00010000);
    put32(h, total);
    put32(h, count);
    put16(h, std::uint16_t(m_handleHigh));
    put16(h, 0);
    put32(h, std::uint32_t(description.size()));
    put32(h, headerFixed);
    put32(h, 0); // palette entries
    puti(h, devW);
    puti(h, devH);
    puti(h, mmW);
    puti(h, mmH);
    put32(h, 0); // pixel format
    put32(h, 0);
    put32(h, 0); // no OpenGL
    // The device size again, in micrometres.
    puti(h, mmW * 1000);
    puti(h, mmH * 1000);
    for (char16_t c : description)
        put16(h, std::uint16_t(c));
    pad4(h);

    h.insert(h.end(), body.begin(), body.end());
    h.insert(h.end(), eof.begin(), eof.end());
    return h;
}

bool EmfWriter::writeFile(const std::string& path, const EmfRect& frame, const std::string& application,
                          const std::string& picture, std::string* error) const
{
    const std::vector<std::uint8_t> bytes = fileBytes(frame, application, picture);
    QSaveFile file(QString::fromStdString(path));
    // Without a temporary file the write must fail; the fallback would overwrite the target
    // directly and could leave it half written.
    file.setDirectWriteFallback(false);
    // The steps run in this order and stop at the first failure, a short write included. The
    // target is not touched until commit renames the temporary file.
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size())
        || !file.commit()) {
        if (error)
            *error = file.errorString().toStdString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace gdi
