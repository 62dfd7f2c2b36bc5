/*
 * Builds the bytes of a drawing file and reads them back into a store. The file opens with CP932
 * text items ended by CR LF, in a Header and a Paper section; its Data section holds binary
 * records up to the end of the file. The writer walks the layers, their figures and the points and
 * texts of each, and puts out one record per point or text with the layer and figure fields
 * repeated in it. The reader gathers neighbouring records of one Index in a buffer and makes the
 * store figure when the Index changes or the data ends.
 */
#include "files/QxcFile.h"

#include "files/DrawingFiles.h"
#include "vb/Error.h"

#include "files/RingWalk.h"

#include "text/Cp932.h"
#include "vb/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace cadfiles {

using cadstore::clsDataBase;
using cadstore::clsFigure;
using cadstore::PointIn;
using cadstore::StoreSet;
using cadstore::TextIn;

namespace {

constexpr std::string_view kCrLf = "\r\n";
// A record must begin with exactly these six bytes, or the reader takes the data as damaged.
constexpr char kFrameHead[] = {0x7C, 0x00, 0x00, 0x00, 0x0D, 0x0A};
// The code tells whether a record brings a point or a text. A record with another code adds
// neither to its figure, though its layer and figure fields can still be used.
constexpr short kCodePoint = 1124;
constexpr short kCodeText = 510;

// Text that stands in for the built-in version; empty means there is none. As a static inside the
// function it is made on first use, so the start-up order of other sources does not matter.
std::string& versionOverride()
{
    static std::string v;
    return v;
}

// ---- numbers of the text part ----

std::string trimmed(std::string_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return std::string(s.substr(a, b - a));
}

// Takes a text only if all of it, apart from spaces and tabs at the ends, is one finite number: "
// 12.5 " gives 12.5, while "12mm" and an empty text fail. The value in out counts only when the
// result is true.
bool parseDouble(std::string_view text, double& out)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return false;
    const char* first = t.data();
    // std::from_chars knows a minus sign but no plus sign, so a leading plus is stepped over
    // first.
    if (*first == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), out, std::chars_format::general);
    // Checking the end refuses trailing characters; isfinite refuses "inf" and "nan", which
    // from_chars accepts.
    return ec == std::errc() && end == t.data() + t.size() && std::isfinite(out);
}

// A 16-bit value: halves round to the even neighbour, as the runtime does.
bool parseShort(std::string_view text, short& out)
{
    double d;
    if (!parseDouble(text, d))
        return false;
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range is tested after
    // rounding, so 32767.4 still fits as 32767 while 32767.5 becomes 32768 and is refused.
    const double r = std::nearbyint(d);
    if (r < -32768 || r > 32767)
        return false;
    out = static_cast<short>(r);
    return true;
}

// ---- record bytes ----

template <typename T> void put(std::string& out, T v)
{
    // Values go to the file just as they lie in memory, and FrameReader::get copies them back the
    // same way, so the file's byte order is that of a little-endian machine.
    static_assert(std::endian::native == std::endian::little);
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
}

// CP932 bytes cut to at most 65535 at a whole character.
std::string fileText(const std::string& utf8)
{
    std::string b = text::toCp932(utf8);
    if (b.size() <= 0xFFFF)
        return b;
    // The text is walked from its start because a byte alone does not tell whether it begins a
    // character or ends one; a lead byte of 0x81-0x9F or 0xE0-0xFC takes the next byte with it.
    std::size_t n = 0;
    while (n < b.size()) {
        const unsigned char c = static_cast<unsigned char>(b[n]);
        const std::size_t w = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        // With 65534 bytes taken, a two-byte character would reach 65536 and is left out whole,
        // while a one-byte character still fits.
        if (n + w > 0xFFFF)
            break;
        n += w;
    }
    b.resize(n);
    return b;
}

// Writes a 16-bit byte count and then the bytes. The count is of CP932 bytes, not characters, and
// the limit kept by fileText makes the cast lossless.
void putText(std::string& out, const std::string& utf8)
{
    const std::string b = fileText(utf8);
    put<std::uint16_t>(out, static_cast<std::uint16_t>(b.size()));
    out.append(b);
}

// The fields of one record, with texts held as UTF-8. The member types set the width of each
// number in the file, so a changed type changes the file layout. The order in write, the order in
// FrameReader::read and the sum in kMinRecordBytes have to agree with one another.
struct Record
{
    short Code = -1;
    std::int32_t Layer = -1, Level = -1, Place = -1;
    std::string LayerName, LayerKey, FigureKey;
    short FID = -1;
    std::int32_t Index = -1, LineColor = -1;
    short LineType = -1;
    float LineWidth = -1.0f;
    std::int32_t ForeColor = -1, BackColor = -1;
    short Pattern = -1, Fill = -1;
    std::string FontName;
    std::int32_t FontColor = -1;
    short FontBold = -1, FontItalic = -1, FontStrikethru = -1, FontSize = -1, FontUnderLine = -1;
    std::string PointKey;
    short NID = 0;
    double X = 0, Y = 0, Z = 0;
    std::string TextKey;
    // The writer sets CID to -1 only after a figure's texts, so the point records of the first
    // figure go out with this 0 and those of later figures with -1.
    short CID = 0;
    std::string Text;

    void write(std::string& out) const
    {
        // Fields are put out one by one, not as a block of memory, so no padding between members
        // gets into the file.
        out.append(kFrameHead, sizeof kFrameHead);
        put(out, Code);
        put(out, Layer);
        put(out, Level);
        put(out, Place);
        putText(out, LayerName);
        putText(out, LayerKey);
        putText(out, FigureKey);
        put(out, FID);
        put(out, Index);
        put(out, LineColor);
        put(out, LineType);
        put(out, LineWidth);
        put(out, ForeColor);
        put(out, BackColor);
        put(out, Pattern);
        put(out, Fill);
        putText(out, FontName);
        put(out, FontColor);
        put(out, FontBold);
        put(out, FontItalic);
        put(out, FontStrikethru);
        put(out, FontSize);
        put(out, FontUnderLine);
        putText(out, PointKey);
        put(out, NID);
        put(out, X);
        put(out, Y);
        put(out, Z);
        putText(out, TextKey);
        put(out, CID);
        putText(out, Text);
        out.append(kCrLf);
    }
};

// ---- writer ----

class RecordWriter
{
public:
    // Output, stores and progress callback are held by reference and must outlive the writer.
    RecordWriter(std::string& out, const StoreSet& s, const QxcProgress& progress)
        : m_out(out), m_s(s), m_progress(progress)
    {
    }

    // Writes a ring of sibling layers and, through recursion, the layers below them. The one
    // Record m_r is shared by all levels: fields set for a layer stay in it while that layer's
    // figures are written.
    void layerRing(long start)
    {
        // Both counters start anew in each ring. Only layers that hold figures raise running: of
        // three level-2 siblings with an empty one in the middle, the outer two are written with
        // places 1 and 2.
        long running = 0, steps = 0;
        walkRing(start, m_s.layerBound(), layersOf(m_s), &cadstore::clsLayer::L_Next,
                 [&](const cadstore::clsLayer& layer) {
                     if (m_progress)
                         m_progress(++steps);
                     // Children are written before the layer's own figures. The layer fields of
                     // m_r must be set after this call, since the recursion overwrites them.
                     if (layer.L_Child > 0)
                         layerRing(layer.L_Child);
                     // A layer without figures writes no records of its own, but its children have
                     // already been written above.
                     if (layer.Fig < 1)
                         return;
                     m_r.Layer = layer.Layer;
                     m_r.Level = layer.Level;
                     // Child layers are numbered by their place among the
                     // siblings that hold figures.
                     m_r.Place = layer.Level < 2 ? layer.Place : static_cast<std::int32_t>(++running);
                     m_r.LayerKey = layer.Key.str();
                     m_r.LayerName = layer.Name;
                     walkRing(layer.Fig, m_s.figureBound(), figuresOf(m_s), &clsFigure::F_Next,
                              [&](const clsFigure& f) { figure(f); });
                 });
    }

private:
    // Fills the figure fields once and then writes a record for each point and after them one for
    // each text, so a figure with neither leaves no trace in the file.
    void figure(const clsFigure& f)
    {
        m_r.FID = f.FID;
        m_r.FigureKey = f.Key.str();
        m_r.Index = f.Index;
        m_r.Fill = f.Fill;
        m_r.LineColor = f.LineColor;
        m_r.LineType = f.LineType;
        m_r.LineWidth = f.LineWidth;
        m_r.ForeColor = f.ForeColor;
        m_r.BackColor = f.BackColor;
        m_r.Pattern = f.Pattern;
        m_r.FontColor = f.FontColor;
        m_r.FontName = f.FontName;
        m_r.FontBold = f.FontBold;
        m_r.FontItalic = f.FontItalic;
        m_r.FontStrikethru = f.FontStrikethru;
        m_r.FontSize = f.FontSize;
        m_r.FontUnderLine = f.FontUnderLine;
        walkRing(f.N_Node, m_s.pointBound(), pointsOf(m_s), &cadstore::clsNumber::N_Next,
                 [&](const cadstore::clsNumber& p) {
                     m_r.Code = kCodePoint;
                     m_r.NID = p.NID;
                     m_r.PointKey = p.Key.str();
                     m_r.X = p.x;
                     m_r.Y = p.Y;
                     m_r.Z = p.Z;
                     m_r.write(m_out);
                 });
        // Text records carry no point: without this reset they would repeat the last point of the
        // figure.
        m_r.NID = -1;
        m_r.PointKey.clear();
        m_r.X = m_r.Y = m_r.Z = 0;
        walkRing(f.C_Node, m_s.textBound(), textsOf(m_s), &cadstore::clsCharacter::C_Next,
                 [&](const cadstore::clsCharacter& c) {
                     m_r.Code = kCodeText;
                     m_r.CID = c.CID;
                     m_r.TextKey = c.Key.str();
                     m_r.Text = c.text;
                     m_r.write(m_out);
                 });
        // Clears the text fields again, because the point records of the next figure are written
        // from the same Record.
        m_r.CID = -1;
        m_r.TextKey.clear();
        m_r.Text.clear();
    }

    std::string& m_out;
    const StoreSet& m_s;
    const QxcProgress& m_progress;
    Record m_r;
};

// ---- reader ----

// Reads one framed record; false when the frame is broken or cut short.
class FrameReader
{
public:
    // The reader keeps only a view, so the bytes must stay alive and unchanged while it is in use.
    FrameReader(std::string_view d, std::size_t pos) : m_d(d), m_p(pos) {}

    bool atEnd() const { return m_p >= m_d.size(); }
    std::size_t pos() const { return m_p; }

    bool read(Record& r)
    {
        // The caller asks atEnd first. That keeps m_p below the size of the data, which the
        // unsigned subtraction here relies on.
        if (m_d.size() - m_p < sizeof kFrameHead || std::memcmp(m_d.data() + m_p, kFrameHead, sizeof kFrameHead) != 0)
            return false;
        m_p += sizeof kFrameHead;
        // The chain stops at the first field that does not fit in the remaining data, leaving r
        // partly filled, so r is of use only after a true result. Each text field has its own slot
        // number for the cache.
        const bool whole = get(r.Code) && get(r.Layer) && get(r.Level) && get(r.Place) && getText(r.LayerName, 0)
            && getText(r.LayerKey, 1) && getText(r.FigureKey, 2) && get(r.FID) && get(r.Index) && get(r.LineColor)
            && get(r.LineType) && get(r.LineWidth) && get(r.ForeColor) && get(r.BackColor) && get(r.Pattern)
            && get(r.Fill) && getText(r.FontName, 3) && get(r.FontColor) && get(r.FontBold) && get(r.FontItalic)
            && get(r.FontStrikethru) && get(r.FontSize) && get(r.FontUnderLine) && getText(r.PointKey, 4)
            && get(r.NID) && get(r.X) && get(r.Y) && get(r.Z) && getText(r.TextKey, 5) && get(r.CID)
            && getText(r.Text, 6);
        // The closing CR LF is checked at the place the field lengths lead to. It cannot be
        // searched for, as the same two bytes may occur inside a number or a length.
        if (!whole || m_d.size() - m_p < 2 || m_d.compare(m_p, 2, kCrLf) != 0)
            return false;
        m_p += 2;
        return true;
    }

private:
    template <typename T> bool get(T& v)
    {
        if (m_d.size() - m_p < sizeof(T))
            return false;
        // memcpy is used because a field can start at any byte, without the alignment its type
        // asks for.
        std::memcpy(&v, m_d.data() + m_p, sizeof(T));
        m_p += sizeof(T);
        return true;
    }
    // slot: the text field's place in the record (0..6).
    bool getText(std::string& s, int slot)
    {
        std::uint16_t n;
        if (!get(n) || m_d.size() - m_p < n)
            return false;
        const std::string_view raw = m_d.substr(m_p, n);
        m_p += n;
        // Layer and font names repeat in every record of a layer and a
        // figure: a field converts a text only when it changes.
        Cached& c = m_cache[static_cast<std::size_t>(slot)];
        // A new cache entry has both strings empty, so a first empty text already matches and
        // yields an empty string.
        if (raw == c.raw) {
            // An unchanged raw text does not mean that s is right: the caller swaps its Record
            // with the buffered one, so s may hold the text of an older figure.
            if (s.size() != c.text.size() || s != c.text)
                s = c.text;
            return true;
        }
        c.raw.assign(raw);
        // Plain ASCII bytes are the same in UTF-8, so such a text is copied without a conversion.
        if (std::all_of(raw.begin(), raw.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
            c.text.assign(raw);
        else
            c.text = text::fromCp932(raw);
        s = c.text;
        return true;
    }

    struct Cached
    {
        std::string raw, text;
    };
    std::string_view m_d;
    std::size_t m_p;
    std::array<Cached, 7> m_cache;
};

// The records of one figure, gathered until the index changes.
struct FigureBuffer
{
    // False means no record has been gathered, and complete then does nothing.
    bool used = false;
    Record head; // layer and figure fields
    std::vector<PointIn> points;
    std::vector<TextIn> texts;
    // Each new point or text record replaces its key, so the last one of the figure stands.
    std::string pointKey, textKey;

    // Empties the buffer, keeping its lists' room.
    void clear()
    {
        used = false;
        points.clear();
        texts.clear();
        pointKey.clear();
        textKey.clear();
    }
};

// The least number of points a kind must bring. It has to cover the highest index
// FigureMaker::complete uses for that kind: the drawer reads p[5] and so needs 6. Extra points of
// kinds with a fixed shape are ignored.
std::size_t pointsNeeded(short fid)
{
    switch (fid) {
    case cadstore::FidMarker:
    case cadstore::FidPolyLine:
    case cadstore::FidPolygon: return 1;
    case cadstore::FidLine: return 2;
    case cadstore::FidTriangle:
    case cadstore::FidCircle:
    case cadstore::FidEllipse: return 3;
    case cadstore::FidDrawer: return 6;
    default: return 4; // arcs, rectangles, texts, dimensions, pictures, references
    }
}

// The same lower limit for texts: complete reads texts[0] of a text or picture and texts[0] to
// texts[5] of a database reference.
std::size_t textsNeeded(short fid)
{
    switch (fid) {
    case cadstore::FidText:
    case cadstore::FidPicture: return 1;
    case cadstore::FidDataBase: return 6;
    default: return 0;
    }
}

// Lists the kinds for which complete has a case. A new kind needs an entry here as well as there,
// or its figures are passed over without being counted.
bool knownKind(short fid)
{
    switch (fid) {
    case cadstore::FidMarker: case cadstore::FidLine: case cadstore::FidPolyLine: case cadstore::FidTriangle:
    case cadstore::FidRect: case cadstore::FidPolygon: case cadstore::FidCircle: case cadstore::FidArc:
    case cadstore::FidShutArc: case cadstore::FidEllipse: case cadstore::FidEllipseArc:
    case cadstore::FidShutEllipseArc: case cadstore::FidText: case cadstore::FidDimension:
    case cadstore::FidDrawer: case cadstore::FidPicture: case cadstore::FidDataBase: return true;
    default: return false;
    }
}

std::string halfWidthSpaces(std::string s)
{
    // The three UTF-8 bytes of the wide space are replaced by one plain space. The replacement
    // never contains the searched text, so the loop comes to an end.
    static const std::string wide = "\xE3\x80\x80"; // U+3000
    for (std::size_t p; (p = s.find(wide)) != std::string::npos;)
        s.replace(p, wide.size(), " ");
    return s;
}

// The smallest framed record: every number, empty texts.
constexpr std::size_t kMinRecordBytes = sizeof kFrameHead + 2 + 3 * 4 + 3 * 2 + 2 + 4 + 4 + 2 + 4 + 4 + 4 + 2 + 2 + 2
    + 4 + 5 * 2 + 2 + 2 + 3 * 8 + 2 + 2 + 2 + 2;
// The drawing's layers: the Paper section and every writer know these.
constexpr long kQxcLayers = 16;

class FigureMaker
{
public:
    // records: how many records the data can hold. The store makes every
    // layer node up to a record's level and place, so those follow what the
    // file holds: a level or place beyond its records, or more new layer
    // nodes than its records can call for, is damage, not a layer to make.
    FigureMaker(clsDataBase& db, short mark, std::size_t records)
        : m_db(db), m_deepest(static_cast<long>(std::min<std::size_t>(records, 1 << 24)) + kQxcLayers),
          m_layersAtStart(db.LayerCtrl()->Count())
    {
        m_set.setMark(mark);
    }
    // Figures the store accepted; refused counts those it did not. Buffers that are passed over,
    // for want of points or a known kind, appear in neither.
    long figures = 0;
    long refused = 0;

    // kQxcReadOk, or the status that ends the read.
    long complete(const FigureBuffer& b)
    {
        // An empty buffer is no error, so a Data section without a single record reads as a valid
        // drawing.
        if (!b.used)
            return kQxcReadOk;
        const Record& r = b.head;
        long layer = r.Layer, level = r.Level, place = r.Place;
        // Consecutive figures of one layer find it once.
        const bool sameLayer = m_layerSet && r.Layer == m_last.Layer && r.Level == m_last.Level
            && r.Place == m_last.Place && r.LayerKey == m_last.LayerKey && r.LayerName == m_last.LayerName;
        // With room for 10 records m_deepest is 10 + 16 = 26: a level or place of 27 ends the
        // read, as do more than 52 layer nodes added since the start. This has to come before
        // gfSetLayer, which makes the nodes.
        if (layer > kQxcLayers || level > m_deepest || place > m_deepest
            || m_db.LayerCtrl()->Count() - m_layersAtStart > 2 * m_deepest)
            return kQxcReadDamaged;
        // Layer, level and place count from 1; a record with a zero or negative one makes no
        // layer, and the last layer found stays remembered.
        if (layer > 0 && level > 0 && place > 0 && !sameLayer) {
            m_db.gfSetLayer(layer, level, place, r.LayerKey, r.LayerName);
            m_last.Layer = r.Layer;
            m_last.Level = r.Level;
            m_last.Place = r.Place;
            m_last.LayerKey = r.LayerKey;
            m_last.LayerName = r.LayerName;
            m_layerSet = true;
        }
        m_db.gsSetLayerAttribute(layer, level, place);
        // Not an error: the layer call above has been made, only the figure is passed over and the
        // read goes on.
        if (b.points.empty() || !knownKind(r.FID))
            return kQxcReadOk;
        // Unlike an unknown kind, a known kind with too few points or texts ends the whole read.
        // The check also makes the fixed indexes into p and b.texts below valid.
        if (b.points.size() < pointsNeeded(r.FID) || b.texts.size() < textsNeeded(r.FID))
            return kQxcReadBadFigure;

        const StoreSet s{*m_db.LayerCtrl(), *m_db.FigureCtrl(), *m_db.NumberCtrl(), *m_db.CharacterCtrl()};
        cadstore::InsertTarget t{s.num, s.cha, s.fig, s.lay};
        t.LayerNo = layer;
        t.LevelNo = level;
        t.PlaceNo = place;
        t.line.LineColor = r.LineColor;
        t.line.LineType = r.LineType;
        // Any width below 1, such as 0.5 or the -1 a Record starts with, becomes 1.
        t.line.LineWidth = r.LineWidth < 1 ? 1.0f : r.LineWidth;
        t.line.ForeColor = r.ForeColor;
        t.line.BackColor = r.BackColor;
        t.line.Pattern = r.Pattern;
        t.font.FontColor = r.FontColor;
        // Only text figures have the wide spaces of their font name replaced; other kinds keep the
        // name as read.
        t.font.FontName = r.FID == cadstore::FidText ? halfWidthSpaces(r.FontName) : r.FontName;
        t.font.FontBold = r.FontBold;
        t.font.FontItalic = r.FontItalic;
        t.font.FontStrikethru = r.FontStrikethru;
        t.font.FontSize = r.FontSize;
        t.font.FontUnderLine = r.FontUnderLine;
        t.LayKey = r.LayerKey;
        t.LayName = r.LayerName;
        t.FigKey = r.FigureKey;
        t.NumKey = b.pointKey;
        t.ChaKey = b.textKey;

        cadstore::clsDataSet& set = m_set;
        const long root = m_db.RootLayer();
        const auto& p = b.points;
        const short fid = r.FID;
        long made = 0;
        switch (fid) {
        case cadstore::FidMarker: made = set.gfSetMarker(root, fid, p[0], t); break;
        case cadstore::FidLine: made = set.gfSetLine(root, fid, p[0], p[1], t); break;
        case cadstore::FidPolyLine:
        case cadstore::FidPolygon: {
            auto& x = m_x;
            auto& y = m_y;
            auto& z = m_z;
            auto& nid = m_nid;
            // Points are passed from index 1 on, with an unused 0 in front: two points make lists
            // of three entries while n stays 2. assign also drops the points of the previous
            // figure but keeps the memory.
            x.assign(1, 0);
            y.assign(1, 0);
            z.assign(1, 0);
            nid.assign(1, 0);
            for (const PointIn& q : p) {
                x.push_back(q.x);
                y.push_back(q.Y);
                z.push_back(q.Z);
                nid.push_back(q.NID);
            }
            const long n = static_cast<long>(p.size());
            made = fid == cadstore::FidPolyLine ? set.gfSetPolyLine(root, fid, x, y, z, nid, n, t)
                                                : set.gfSetPolygon(root, fid, x, y, z, nid, n, t);
            break;
        }
        case cadstore::FidTriangle: made = set.gfSetTriangle(root, fid, p[0], p[1], p[2], t); break;
        case cadstore::FidRect: made = set.gfSetRect(root, fid, p[0], p[1], p[2], p[3], t); break;
        case cadstore::FidCircle: made = set.gfSetCircle(root, fid, p[0], p[1], p[2], t); break;
        case cadstore::FidEllipse: made = set.gfSetEllipse(root, fid, p[0], p[1], p[2], t); break;
        // The four arc kinds take x, Y and NID of the fourth point; its Z is read from the file
        // but not passed on.
        case cadstore::FidArc: made = set.gfSetArc(root, fid, p[0], p[1], p[2], p[3].x, p[3].Y, p[3].NID, t); break;
        case cadstore::FidShutArc:
            made = set.gfSetShutArc(root, fid, p[0], p[1], p[2], p[3].x, p[3].Y, p[3].NID, t);
            break;
        case cadstore::FidEllipseArc:
            made = set.gfSetEllipseArc(root, fid, p[0], p[1], p[2], p[3].x, p[3].Y, p[3].NID, t);
            break;
        case cadstore::FidShutEllipseArc:
            made = set.gfSetShutEllipseArc(root, fid, p[0], p[1], p[2], p[3].x, p[3].Y, p[3].NID, t);
            break;
        case cadstore::FidText:
            made = set.gfSetText(root, fid, b.texts[0].CID, b.texts[0].text, p[0], p[1], p[2], p[3], t);
            break;
        case cadstore::FidDimension:
            made = set.gfSetDimension(root, fid, p[0], p[1], p[2].x, p[2].Y, p[2].Z, p[2].NID, p[3].x, p[3].Y,
                                      p[3].Z, p[3].NID, t);
            break;
        case cadstore::FidDrawer:
            made = set.gfSetDrawer(root, fid, p[0], p[1], p[2], p[3], p[4].x, p[4].Y, p[4].Z, p[4].NID, p[5].x,
                                   p[5].Y, p[5].Z, p[5].NID, t);
            break;
        case cadstore::FidPicture:
            made = set.gfSetPicture(root, fid, b.texts[0].CID, b.texts[0].text, p[0], p[1], p[2], p[3], t);
            break;
        case cadstore::FidDataBase: {
            std::array<TextIn, 6> tx;
            for (std::size_t i = 0; i < 6; ++i)
                tx[i] = b.texts[i];
            made = set.gfSetDataBaseRead(root, fid, tx, p[0], p[1], p[2], p[3], t);
            break;
        }
        default: break;
        }
        // A figure the store refuses is lost alone: the rest of the file
        // still comes in.
        if (made <= 0)
            ++refused;
        else
            ++figures;
        return kQxcReadOk;
    }

private:
    clsDataBase& m_db;
    const long m_deepest;
    const long m_layersAtStart;
    cadstore::clsDataSet m_set;
    Record m_last; // layer fields of the last layer found
    bool m_layerSet = false;
    // Point lists of polylines and polygons, reused from figure to figure.
    std::vector<double> m_x, m_y, m_z;
    std::vector<short> m_nid;
};

// ---- text part ----

class ItemReader
{
public:
    explicit ItemReader(std::string_view d) : m_d(d) {}
    bool atEnd() const { return m_p >= m_d.size(); }
    std::size_t pos() const { return m_p; }

    // Items end only at CR LF; an item the file cuts short is no item.
    bool item(std::string& out)
    {
        if (atEnd())
            return false;
        // Searching bytes before the conversion is sound, since the second byte of a CP932
        // character is never CR or LF.
        const std::size_t e = m_d.find(kCrLf, m_p);
        if (e == std::string_view::npos) {
            // Moving to the end makes atEnd true, so loops over items stop here and do not try the
            // same rest again.
            m_p = m_d.size();
            return false;
        }
        out = text::fromCp932(m_d.substr(m_p, e - m_p));
        m_p = e + 2;
        return true;
    }
    // Reads two items in a row; a code at the end of the data without a value gives false,
    // although the code has been consumed.
    bool pair(std::string& code, std::string& value) { return item(code) && item(value); }

private:
    std::string_view m_d;
    std::size_t m_p = 0;
};

// Goes through the section as pairs: "20" with a key is followed by "30" with its value, until
// "10" with "EndSec". A header without a Discriminate entry is accepted; only a different value is
// refused.
long readHeader(ItemReader& in, std::string& version)
{
    std::string code, value, code2, value2;
    while (in.pair(code, value)) {
        if (code == "10" && value == "EndSec")
            return kQxcReadOk;
        if (code != "20")
            continue;
        // A key without its "30" value ends the section early but not the read: gfParseQXC goes on
        // with the next pair of items.
        if (!in.pair(code2, value2) || code2 != "30")
            return kQxcReadOk;
        if (value == "Discriminate" && value2 != kQxcDiscriminate)
            return kQxcReadForeign;
        if (value == "Version")
            version = value2;
    }
    return kQxcReadOk;
}

// Fills only the settings the file names and sets their seen flags, so the caller can tell a
// stored value from a default; gfLoadPartsFile depends on that for the scale.
long readPaper(ItemReader& in, QxcSettings& s)
{
    std::string code, key, code2, value;
    auto shortValue = [&](short& target, bool& seen) {
        seen = true;
        return parseShort(value, target);
    };
    while (in.pair(code, key)) {
        if (code == "10" && key == "EndSec")
            return kQxcReadOk;
        if (code != "20")
            continue;
        if (!in.pair(code2, value) || code2 != "30")
            return kQxcReadOk;
        // Starts as true so that keys this chain does not name, such as PaperHeight or LayerMax,
        // are passed over without an error.
        bool ok = true;
        if (key == "PaperSize")
            ok = shortValue(s.paperType, s.paperTypeSeen);
        else if (key == "Denominator")
            ok = shortValue(s.scaleRate, s.scaleSeen);
        else if (key == "GridX")
            ok = (s.gridXSeen = true, parseDouble(value, s.gridX));
        else if (key == "GridY")
            ok = (s.gridYSeen = true, parseDouble(value, s.gridY));
        else if (key == "SnapX")
            ok = shortValue(s.snapX, s.snapXSeen);
        else if (key == "SnapY")
            ok = shortValue(s.snapY, s.snapYSeen);
        else if (key == "UnitType")
            ok = shortValue(s.unitType, s.unitSeen);
        else if (key == "Precision")
            ok = shortValue(s.precision, s.precisionSeen);
        else if (key == "LayerName" || key == "LayerMake" || key == "LayerDisp" || key == "LayerSearch") {
            // The call also cuts the number off value: "3=ABC" returns 3 and leaves "ABC" for the
            // code below.
            const long n = gfSplitLayerValue(value);
            if (n < 0)
                return kQxcReadDamaged;
            // The number lies between 0 and 16, so the array needs 17 places; place 0 takes values
            // that name no layer.
            QxcLayer& l = s.layers[static_cast<std::size_t>(n)];
            s.layerSeen[static_cast<std::size_t>(n)] = true;
            if (key == "LayerName")
                l.name = value;
            else
                ok = parseShort(value, key == "LayerMake" ? l.make : key == "LayerDisp" ? l.disp : l.search);
        }
        // One unreadable number ends the read, though settings taken before it stay changed in s.
        if (!ok)
            return kQxcReadDamaged;
    }
    return kQxcReadOk;
}

void item(std::string& out, std::string_view text)
{
    // The parameter does not hide the namespace here: a name before :: is looked up among
    // namespaces and types only.
    out.append(text::toCp932(text));
    out.append(kCrLf);
}

void keyValue(std::string& out, std::string_view key, const std::string& value)
{
    item(out, "20");
    item(out, key);
    item(out, "30");
    item(out, value);
}

// The comparison also holds for negative zero, which is thus written as "0" without a sign.
std::string number(double v) { return v == 0 ? "0" : vb::detail::shortestText(v, 15); }

} // namespace

std::string gfGetVersionText()
{
    if (!versionOverride().empty())
        return versionOverride();
    return std::to_string(KV6_QXCAD_VERSION_MAJOR) + "." + std::to_string(KV6_QXCAD_VERSION_MINOR) + "."
        + std::to_string(KV6_QXCAD_VERSION_REVISION);
}

// An empty text brings the built-in version back.
void setVersionTextForTests(const std::string& text) { versionOverride() = text; }

// Splits "n=text" at the first equals sign and leaves the text in value. "2=a=b" gives 2 and
// "a=b"; "20=a" is held to 16; "=a" gives 0 and "a"; "a" alone gives 0 and stays whole. A head
// that is no number or is negative gives -1, with value already cut.
long gfSplitLayerValue(std::string& value)
{
    const std::size_t eq = value.find('=');
    if (eq == std::string::npos) {
        return 0;
    }
    // The head is copied out before value is overwritten, as both come from the same string.
    const std::string head = value.substr(0, eq);
    value = value.substr(eq + 1);
    if (eq == 0)
        return 0;
    short n;
    if (!parseShort(head, n) || n < 0)
        return -1;
    return n > 16 ? 16 : n;
}

void gfWriteQxcRecords(std::string& out, const StoreSet& stores, long root, const QxcProgress& progress)
{
    // A root of 0 writes no records, which lets the store-based gfBuildQXC obtain the head of the
    // file alone.
    if (root < 1)
        return;
    RecordWriter(out, stores, progress).layerRing(root);
}

std::string gfBuildQXC(const QxcSettings& s, const StoreSet& stores, long root, const QxcProgress& progress)
{
    std::string out;
    out.reserve(8192);
    item(out, "10");
    item(out, "Header");
    keyValue(out, "Discriminate", kQxcDiscriminate);
    keyValue(out, "Version", gfGetVersionText());
    item(out, "10");
    item(out, "EndSec");

    item(out, "10");
    item(out, "Paper");
    keyValue(out, "PaperSize", std::to_string(s.paperType));
    keyValue(out, "PaperOrientation", "1");
    keyValue(out, "PaperHeight", std::to_string(s.paperHeight));
    keyValue(out, "PaperWidth", std::to_string(s.paperWidth));
    keyValue(out, "Numerator", "1");
    keyValue(out, "Denominator", std::to_string(s.scaleRate));
    keyValue(out, "GridX", number(s.gridX));
    keyValue(out, "GridY", number(s.gridY));
    keyValue(out, "SnapX", std::to_string(s.snapX));
    keyValue(out, "SnapY", std::to_string(s.snapY));
    keyValue(out, "UnitType", std::to_string(s.unitType));
    keyValue(out, "Precision", std::to_string(s.precision));
    keyValue(out, "LayerMax", "16");
    // Place 0 of the layer settings is not written. Each value carries its number, as in "3=1", so
    // the reader does not depend on the order of the entries.
    for (int n = 1; n <= 16; ++n) {
        const QxcLayer& l = s.layers[static_cast<std::size_t>(n)];
        const std::string head = std::to_string(n) + "=";
        keyValue(out, "LayerName", head + l.name);
        keyValue(out, "LayerMake", head + std::to_string(l.make));
        keyValue(out, "LayerDisp", head + std::to_string(l.disp));
        keyValue(out, "LayerSearch", head + std::to_string(l.search));
    }
    item(out, "10");
    item(out, "EndSec");

    item(out, "10");
    item(out, "Data");
    // The Data section gets no closing EndSec: its records run to the end of the file.
    gfWriteQxcRecords(out, stores, root, progress);
    return out;
}

std::string gfBuildQXC(const QxcSettings& settings, clsDataBase& db, const QxcProgress& progress)
{
    // The head of the file, then the records the store writes into it.
    std::string out = gfBuildQXC(settings, StoreSet{*db.LayerCtrl(), *db.FigureCtrl(), *db.NumberCtrl(),
                                                    *db.CharacterCtrl()},
                                 0, progress);
    gsGiveDrawingFiles(db);
    const OpenDrawingFile file(drawingFiles().openForSave(progress));
    // A failed save is raised as vb::Error, so the caller never receives a head without its
    // records; gfSavePartsFile turns the error into its return value.
    if (const long err = db.gfSaveData(file.number()))
        throw vb::Error(err, "gfBuildQXC", "the figure records were not written");
    // The records are fetched while file is still in scope; locals are destroyed only after the
    // returned string is built.
    return out + drawingFiles().written(file.number());
}

long gfReadQxcRecords(std::string_view data, std::size_t pos, clsDataBase& db, short mark, long* refused,
                      const QxcProgress& progress)
{
    FrameReader in(data, pos);
    // The remaining bytes divided by the smallest record size give the most records that can
    // follow; a start at or beyond the end counts as none and avoids an unsigned wrap.
    FigureMaker maker(db, mark, pos < data.size() ? (data.size() - pos) / kMinRecordBytes : 0);
    struct Tell
    {
        FigureMaker& maker;
        long* refused;
        // Runs on each way out, so the count of refused figures reaches the caller after a failed
        // read too. Being declared after maker, this object is destroyed before it and the
        // reference is still valid.
        ~Tell()
        {
            if (refused)
                *refused = maker.refused;
        }
    } tell{maker, refused};
    FigureBuffer buf;
    Record r;
    while (!in.atEnd()) {
        // Every field is read anew: the record needs no reset.
        if (!in.read(r))
            return kQxcReadDamaged;
        if (progress)
            progress(static_cast<long>(std::min<std::size_t>(in.pos(), std::numeric_limits<std::int32_t>::max())));
        // Only the Index separates figures, so neighbouring figures in the file must differ in it.
        if (buf.used && r.Index != buf.head.Index) {
            // Figures made before a failure stay in the store; a caller that wants all or nothing
            // has to read into a new one.
            if (const long st = maker.complete(buf))
                return st;
            buf.clear();
        }
        // Taken before the point is added, so the record with the first point still supplies the
        // head. For the order text, point, point the head comes from the text, then from the first
        // point, and the second point leaves it alone.
        const bool takeHead = !buf.used || buf.points.empty();
        if (r.Code == kCodePoint) {
            // Points and texts are copied out before the swap below moves the record into the
            // buffer.
            buf.points.push_back(PointIn{r.X, r.Y, r.Z, r.NID});
            buf.pointKey = r.PointKey;
        } else if (r.Code == kCodeText) {
            buf.texts.push_back(TextIn{r.Text, r.CID});
            buf.textKey = r.TextKey;
        }
        if (takeHead) {
            // The next read fills every field of r again.
            std::swap(buf.head, r);
            buf.used = true;
        }
    }
    // No change of Index follows the last figure, so it is completed here.
    return maker.complete(buf);
}

QxcReadResult gfParseQXC(std::string_view bytes, clsDataBase& db, QxcSettings& settings, short mark,
                         const QxcProgress& progress)
{
    QxcReadResult result;
    if (bytes.empty())
        return result;
    // A separate reader looks at the first two items, so the real one still starts at the
    // beginning and meets the Header pair itself.
    ItemReader first(bytes);
    std::string a, b;
    first.item(a);
    first.item(b);
    // Refused only when both differ.
    if (a != "10" && b != "Header") {
        result.status = kQxcReadNotQxc;
        return result;
    }
    ItemReader in(bytes);
    std::string code, name;
    while (in.pair(code, name)) {
        if (code != "10")
            continue;
        long st = kQxcReadOk;
        // A section with another name is passed over pair by pair until the next "10" item.
        if (name == "Header")
            st = readHeader(in, result.version);
        else if (name == "Paper")
            st = readPaper(in, settings);
        else if (name == "Data") {
            // The store reads its figures from the open file: an error that
            // reaches it is told with its own message first.
            const long before = db.FigureCount();
            gsGiveDrawingFiles(db);
            // After the pair "10" and "Data" the position is the byte behind the CR LF, where the
            // first record begins.
            const OpenDrawingFile file(drawingFiles().openForLoad(bytes, in.pos(), mark, progress));
            st = db.gfLoadData(file.number());
            result.refused = drawingFiles().refused(file.number());
            // The store may already hold figures, so only the difference is reported.
            result.figures = db.FigureCount() - before;
            // A figure the store could not be built: the reader's status.
            result.status = st == vb::ErrSubscript ? kQxcReadBadFigure : st;
            return result;
        }
        if (st != kQxcReadOk) {
            result.status = st;
            return result;
        }
    }
    // Every file the program writes has its Data item: a file that ends
    // before it was cut short.
    result.status = kQxcReadDamaged;
    return result;
}

} // namespace cadfiles
