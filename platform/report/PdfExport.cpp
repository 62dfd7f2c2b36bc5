#include "report/PdfExport.h"

#include "report/JpegFile.h"
#include "report/PageGlyphs.h"
#include "report/TextLayout.h"
#include "files/FileReplace.h"
#include "text/Cp932.h"
#include "text/Cp932CMap.h"
#include "vb/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <zlib.h>

namespace report {

namespace {

// Appends a number as pdfNumber writes it, without a temporary.
template <typename Buffer>
void appendNumber(Buffer& out, double value)
{
    // Whole thousandths, written as digits: no locale, no exponent.
    if (!std::isfinite(value) || std::abs(value) > 1e12)
        value = 0;
    long long t = std::llround(value * 1000.0);
    char buf[32];
    char* p = buf;
    if (t < 0) {
        *p++ = '-';
        t = -t;
    }
    p = std::to_chars(p, buf + sizeof buf, t / 1000).ptr;
    if (int frac = int(t % 1000)) {
        *p++ = '.';
        *p++ = char('0' + frac / 100);
        if (frac % 100) {
            *p++ = char('0' + frac / 10 % 10);
            if (frac % 10)
                *p++ = char('0' + frac % 10);
        }
    }
    out.append(buf, std::size_t(p - buf));
}

} // namespace

QByteArray pdfNumber(double value)
{
    QByteArray s;
    appendNumber(s, value);
    return s;
}

QByteArray pdfBaseFont(const FontSpec& font)
{
    QString face = font.name;
    face.remove(QLatin1Char(' '));
    face.remove(QChar(0x3000));
    QByteArray name = QByteArray::fromStdString(text::toCp932(face.toStdString()));
    if (font.bold && font.italic)
        name += ",BoldItalic";
    else if (font.bold)
        name += ",Bold";
    else if (font.italic)
        name += ",Italic";
    return name;
}

namespace {

constexpr const char* CRLF = "\r\n";

// The file is assembled in std::string buffers: their appends grow
// geometrically, where appending to a QByteArray copied the content stream
// again and again.
using Bytes = std::string;

// The file's streams compressed one after the other by one zlib stream,
// reset for each: the bytes of a fresh stream, without setting up its
// buffers again for every page.
class Deflater
{
public:
    Deflater()
    {
        if (deflateInit(&m_z, Z_BEST_SPEED) != Z_OK)
            throw vb::Error(vb::ErrOutOfMemory, "PdfExport", "Compression failed");
    }
    ~Deflater() { deflateEnd(&m_z); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    Bytes operator()(const Bytes& data)
    {
        // Room for the worst case in a buffer kept from stream to stream;
        // the result takes only what it needs.
        m_buffer.resize(std::max<std::size_t>(m_buffer.size(), compressBound(uLong(data.size()))));
        if (deflateReset(&m_z) != Z_OK)
            throw vb::Error(vb::ErrOutOfMemory, "PdfExport", "Compression failed");
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        m_z.avail_in = uInt(data.size());
        m_z.next_out = reinterpret_cast<Bytef*>(m_buffer.data());
        m_z.avail_out = uInt(m_buffer.size());
        if (::deflate(&m_z, Z_FINISH) != Z_STREAM_END)
            throw vb::Error(vb::ErrOutOfMemory, "PdfExport", "Compression failed");
        return Bytes(m_buffer.data(), m_z.total_out);
    }

private:
    z_stream m_z{};
    Bytes m_buffer;
};

Bytes number(long long n)
{
    return std::to_string(n);
}

// Byte sink that knows its own length: object offsets come from here.
class CountingSink
{
public:
    qint64 offset() const { return qint64(m_data.size()); }
    void write(std::string_view b) { m_data.append(b); }
    void write(const char* s) { m_data.append(s); }
    void write(const QByteArray& b) { m_data.append(b.constData(), std::size_t(b.size())); }
    void reserve(std::size_t n) { m_data.reserve(n); }
    Bytes& data() { return m_data; }

private:
    Bytes m_data;
};

// The CP932 bytes of a text; most texts of a page are numbers, which are
// their own bytes.
Bytes cp932Bytes(const QString& text)
{
    Bytes bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            // The Japanese faces a viewer draws the page's fonts with lack
            // the summation sign of the code page's extension row; its Greek
            // capital sigma looks the same and every face has it.
            QString t = text;
            t.replace(QChar(0x2211), QChar(0x03A3));
            // A character the code page lacks keeps its full-width cell as a
            // blank; its outline is drawn there (see the text operation).
            if (lacksCodePage(t)) {
                QString cells;
                for (const GlyphRun& run : codePageRuns(t, FontSpec{}))
                    cells += run.outline ? QString(QChar(0x3000)) : run.text;
                t = cells;
            }
            return text::toCp932(t.toStdString());
        }
        bytes += char(c.unicode());
    }
    return bytes;
}

// The fonts and images the pages name, numbered in the order the pages
// first name them (/Fk, /imK), found before the pages are written.
class Resources
{
public:
    explicit Resources(const std::vector<Page>& pages)
    {
        for (const Page& page : pages)
            for (const DrawOp& op : page.ops) {
                if (const auto* t = std::get_if<TextOp>(&op)) {
                    // A text without bytes is not written and names nothing.
                    if (!t->text.isEmpty() && font(t->font) == 0)
                        addFont(t->font);
                } else if (const auto* i = std::get_if<ImageOp>(&op)) {
                    if (i->image.isNull())
                        continue;
                    auto it = m_imageIds.constFind(i->image.cacheKey());
                    if (it == m_imageIds.cend()) {
                        images.push_back({i->image, jpegOf(*i), {}});
                        it = m_imageIds.insert(i->image.cacheKey(), int(images.size()));
                    }
                    // The largest frame the picture is drawn in sets its resolution.
                    QSizeF& frame = images[std::size_t(*it - 1)].frame;
                    frame = frame.expandedTo(i->rect.size());
                }
            }
    }

    // The k of a font's /Fk; 0 for a font no text of the pages has.
    int font(const FontSpec& f) const
    {
        for (const FontKey& key : m_fontKeys)
            if (key.bold == f.bold && key.italic == f.italic && key.name == f.name)
                return key.k;
        return 0;
    }
    int image(const QImage& image) const { return m_imageIds.value(image.cacheKey(), 0); }

    struct PageImage
    {
        QImage image;
        std::optional<std::pair<JpegFile, QByteArray>> jpeg; // written as it stands
        QSizeF frame;                                         // twips
        int orientation() const { return jpeg ? jpeg->first.orientation : 1; }
    };

    std::vector<QByteArray> fonts; // /BaseFont names, by k - 1
    std::vector<PageImage> images; // by k - 1

private:
    // The JPEG of an image, when a viewer decodes it itself and it is the
    // picture the image shows (its proportions, turned by its orientation,
    // are the image's).
    static std::optional<std::pair<JpegFile, QByteArray>> jpegOf(const ImageOp& op)
    {
        if (op.jpeg.isEmpty())
            return std::nullopt;
        const std::optional<JpegFile> j = readJpegFile(op.jpeg);
        if (!j)
            return std::nullopt;
        const QSize shown = j->shownSize();
        const double a = double(shown.width()) * op.image.height();
        const double b = double(op.image.width()) * shown.height();
        if (std::abs(a - b) > 0.02 * std::max(a, b))
            return std::nullopt;
        return std::make_pair(*j, op.jpeg);
    }

    // The base name depends only on the face and the style; faces written
    // differently may share it.
    void addFont(const FontSpec& f)
    {
        const QByteArray base = pdfBaseFont(f);
        auto it = std::find(fonts.begin(), fonts.end(), base);
        if (it == fonts.end())
            it = fonts.insert(fonts.end(), base);
        m_fontKeys.push_back({f.name, f.bold, f.italic, int(it - fonts.begin()) + 1});
    }

    struct FontKey
    {
        QString name;
        bool bold;
        bool italic;
        int k;
    };
    std::vector<FontKey> m_fontKeys;
    QHash<qint64, int> m_imageIds;
};

// The content stream of one page, with the images it names.
class ContentBuilder
{
public:
    ContentBuilder(double pageHeight, const Resources& resources) : m_h(pageHeight), m_resources(resources) {}

    Bytes out;
    std::vector<int> pageImages; // k of each image the page uses, ascending
    std::set<std::uint16_t> codes; // character codes of the page's texts

    void operator()(const LineOp& op)
    {
        if (!op.pen.visible())
            return;
        const bool clip = beginClip(op.clip);
        stroke(op.pen);
        pt(op.from);
        out += "m ";
        pt(op.to);
        out += "l S\n";
        endClip(clip);
    }
    void operator()(const RectOp& op)
    {
        const bool fill = op.fill.isValid() && op.fill.alpha() != 0;
        const bool border = op.pen.visible();
        if (!fill && !border)
            return;
        const bool clip = beginClip(op.clip);
        if (fill)
            fillColor(op.fill);
        if (border)
            stroke(op.pen);
        if (op.ellipse) {
            ellipsePath(op.rect);
        } else {
            pt(op.rect.bottomLeft());
            num(op.rect.width() / kTwipsPerPoint);
            num(op.rect.height() / kTwipsPerPoint);
            out += "re ";
        }
        out += fill && border ? "B\n" : fill ? "f\n" : "S\n";
        endClip(clip);
    }
    void operator()(const PolygonOp& op)
    {
        const bool fill = op.closed && op.fill.isValid() && op.fill.alpha() != 0;
        const bool border = op.pen.visible();
        if ((!fill && !border) || op.points.size() < 2)
            return;
        const bool clip = beginClip(op.clip);
        if (fill)
            fillColor(op.fill);
        if (border)
            stroke(op.pen);
        pt(op.points.front());
        out += "m ";
        for (int i = 1; i < op.points.size(); ++i) {
            pt(op.points[i]);
            out += "l ";
        }
        if (op.closed)
            out += "h ";
        if (fill && op.evenOdd)
            out += border ? "B*\n" : "f*\n";
        else
            out += fill && border ? "B\n" : fill ? "f\n" : "S\n";
        endClip(clip);
    }
    void operator()(const TextOp& op)
    {
        const Bytes bytes = cp932Bytes(op.text);
        if (bytes.empty())
            return;
        text::collectCp932Codes(bytes, codes);
        // Consecutive texts mostly share their font: it is looked up once.
        if (!(m_lastFont == op.font) || m_lastFontId == 0) {
            m_lastFont = op.font;
            m_lastFontId = m_resources.font(op.font);
            m_lastFixedPitch = isFixedPitchFace(op.font.name);
        }
        const int k = m_lastFontId;
        const bool clip = beginClip(op.clip);
        fillColor(op.color);
        // A summation sign is drawn as the sigma (see cp932Bytes), a character
        // the code page lacks as its outline over a blank; searching and
        // copying still give the text as it was, through its actual text.
        const bool outlines = lacksCodePage(op.text);
        const bool actualText = outlines || op.text.contains(QChar(0x2211));
        if (actualText) {
            out += "/Span <</ActualText <FEFF";
            for (const QChar c : op.text) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%04X", unsigned(c.unicode()));
                out += hex;
            }
            out += ">>> BDC ";
        }
        out += "BT /F";
        out += number(k);
        out += ' ';
        num(op.font.size);
        out += "Tf ";
        const double a = op.angle * M_PI / 180.0;
        if (op.angle != 0.0) {
            num(std::cos(a));
            num(std::sin(a));
            num(-std::sin(a));
            num(std::cos(a));
        } else {
            out += "1 0 0 1 ";
        }
        pt(op.origin);
        out += "Tm ";
        // The fixer gives the fixed-pitch faces an encoding under which the
        // byte 32 is the half-width blank, a character that viewers drawing
        // with a substitute face show as a box. Their blanks are written as
        // moves of the same half em, so every viewer leaves them empty.
        if (outlines) {
            // The cell of a character drawn as its outline holds an unseen
            // full-width blank: the text keeps its advance, and no face shows
            // anything there under the outline.
            for (const GlyphRun& run : codePageRuns(op.text, op.font)) {
                if (run.outline) {
                    out += "3 Tr (\x81@) Tj 0 Tr ";
                } else {
                    showBytes(cp932Bytes(run.text));
                    out += ' ';
                }
            }
        } else {
            showBytes(bytes);
        }
        out += " ET\n";
        if (outlines)
            glyphOutlines(op, a);
        if (actualText)
            out += "EMC\n";
        if (op.font.underline) {
            Pen pen{op.color, op.font.size * kTwipsPerPoint / 14.0, LineStyle::Solid};
            stroke(pen);
            const double uy = op.font.size * kTwipsPerPoint * 0.1;
            const QPointF d(-std::sin(a) * uy, std::cos(a) * uy);
            pt(op.origin + d);
            out += "m ";
            pt(op.origin + d + QPointF(std::cos(a) * op.width, -std::sin(a) * op.width));
            out += "l S\n";
        }
        endClip(clip);
    }
    void operator()(const ImageOp& op)
    {
        if (op.image.isNull())
            return;
        const int k = m_resources.image(op.image);
        if (std::find(pageImages.begin(), pageImages.end(), k) == pageImages.end())
            pageImages.push_back(k);
        out += "q ";
        if (!op.clip.isEmpty()) {
            pt(op.clip.bottomLeft());
            num(op.clip.width() / kTwipsPerPoint);
            num(op.clip.height() / kTwipsPerPoint);
            out += "re W n ";
        }
        // The image's unit square onto the rectangle: the stored picture's
        // top left corner (0, 1), turned upright as its orientation asks.
        const int orientation = m_resources.images[std::size_t(k - 1)].orientation();
        const auto at = [&](double u, double v) {
            // (a, b): the stored picture's column and row, from its top left.
            const double a = u, b = 1.0 - v;
            double x = a, y = b;
            switch (orientation) {
            case 2: x = 1 - a; break;
            case 3: x = 1 - a; y = 1 - b; break;
            case 4: y = 1 - b; break;
            case 5: x = b; y = a; break;
            case 6: x = 1 - b; y = a; break;
            case 7: x = 1 - b; y = 1 - a; break;
            case 8: x = b; y = 1 - a; break;
            default: break;
            }
            return QPointF((op.rect.left() + x * op.rect.width()) / kTwipsPerPoint,
                           (m_h - op.rect.top() - y * op.rect.height()) / kTwipsPerPoint);
        };
        const QPointF o = at(0, 0), du = at(1, 0) - o, dv = at(0, 1) - o;
        num(du.x());
        num(du.y());
        num(dv.x());
        num(dv.y());
        num(o.x());
        num(o.y());
        out += "cm /im";
        out += number(k);
        out += " Do Q\n";
        resetState();
    }

private:
    void showBytes(std::string_view bytes)
    {
        if (m_lastFixedPitch && bytes.find(' ') != std::string_view::npos)
            gappedString(bytes);
        else {
            out += '(';
            escaped(bytes);
            out += ") Tj";
        }
    }
    // The characters of a text the code page lacks, filled as their glyphs'
    // outlines in the blank cells the text keeps for them.
    void glyphOutlines(const TextOp& op, double angle)
    {
        for (const GlyphRun& run : codePageRuns(op.text, op.font)) {
            if (!run.outline)
                continue;
            QTransform t;
            t.translate(op.origin.x(), op.origin.y());
            t.rotateRadians(-angle);
            t.translate(run.x, 0);
            const QPainterPath path = t.map(glyphOutline(run.text, op.font, run.width));
            if (path.isEmpty())
                continue;
            for (int i = 0; i < path.elementCount(); ++i) {
                const QPainterPath::Element e = path.elementAt(i);
                if (e.isMoveTo()) {
                    if (i)
                        out += "h ";
                    pt(e);
                    out += "m ";
                } else if (e.isLineTo()) {
                    pt(e);
                    out += "l ";
                } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                    pt(e);
                    pt(path.elementAt(i + 1));
                    pt(path.elementAt(i + 2));
                    out += "c ";
                    i += 2;
                }
            }
            out += "h f\n";
        }
    }
    void num(double v)
    {
        appendNumber(out, v);
        out += ' ';
    }
    // Clipping lives in a saved graphics state, which the drawing's colours
    // and pen end with.
    bool beginClip(const QRectF& clip)
    {
        if (clip.isEmpty())
            return false;
        out += "q ";
        pt(clip.bottomLeft());
        num(clip.width() / kTwipsPerPoint);
        num(clip.height() / kTwipsPerPoint);
        out += "re W n\n";
        return true;
    }
    void endClip(bool clip)
    {
        if (!clip)
            return;
        out += "Q\n";
        resetState();
    }
    void escaped(std::string_view bytes)
    {
        for (char c : bytes) {
            if (c == '(' || c == ')' || c == '\\')
                out += '\\';
            if (c == '\r')
                out += "\\r";
            else if (c == '\n')
                out += "\\n";
            else
                out += c;
        }
    }
    // A TJ array: the runs between blanks as strings, each run of blanks as
    // a move of half an em per blank. Byte 32 is never the second byte of a
    // CP932 character, so the runs split only between characters.
    void gappedString(std::string_view bytes)
    {
        out += '[';
        std::size_t i = 0;
        while (i < bytes.size()) {
            std::size_t j = i;
            if (bytes[i] == ' ') {
                while (j < bytes.size() && bytes[j] == ' ')
                    ++j;
                out += number(-500 * (long long)(j - i));
            } else {
                while (j < bytes.size() && bytes[j] != ' ')
                    ++j;
                out += '(';
                escaped(bytes.substr(i, j - i));
                out += ')';
            }
            i = j;
        }
        out += "] TJ";
    }
    void pt(QPointF p)
    {
        num(p.x() / kTwipsPerPoint);
        num((m_h - p.y()) / kTwipsPerPoint);
    }
    void color(const QColor& c)
    {
        num(c.redF());
        num(c.greenF());
        num(c.blueF());
    }
    void fillColor(const QColor& c)
    {
        if (m_fill == c)
            return;
        m_fill = c;
        color(c);
        out += "rg\n";
    }
    void stroke(const Pen& pen)
    {
        if (m_stroke != pen.color) {
            m_stroke = pen.color;
            color(pen.color);
            out += "RG\n";
        }
        const double w = pen.width / kTwipsPerPoint;
        if (m_width != w) {
            m_width = w;
            num(w);
            out += "w\n";
        }
        // Dash lengths follow the width, so either change renews them.
        if (m_dash != pen.style || (pen.style != LineStyle::Solid && m_dashWidth != w)) {
            m_dash = pen.style;
            m_dashWidth = w;
            out += '[';
            for (double d : pen.dashPattern()) {
                num(d * std::max(w, 0.5));
            }
            out += "] 0 d\n";
        }
    }
    void resetState()
    {
        m_fill = QColor();
        m_stroke = QColor();
        m_width = -1;
        m_dash = LineStyle(-1);
    }
    void ellipsePath(const QRectF& r)
    {
        const double k = 0.5522847498;
        const double cx = r.center().x(), cy = r.center().y();
        const double rx = r.width() / 2, ry = r.height() / 2;
        pt({cx + rx, cy});
        out += "m ";
        auto curve = [&](QPointF a, QPointF b, QPointF c) {
            pt(a);
            pt(b);
            pt(c);
            out += "c ";
        };
        curve({cx + rx, cy + ry * k}, {cx + rx * k, cy + ry}, {cx, cy + ry});
        curve({cx - rx * k, cy + ry}, {cx - rx, cy + ry * k}, {cx - rx, cy});
        curve({cx - rx, cy - ry * k}, {cx - rx * k, cy - ry}, {cx, cy - ry});
        curve({cx + rx * k, cy - ry}, {cx + rx, cy - ry * k}, {cx + rx, cy});
        out += "h ";
    }

    double m_h;
    const Resources& m_resources;
    QColor m_fill = Qt::black; // the PDF's initial colours
    QColor m_stroke = Qt::black;
    double m_width = 1.0;
    LineStyle m_dash = LineStyle::Solid;
    double m_dashWidth = 1.0;
    FontSpec m_lastFont;
    int m_lastFontId = 0;
    bool m_lastFixedPitch = false;
};

struct PreparedPage
{
    QSizeF size;
    Bytes content;
    std::vector<int> images;
};

Bytes imageBytes(const QImage& source)
{
    QImage img = source;
    if (img.hasAlphaChannel()) {
        QImage flat(img.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, img);
        p.end();
        img = flat;
    } else {
        img = img.convertToFormat(QImage::Format_RGB888);
    }
    Bytes raw;
    const int rowBytes = img.width() * 3;
    raw.reserve(std::size_t(rowBytes) * std::size_t(img.height()));
    for (int y = 0; y < img.height(); ++y)
        raw.append(reinterpret_cast<const char*>(img.constScanLine(y)), std::size_t(rowBytes));
    return raw;
}

Bytes writePdf(const std::vector<Page>& input, bool compressed)
{
    std::vector<Page> blank;
    const std::vector<Page>* pagesPtr = &input;
    if (input.empty()) {
        blank.push_back(Page{paperSizeTwips(9), {}});
        pagesPtr = &blank;
    }
    const std::vector<Page>& pages = *pagesPtr;

    // Phase 1: the fonts and images the pages name, then the page contents,
    // compressed.
    const Resources resources(pages);
    const std::vector<QByteArray>& fonts = resources.fonts;
    const std::vector<Resources::PageImage>& images = resources.images;
    std::vector<PreparedPage> prepared;
    prepared.reserve(pages.size());
    Deflater deflate;
    std::size_t lastSize = 0;
    std::set<std::uint16_t> codes;
    for (const Page& page : pages) {
        ContentBuilder b(page.size.height(), resources);
        // Pages of one report are much alike: room for as much as the last.
        b.out.reserve(lastSize);
        for (const DrawOp& op : page.ops)
            std::visit(b, op);
        lastSize = b.out.size();
        codes.merge(b.codes);
        std::sort(b.pageImages.begin(), b.pageImages.end());
        prepared.push_back({page.size, compressed ? deflate(b.out) : std::move(b.out), std::move(b.pageImages)});
    }
    std::size_t contentBytes = 0;
    for (const PreparedPage& p : prepared)
        contentBytes += p.content.size();

    // Phase 2: object numbers. Catalog and page tree first, then the
    // character map every font shares (before the fonts, so the font fixer
    // keeps its number), then each font with its descriptor, then images,
    // then each page with its contents.
    const int toUnicode = fonts.empty() ? 0 : 3;
    const int firstFont = fonts.empty() ? 3 : 4;
    const int firstImage = firstFont + 2 * int(fonts.size());
    const int firstPage = firstImage + int(images.size());
    auto pageObj = [&](size_t i) { return firstPage + 2 * int(i); };
    const int objectCount = firstPage + 2 * int(prepared.size()); // highest number + 1

    // Phase 3: the objects, in number order.
    CountingSink out;
    for (const Resources::PageImage& pic : images)
        if (pic.jpeg)
            contentBytes += std::size_t(pic.jpeg->second.size());
    out.reserve(contentBytes + 512 * prepared.size() + 4096);
    std::vector<qint64> offsets(size_t(objectCount), 0);
    auto begin = [&](int n) {
        offsets[size_t(n)] = out.offset();
        out.write(QByteArray::number(n) + " 0 obj\r\n");
    };
    auto end = [&] { out.write("endobj\r\n"); };

    out.write("%PDF-1.3\r\n%\xE2\xE3\xCF\xD3\r\n");

    begin(1);
    out.write("<<\r\n/Type /Catalog\r\n/Pages 2 0 R\r\n>>\r\n");
    end();

    begin(2);
    QByteArray kids;
    for (size_t i = 0; i < prepared.size(); ++i) {
        if (i)
            kids += ' ';
        kids += QByteArray::number(pageObj(i)) + " 0 R";
    }
    out.write("<<\r\n/Type /Pages\r\n/Count " + QByteArray::number(qsizetype(prepared.size())) + "\r\n/Kids ["
              + kids + "]\r\n>>\r\n");
    end();

    if (toUnicode) {
        // Searching and copying give the characters the texts had.
        Bytes cmap = text::cp932ToUnicodeCMap(codes);
        if (compressed)
            cmap = deflate(cmap);
        begin(toUnicode);
        out.write("<<\r\n" + QByteArray(compressed ? "/Filter /FlateDecode\r\n" : "") + "/Length "
                  + QByteArray::number(qsizetype(cmap.size())) + "\r\n>>\r\nstream\r\n");
        out.write(cmap);
        out.write("\r\nendstream\r\n");
        end();
    }

    QByteArray widths;
    for (int c = 32; c <= 255; ++c)
        widths += c == 32 ? "500" : " 500";
    for (size_t i = 0; i < fonts.size(); ++i) {
        const int n = firstFont + 2 * int(i);
        begin(n);
        out.write("<<\r\n/Type /Font\r\n/Subtype /TrueType\r\n/Name /F" + QByteArray::number(qsizetype(i + 1))
                  + "\r\n/BaseFont /" + fonts[i] + "\r\n/FirstChar 32\r\n/LastChar 255\r\n/Widths [ " + widths
                  + " ]\r\n/Encoding /WinAnsiEncoding\r\n/FontDescriptor " + QByteArray::number(n + 1)
                  + " 0 R\r\n/ToUnicode " + QByteArray::number(toUnicode) + " 0 R\r\n>>\r\n");
        end();
        begin(n + 1);
        out.write("<<\r\n/Type /FontDescriptor\r\n/FontName /" + fonts[i]
                  + "\r\n/Flags 32\r\n/FontBBox [ 0 -141 1000 859 ]\r\n/MissingWidth 500\r\n/StemV 78\r\n"
                    "/ItalicAngle 0\r\n/CapHeight 859\r\n/Ascent 859\r\n/Descent -141\r\n>>\r\n");
        end();
    }

    for (size_t i = 0; i < images.size(); ++i) {
        const Resources::PageImage& pic = images[i];
        begin(firstImage + int(i));
        if (pic.jpeg) {
            // A JPEG photo as it stands: no decoding, no second loss.
            const JpegFile& j = pic.jpeg->first;
            const QByteArray& data = pic.jpeg->second;
            out.write("<<\r\n/Type /XObject\r\n/Subtype /Image\r\n/Width " + QByteArray::number(j.size.width())
                      + "\r\n/Height " + QByteArray::number(j.size.height()) + "\r\n/ColorSpace "
                      + (j.components == 1 ? "/DeviceGray" : "/DeviceRGB")
                      + "\r\n/BitsPerComponent 8\r\n/Filter /DCTDecode\r\n/Length "
                      + QByteArray::number(data.size()) + "\r\n>>\r\nstream\r\n");
            out.write(data);
        } else {
            // Other pictures as pixels, at the resolution their largest frame prints.
            QImage img = pic.image;
            const QSize printed = printedPictureSize(img.size(), pic.frame);
            if (printed != img.size())
                img = img.scaled(printed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            Bytes data = imageBytes(img);
            if (compressed)
                data = deflate(data);
            out.write("<<\r\n/Type /XObject\r\n/Subtype /Image\r\n/Width " + QByteArray::number(img.width())
                      + "\r\n/Height " + QByteArray::number(img.height())
                      + "\r\n/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n"
                      + (compressed ? "/Filter /FlateDecode\r\n" : "") + "/Length "
                      + QByteArray::number(qsizetype(data.size())) + "\r\n>>\r\nstream\r\n");
            out.write(data);
        }
        out.write("\r\nendstream\r\n");
        end();
    }

    QByteArray fontRefs;
    for (size_t i = 0; i < fonts.size(); ++i)
        fontRefs += " /F" + QByteArray::number(qsizetype(i + 1)) + ' '
            + QByteArray::number(firstFont + 2 * int(i)) + " 0 R";
    for (size_t i = 0; i < prepared.size(); ++i) {
        const PreparedPage& p = prepared[i];
        begin(pageObj(i));
        QByteArray xobjects;
        for (int k : p.images)
            xobjects += "\r\n/im" + QByteArray::number(k) + ' ' + QByteArray::number(firstImage + k - 1) + " 0 R";
        out.write("<<\r\n/Type /Page\r\n/Parent 2 0 R\r\n/MediaBox [ 0 0 " + pdfNumber(p.size.width() / kTwipsPerPoint)
                  + ' ' + pdfNumber(p.size.height() / kTwipsPerPoint) + " ]\r\n/Resources << /Font <<" + fontRefs
                  + " >>\r\n/XObject <<" + xobjects + "\r\n>>\r\n/ProcSet [ /PDF /Text /ImageC ] >>\r\n/Contents "
                  + QByteArray::number(pageObj(i) + 1) + " 0 R\r\n>>\r\n");
        end();
        const Bytes& data = p.content;
        begin(pageObj(i) + 1);
        out.write("<<\r\n" + QByteArray(compressed ? "/Filter /FlateDecode\r\n" : "") + "/Length "
                  + QByteArray::number(qsizetype(data.size())) + "\r\n>>\r\nstream\r\n");
        out.write(data);
        out.write("\r\nendstream\r\n");
        end();
    }

    // Phase 4: cross-reference table and trailer.
    const qint64 xref = out.offset();
    QByteArray table = "xref\r\n0 " + QByteArray::number(objectCount) + "\r\n0000000000 65535 f\r\n";
    char entry[32];
    for (int n = 1; n < objectCount; ++n) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n\r\n", static_cast<long long>(offsets[size_t(n)]));
        table += entry;
    }
    out.write(table);
    out.write("trailer\r\n<<\r\n/Size " + QByteArray::number(objectCount) + "\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n"
              + QByteArray::number(xref) + "\r\n%%EOF\r\n");
    return std::move(out.data());
}

} // namespace

QByteArray PdfExport::toBytes(const std::vector<Page>& pages) const
{
    return QByteArray::fromStdString(writePdf(pages, compressed));
}

void PdfExport::Export(const std::vector<Page>& pages) const
{
    const QFileInfo info(FileName);
    if (FileName.isEmpty() || info.fileName().isEmpty())
        throw vb::Error(vb::ErrBadFileNameOrNumber, "PdfExport", "Bad file name");
    if (!info.absoluteDir().exists())
        throw vb::Error(vb::ErrPathNotFound, "PdfExport", "Path not found");
    const Bytes bytes = writePdf(pages, compressed);
    // Whole or not at all: a full disk or a folder that may not be written
    // leaves no part of the file under its name.
    if (const long error = files::writeWholeFile(FileName.toStdString(), bytes))
        throw vb::Error(error, "PdfExport", error == vb::ErrDiskFull ? "Disk full" : "Path/File access error");
}

} // namespace report
