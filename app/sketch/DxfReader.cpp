/*
 * Reads a DXF sketch by walking its lines as pairs of group code and value, once to measure and
 * once to draw. Each pass clears the tables of the walk, and groupLoop() hands every pair to
 * dispatch(), which parks values in numbered slots. The next code 0 closes a record:
 * recordBoundary() finishes the entity the slots describe and only then prepares them for the new
 * one. Layers and blocks are collected on the way, so a layer has to be read before an entity that
 * names it.
 */
#include "sketch/DxfReader.h"

#include "dxf/Colour.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace sketch {

namespace {

constexpr std::size_t kMaxLayers = 64;
constexpr std::size_t kMaxBlocks = 256;
constexpr long kInitialCapacity = 272;

// Rounds and clamps before the cast, so the result stays in range: 40000 gives 32767. In the
// default rounding mode halves go to the even number, 2.5 to 2.
std::int16_t toInt16(double v)
{
    return static_cast<std::int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

// A group code as `leadingNumber` reads it, without the general number
// parse for the usual whole number: blanks, a sign and up to four digits.
// Anything else (a fraction, an exponent, no digit) takes the general way.
std::int16_t groupCode(std::string_view line)
{
    // Four characters bound the value at 9999, which fits the 16-bit result.
    line = line.substr(0, 4);
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    const bool negative = i < line.size() && line[i] == '-';
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        ++i;
    const std::size_t digits = i;
    int value = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        value = value * 10 + (line[i++] - '0');
    // The general parse takes over at a fraction or an exponent: "1e2" has to give 100, where the
    // digit loop stopped at 1. A line without digits goes the same way and gives 0.
    if (i == digits || (i < line.size() && (line[i] == '.' || line[i] == 'e' || line[i] == 'E')))
        return toInt16(leadingNumber(line));
    return std::int16_t(negative ? -value : value);
}

} // namespace

bool DxfKeywords::has(const std::vector<std::string>& table, std::string_view value)
{
    const std::string_view v = trimmed(value);
    return std::find(table.begin(), table.end(), v) != table.end();
}

const DxfKeywords::LineType* DxfKeywords::lineType(std::string_view name) const
{
    // Other programs write "Continuous", "Dashed", ...: the case is theirs.
    const std::string_view v = trimmed(name);
    // The size test comes first because this form of std::equal takes no end for b and would read
    // past a shorter one. The unsigned char casts keep toupper defined for bytes above 127.
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
               });
    };
    for (const LineType& t : lineTypes)
        if (same(t.name, v))
            return &t;
    return nullptr;
}

DxfKeywords& dxfKeywords()
{
    static DxfKeywords k;
    return k;
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

DxfText DxfText::split(std::string bytes)
{
    DxfText text;
    // The lines stay where they are: a line costs only its place (a
    // drawing's lines average about five bytes with their ends).
    text.buffer = std::move(bytes);
    text.lines.reserve(text.buffer.size() / 4 + 1);
    const char* const p = text.buffer.data();
    const std::size_t n = text.buffer.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != '\r' && p[i] != '\n')
            continue;
        // Places are kept as offsets, not pointers, so they stay right when the buffer is moved
        // into the reader. "0\r\nLINE\n" gives (0, 1) and (3, 4).
        text.lines.emplace_back(std::uint32_t(start), std::uint32_t(i - start));
        // CR LF counts as one end; taken as two it would add an empty line and put codes and
        // values out of step.
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        text.lines.emplace_back(std::uint32_t(start), std::uint32_t(n - start));
    return text;
}

double leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    const char* begin = text.data() + i;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(begin, end, value, std::chars_format::general);
    // No number, an overflow such as 1e999, and the words inf and nan all give 0, so callers
    // receive a finite value.
    if (r.ec != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}

DxfReader::DxfReader(const Mod_DxfOutput::Target& target, DxfText text)
    : m_target(target), m_text(std::move(text.buffer))
{
    // The lines are read where they lie in the text.
    m_lines = std::move(text.lines);
    m_lineCount = long(m_lines.size());
    m_x.assign(kInitialCapacity, 0);
    m_y.assign(kInitialCapacity, 0);
    m_z.assign(kInitialCapacity, 0);
    m_bulge.assign(kInitialCapacity, 0);
}

Mod_DxfOutput::Extents DxfReader::measure()
{
    m_extents = {};
    pass(false);
    return m_extents;
}

void DxfReader::draw()
{
    pass(true);
}

void DxfReader::pass(bool drawing)
{
    m_drawing = drawing;
    m_layers.clear();
    m_blocks.clear();
    m_lastBlock = -1;
    m_section.clear();
    m_pending.clear();
    m_marker.clear();
    groupLoop(1, m_lineCount);
}

void DxfReader::groupLoop(long first, long last)
{
    for (long i = std::max(first, 1L); i <= last; i += 2) {
        // A code line without its value line ends the walk.
        if (i + 1 > m_lineCount)
            break;
        int code = -1;
        // Codes sit on odd lines. A walk started on an even line would take values for codes, so
        // its pairs get -1, which no branch of dispatch() accepts.
        if (i % 2 == 1) {
            code = groupCode(line(i));
        }
        m_code = code;
        m_valueLine = i + 1;
        m_value = line(i + 1);
        dispatch(code);
    }
}

void DxfReader::dispatch(int code)
{
    const DxfKeywords& k = dxfKeywords();
    const bool entities = m_section == "ENTITIES";
    if (code == 0) {
        recordBoundary();
    } else if (code == 1) {
        m_str[1] = m_value;
        if (m_section == "HEADER" && m_headerVariable == "$ACADVER")
            m_decoder.setVersion(m_value);
    } else if (code == 2) {
        // A section name switches the section wherever it turns up; any other value is a name,
        // such as a layer's or a block's, and waits in slot 2.
        if (DxfKeywords::has(k.sections, m_value)) {
            m_section = std::string(trimmed(m_value));
            m_pending.clear();
            m_marker.clear();
        } else {
            m_str[2] = m_value;
        }
    } else if (code == 3 || code == 4) {
        if (code == 3 && m_section == "HEADER" && m_headerVariable == "$DWGCODEPAGE")
            m_decoder.setCodePage(m_value);
        if (m_drawing)
            m_str[std::size_t(code)] = m_value;
    } else if (code == 6) {
        if (!m_drawing)
            return;
        // The layer's name (code 2) must have arrived before its 6 or 62, because slot 2 is the
        // key that finds the layer.
        if (m_section == "TABLES" && m_pending == "LAYER") {
            layerNamed(m_str[2]).lineType = std::string(m_value);
        } else if (entities && k.lineType(m_value)) {
            setLineType(m_value);
            m_entityLineType = std::string(m_value);
        }
    } else if (code == 7) {
        if (entities && m_drawing)
            m_str[2] = m_value;
    } else if (code == 8) {
        if (entities && m_drawing)
            applyLayer(m_value);
    } else if (code == 9) {
        if (m_section == "HEADER")
            m_headerVariable = std::string(trimmed(m_value));
        if (m_drawing && m_section == "HEADER" && DxfKeywords::has(k.header, m_value)) {
            m_pending = std::string(trimmed(m_value));
            m_marker.clear();
        }
    } else if ((code >= 10 && code <= 18) || (code >= 20 && code <= 28) || (code >= 30 && code <= 37)) {
        storeCoordinate(code, leadingNumber(m_value));
    } else if (code == 39) {
        m_widthCode = Mod_DxfOutput::gfOutWidthCode(leadingNumber(m_value));
    } else if (code >= 40 && code <= 48) {
        // The slot is code - 39, so 40 lands in 1 and 42 in 3. The angles and integers below
        // follow the same pattern with 49 and 69.
        m_real[std::size_t(code - 39)] = leadingNumber(m_value);
        // A polyline's bulges belong to its vertices.
        if (code == 42 && (m_pending == "LWPOLYLINE" || m_pending == "VERTEX") && m_vertexCount >= 1) {
            ensure(m_vertexCount);
            m_bulge[std::size_t(m_vertexCount)] = m_real[3];
        }
        if (code == 41)
            m_seen41 = true;
        if (code == 42)
            m_seen42 = true;
    } else if (code >= 50 && code <= 58) {
        m_angle[std::size_t(code - 49)] = leadingNumber(m_value);
    } else if (code == 62) {
        if (!m_drawing)
            return;
        int colour = toInt16(leadingNumber(m_value));
        // A dimension's lines and marks by block or by layer take the
        // dimension's colour.
        if (m_dimensionBlock && (colour == 0 || colour == 256))
            colour = m_dimensionColour;
        if (m_section == "TABLES" && m_pending == "LAYER") {
            layerNamed(m_str[2]).colour = colour;
        } else if (entities) {
            Mod_DxfOutput::gsOutColour(m_target, colour);
            // Remembered for applyLayer(), so the entity's own colour wins whether its 62 comes
            // before or after its layer.
            m_entityColour = colour;
        }
    } else if (code == 420) {
        // A true colour (0xRRGGBB) stands for the colour number before it.
        if (m_drawing && entities)
            if (const std::optional<std::int32_t> rgb = dxf::gfTrueColourOf(m_value)) {
                m_entityTrueColour = *rgb;
                Mod_DxfOutput::gsOutRgb(m_target, m_entityTrueColour);
            }
    } else if (code >= 70 && code <= 78) {
        m_int[std::size_t(code - 69)] = toInt16(leadingNumber(m_value));
    }
}

void DxfReader::recordBoundary()
{
    // The old entity is finished before the new one is looked at, because startEntity() clears the
    // slots that describe it. m_pending still names the old record here.
    bool consumed = false;
    if (m_section == "ENTITIES")
        consumed = m_inserting ? endInsertedEntity() : endEntity();
    else if (m_section == "BLOCKS")
        blockBookkeeping();
    if (consumed) {
        m_pending.clear();
        m_marker.clear();
    }

    const DxfKeywords& k = dxfKeywords();
    if (DxfKeywords::has(k.general, m_value))
        return;
    const std::string keyword(trimmed(m_value));
    if (m_section == "TABLES") {
        if (DxfKeywords::has(k.tables, keyword))
            m_pending = keyword;
    } else if (m_section == "BLOCKS") {
        if (DxfKeywords::has(k.blocks, keyword)) {
            m_pending = keyword;
        } else if (DxfKeywords::has(k.entities, keyword)) {
            m_pending = keyword;
            startEntity(keyword);
        }
    } else if (m_section == "ENTITIES") {
        if (DxfKeywords::has(k.entities, keyword)) {
            m_pending = keyword;
            startEntity(keyword);
            // VERTEX and SEQEND continue a polyline already begun, so they keep its colour and
            // line type instead of clearing them.
            if (keyword.find("SEQEND") == std::string::npos &&
                keyword.find("VERTEX") == std::string::npos) {
                m_entityColour = -1;
                m_entityTrueColour = -1;
                m_layerColour = 0;
                m_entityLineType.clear();
                // Each entity starts with its own pen: one that names no
                // colour or line type (nor a layer that does) is drawn black
                // and solid (inside a dimension in the dimension's colour),
                // not in the pen of the entity before it.
                if (m_drawing) {
                    Mod_DxfOutput::gsOutSolidStyle(m_target);
                    Mod_DxfOutput::gsOutColour(m_target, m_dimensionBlock ? m_dimensionColour : 7);
                }
            }
        }
    }
}

// Notes which lines hold each block's contents. It acts on the code 0 that follows a BLOCK or
// ENDBLK record, when the name in slot 2 has been read and startEntity() has not yet cleared it.
void DxfReader::blockBookkeeping()
{
    if (m_pending == "BLOCK") {
        if (m_blocks.size() < kMaxBlocks)
            m_blocks.emplace_back();
        m_lastBlock = long(m_blocks.size()) - 1;
        Block& b = m_blocks.back();
        b.name = m_str[2];
        b.first = b.last = m_valueLine - 1;
    } else if (m_pending == "ENDBLK" && m_lastBlock >= 0) {
        m_blocks[std::size_t(m_lastBlock)].last = m_valueLine - 1;
    }
}

// Readies the slots and the vertex count for the entity just named. Point, line and solid have a
// fixed count, while polylines count up as vertices arrive; VERTEX therefore does not reset, or
// the earlier vertices would be lost.
void DxfReader::startEntity(const std::string& keyword)
{
    if (keyword == "POLYLINE") {
        reset();
        m_marker = "POLYLINE";
    } else if (keyword == "LWPOLYLINE") {
        reset();
    } else if (keyword == "VERTEX") {
        ++m_vertexCount;
    } else if (keyword == "POINT") {
        reset();
        m_vertexCount = 1;
    } else if (keyword == "LINE") {
        reset();
        m_vertexCount = 2;
    } else if (keyword == "SOLID") {
        reset();
        m_vertexCount = 4;
        if (m_drawing)
            Mod_DxfOutput::gsOutSolidStyle(m_target);
    } else if (keyword == "ARC" || keyword == "CIRCLE" || keyword == "ELLIPSE" ||
               keyword == "TEXT" || keyword == "INSERT" || keyword == "DIMENSION") {
        reset();
        if (m_drawing)
            Mod_DxfOutput::gsOutSolidStyle(m_target);
    }
}

void DxfReader::reset()
{
    m_vertexCount = 0;
    // Clears just the part written since the last reset: with m_dirty = 3, indexes 0 to 3. This
    // works only if writes to these arrays go through ensure(), which raises m_dirty.
    const auto n = std::size_t(std::min<long>(m_dirty + 1, long(m_x.size())));
    std::fill_n(m_x.begin(), n, 0.0);
    std::fill_n(m_y.begin(), n, 0.0);
    std::fill_n(m_z.begin(), n, 0.0);
    std::fill_n(m_bulge.begin(), n, 0.0);
    m_dirty = 0;
    m_real.fill(0);
    m_angle.fill(0);
    m_int.fill(0);
    for (std::string& s : m_str)
        s.clear();
    m_seen41 = m_seen42 = false;
}

void DxfReader::ensure(long index)
{
    if (index >= long(m_x.size())) {
        // The spare room saves a resize at every vertex of a long polyline: index 272 gives 289
        // entries.
        const auto size = std::size_t(index + 16 + 1);
        m_x.resize(size, 0);
        m_y.resize(size, 0);
        m_z.resize(size, 0);
        m_bulge.resize(size, 0);
    }
    m_dirty = std::max(m_dirty, index);
}

void DxfReader::storeCoordinate(int code, double value)
{
    const int axis = code / 10; // 1 x, 2 y, 3 z
    long index = 0;
    if (m_pending == "VERTEX") {
        index = m_vertexCount;
    } else if (m_pending == "POLYLINE") {
        return;
    } else if (m_pending == "LWPOLYLINE") {
        // Group 10 opens a new vertex, and the group 20 that follows lands at the same index.
        if (axis == 1)
            ++m_vertexCount;
        index = m_vertexCount;
    } else {
        // The last digit picks the point: 10 goes to x[1], 11 to x[2] and 21 to y[2].
        index = code % 10 + 1;
    }
    if (index < 0)
        return;
    ensure(index);
    (axis == 1 ? m_x : axis == 2 ? m_y : m_z)[std::size_t(index)] = value;
}

// Finds the layer or adds it, comparing names exactly, blanks included. The reference holds until
// the next layer is added, since that may move the vector's contents.
DxfReader::Layer& DxfReader::layerNamed(const std::string& name)
{
    for (Layer& l : m_layers)
        if (l.name == name)
            return l;
    if (m_layers.size() < kMaxLayers) {
        m_layers.push_back(Layer{name, 0, {}});
        return m_layers.back();
    }
    // A 65th name takes over the last slot.
    Layer& last = m_layers.back();
    last.name = name;
    return last;
}

void DxfReader::applyLayer(std::string_view value)
{
    const std::string_view wanted = trimmed(value);
    const Layer* found = nullptr;
    for (const Layer& l : m_layers)
        if (trimmed(l.name) == wanted)
            found = &l;
    // An entity on a layer the tables do not name keeps the pen it has.
    if (!found)
        return;
    m_layerColour = found->colour;
    // Precedence runs from the true colour to the entity's number, then the dimension's colour
    // inside a dimension block, then the layer's. On a layer of colour 3, an entity that already
    // gave 62 = 1 stays 1, and one that gave none gets 3.
    if (m_entityTrueColour >= 0)
        Mod_DxfOutput::gsOutRgb(m_target, m_entityTrueColour);
    else
        Mod_DxfOutput::gsOutColour(m_target, m_entityColour >= 0  ? m_entityColour
                                             : m_dimensionBlock ? m_dimensionColour
                                                                : found->colour);
    if (!m_entityLineType.empty())
        setLineType(m_entityLineType);
    else if (dxfKeywords().lineType(found->lineType))
        setLineType(found->lineType);
}

void DxfReader::setLineType(std::string_view name)
{
    // An unknown name leaves the current line style in place.
    if (const DxfKeywords::LineType* t = dxfKeywords().lineType(name))
        Mod_DxfOutput::gsOutLineStyle(m_target, t->pictureCode, t->canvasCode);
}

} // namespace sketch
