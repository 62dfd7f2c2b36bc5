/*
 * Turns drawing calls into content stream lines, all of which pass through msPutLine. The line and
 * colour setters compare with the value last written and return early when it is the same, so the
 * cached fields have to mirror the stream. Text works differently: gsSetText picks the font, size,
 * scaling and position for its box and writes one complete text object. Checks on points and
 * ranges come before the first line of a shape or text, so bad input leaves no half-written
 * operator sequence.
 */
#include "clsPdfEmit.h"

#include "PdfNumber.h"
#include "clsPDFCreate.h"
#include "clsPDFRoot.h"
#include "text/Cp932.h"
#include "vb/Error.h"

#include <cmath>

namespace {

constexpr double kPi = 3.1415926535;

std::string num(long long v) { return std::to_string(v); }

// VB's Round to 4 places (halves to even), as the text matrix needs it.
double round4(double v) { return std::nearbyint(v * 10000.0) / 10000.0; }

// The literal-string form needs its delimiters and the escape byte escaped;
// 0x5C is also the yen sign of the code page.
std::string escapeLiteral(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() + 4);
    // Works on bytes, so a 0x5C that is the second half of a two-byte character is escaped too; a
    // PDF reader removes the extra backslash again.
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

clsPdfEmit::clsPdfEmit(clsPDFRoot& root) : clsRoot(&root) { gsInitialize(); }

// The start values are ones no ordinary setting uses, so the first call of each setter writes its
// line. A new page's content stream starts with default graphics state, so the cache has to be
// reset with it, or a repeated setting would be wrongly skipped.
void clsPdfEmit::gsInitialize()
{
    m_strokeColor = -9999;
    m_lineStyle = -9999;
    m_lineWidth = -1.0f;
    m_fillColor = -9999;
    m_fontSize = 5;
    m_fontName.clear();
}

// With no file open the page test is skipped and put raises its own error, which keeps the two
// failures apart.
void clsPdfEmit::msPutLine(const std::string& line)
{
    // Lines outside a content stream would break the file's structure.
    if (clsRoot->lngFileNo != 0 && !clsRoot->clsCreatePDF().streamOpen())
        throw vb::Error(vb::ErrInvalidCall, "clsPdfEmit", "No page is open");
    clsRoot->put(line + "\r");
}

// Widths are scaled by 0.3, so 10 is written as 3. The cache holds the unscaled value, as the
// comparison is with the caller's number.
void clsPdfEmit::gsSetLineWidth(float w)
{
    if (w == m_lineWidth)
        return;
    m_lineWidth = w;
    msPutLine(PdfNumber::single(static_cast<float>(double(w) * 0.3)) + " w");
}

void clsPdfEmit::gsSetLineStyle(std::int16_t style)
{
    if (style == m_lineStyle)
        return;
    m_lineStyle = style;
    // The numbers alternate dash and gap lengths: style 3 draws 16, skips 4, draws 2, skips 4.
    // Style 0 gives an empty array, a solid line.
    static const char* const patterns[] = {"", "5", "2", "16 4 2 4", "16 4 2 4 2 4"};
    if (style >= 0 && style <= 4)
        msPutLine(std::string("[") + patterns[style] + "] 0 d");
}

std::int32_t clsPdfEmit::systemColor(std::uint32_t value)
{
    // The platform has no system colours of its own; these are the default
    // scheme's values, as red | green << 8 | blue << 16.
    static const std::uint32_t rgb[] = {
        0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
    };
    // The low 24 bits are the index, 0 to 30; anything higher gives black. The table holds red in
    // the high byte, so the return swaps the ends: index 2, 0x99B4D1, comes back as 0xD1B499.
    const std::uint32_t index = value & 0xFFFFFF;
    const std::uint32_t c = index < sizeof rgb / sizeof rgb[0] ? rgb[index] : 0;
    return std::int32_t(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16));
}

// Values from 0x80000000 to 0x80FFFFFF are looked up as system colours first. Red is the low byte,
// so 0x0000FF gives 1 for red and 0 for green and blue.
std::string clsPdfEmit::mfGetColorString(std::int32_t color) const
{
    std::uint32_t c = std::uint32_t(color);
    if (c >= 0x80000000u && c <= 0x80FFFFFFu)
        c = std::uint32_t(systemColor(c));
    const double r = double(c & 0xFF) / 255, g = double((c >> 8) & 0xFF) / 255,
                 b = double((c >> 16) & 0xFF) / 255;
    return PdfNumber::dbl(r) + " " + PdfNumber::dbl(g) + " " + PdfNumber::dbl(b);
}

void clsPdfEmit::gsSetLineColor(std::int32_t c)
{
    if (c == m_strokeColor)
        return;
    m_strokeColor = c;
    msPutLine(mfGetColorString(c) + " RG");
}

void clsPdfEmit::gsSetPaintColor(std::int32_t c)
{
    if (c == m_fillColor)
        return;
    m_fillColor = c;
    msPutLine(mfGetColorString(c) + " rg");
}

// Fore and font colour share the fill colour with gsSetPaintColor, because PDF text is filled by
// default. Setting any of the three changes the others.
void clsPdfEmit::gsSetForeColor(std::int32_t c) { gsSetPaintColor(c); }
void clsPdfEmit::gsSetFontColor(std::int32_t c) { gsSetPaintColor(c); }
void clsPdfEmit::gsSetBackColor(std::int32_t) {}
void clsPdfEmit::gsSetPaintStyle(std::int16_t) {}

void clsPdfEmit::gsSetLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    msPutLine(num(x1) + " " + num(y1) + " m");
    msPutLine(num(x2) + " " + num(y2) + " l");
    msPutLine("S");
}

void clsPdfEmit::gsSetRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // Computed in 64 bits because the difference of two 32-bit coordinates may not fit: from
    // -2000000000 to 2000000000 is 4000000000, which throws before anything is written.
    const long long w = (long long)x2 - x1, h = (long long)y2 - y1;
    if (w < INT32_MIN || w > INT32_MAX || h < INT32_MIN || h > INT32_MAX)
        throw vb::Error(vb::ErrOverflow, "clsPdfEmit", "Overflow");
    msPutLine(num(x1) + " " + num(y1) + " " + num(w) + " " + num(h) + " re");
    msPutLine("B");
}

// Element 0 is ignored, so count 3 needs arrays of at least 4 elements. Fewer than two points draw
// nothing and raise no error.
void clsPdfEmit::path(std::int32_t count, const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y,
                      const char* close)
{
    if (count < 2)
        return;
    // Every point is checked before the first line, so a short array leaves
    // no unfinished path behind.
    if (x.size() <= std::size_t(count) || y.size() <= std::size_t(count))
        throw vb::Error(vb::ErrSubscript, "clsPdfEmit", "Subscript out of range");
    msPutLine(num(x[1]) + " " + num(y[1]) + " m");
    for (std::int32_t i = 2; i <= count; ++i)
        msPutLine(num(x[i]) + " " + num(y[i]) + " l");
    msPutLine(close);
}

void clsPdfEmit::gsSetPolyLine(std::int32_t n, const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y)
{
    path(n, x, y, "S");
}

void clsPdfEmit::gsSetPolygon(std::int32_t n, const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y)
{
    // The operator b closes the outline, fills and strokes it, so the caller need not repeat the
    // first point; S above leaves the line open.
    path(n, x, y, "b");
}

void clsPdfEmit::gsSetFontSize(std::int16_t size) { m_fontSize = size < 0 ? 1 : size; }
void clsPdfEmit::gsSetFontName(const std::string& name) { m_fontName = name; }

// The match is exact and these names contain a space, unlike those in clsPDFFont. An unknown or
// unset name gives 4.
int clsPdfEmit::mfGetFontNumber() const
{
    if (m_fontName == "Century") return 2;
    if (m_fontName == "ＭＳ ゴシック") return 3;
    if (m_fontName == "ＭＳ 明朝") return 4;
    if (m_fontName == "ＭＳ Ｐゴシック") return 5;
    if (m_fontName == "ＭＳ Ｐ明朝") return 6;
    return 4;
}

// Plain text is set in the Latin font whatever font was chosen. Bytes of multi-byte UTF-8
// characters are all above 127, so the switch cannot match inside one. Empty text counts as plain.
bool clsPdfEmit::mfIsPlainText(const std::string& t) const
{
    // The listed characters are compared as characters, the code as the code
    // page gives it: the yen sign is plain although its code is 0x5C.
    for (unsigned char c : t) {
        switch (c) {
        case '(': case ')': case '<': case '>': case '[': case ']': case '#': case '\\': case '|':
            return false;
        }
    }
    for (unsigned char c : text::toCp932(t))
        if (c >= 128)
            return false;
    return true;
}

void clsPdfEmit::gsSetText(std::int32_t lngX, std::int32_t lngY, std::int32_t lngWidth, std::int32_t lngHeight,
                           std::int16_t intArrange, std::int16_t intFontType, std::int16_t intRotate,
                           const std::string& strText)
{
    int n = mfGetFontNumber();
    if (mfIsPlainText(strText))
        n = 2;
    const double x = lngX, y = lngY, W = lngWidth;
    double H = lngHeight;
    double dx = 0, dy = 0;
    // The Latin font uses 80 percent of the height and is centred in the rest: a height of 100
    // gives dy 10 and H 80.
    if (n == 2) {
        dy = (1 - 0.8) * H / 2;
        H = std::nearbyint(0.8 * H);
    }

    // Width estimate, fitting and alignment.
    const double f = (n == 1 || n == 2) ? 0.5 : 1.0;
    // The estimate takes half the size per character for Latin and the full size for Japanese,
    // whose text is widened later. Ten Latin characters at size 80 give 400. In a width of 200,
    // type 1 squeezes them to scale 50, while type 2 drops the size to 40 and adds 20 to dy. Other
    // types let the text run over. The test on L avoids a division by zero.
    const double L = double(text::toUtf32(strText).size());
    double size = H, scale = 100;
    double w = L * size * f;
    if (w > W && L > 0) {
        if (intFontType == 1) {
            scale = W * 100 / w;
            w = W;
        } else if (intFontType == 2) {
            size = std::min(W / f / L, H);
            w = L * size * f;
            dy += (H - size) / 2;
            H = size;
        }
    }
    if (intArrange == 1) {
        dx = 0;
    } else if (intArrange == 2) {
        // Right alignment shows errors in the estimate, so the Latin width grows by 15 percent,
        // less half a character if there is a hyphen. For 10 characters, 400 becomes 460, or 437
        // with a hyphen.
        if (n == 2) {
            w = w * 1.15;
            if (strText.find('-') != std::string::npos)
                w = w - w / L / 2;
        }
        dx = W - w;
    } else {
        dx = (W - w) / 2;
    }
    dy += size * 12 / 100;

    double ax = x + dx, ay = y + dy;
    const double rad = intRotate * kPi / 180;
    // Turns the offset, not the box origin, so text rotates about (x, y). At 90 degrees an offset
    // of 10, 20 becomes -20, 10.
    if (intRotate != 0) {
        ax = x + dx * std::cos(rad) - dy * std::sin(rad);
        ay = y + dx * std::sin(rad) + dy * std::cos(rad);
    }
    const double X = std::nearbyint(ax), Y = std::nearbyint(ay);
    // The position is a 16-bit number; check it before the text object opens
    // so a failure leaves no unfinished text object.
    if (!(X >= -32768 && X <= 32767 && Y >= -32768 && Y <= 32767))
        throw vb::Error(vb::ErrOverflow, "clsPdfEmit", "Overflow");

    // Rounding removes the tiny remainder of the cosine at 90 degrees, so a is 0 and b is 1.
    const double a = round4(std::cos(rad)), b = round4(std::sin(rad));
    const std::string hex = (n == 1 || n == 2) ? std::string() : clsRoot->gfStrToCode(strText, 0);
    const std::string shown = (n == 1 || n == 2) ? "(" + escapeLiteral(text::toCp932(strText)) + ") Tj"
                                                 : "<" + hex + "> Tj";
    if (!hex.empty()) {
        std::string bytes;
        // Turns the digits back into bytes, two at a time: 826C becomes 0x82 and 0x6C. The length
        // is even because gfStrToCode writes two digits per byte in mode 0.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
        clsRoot->clsCreatePDF().cgsNoteTextCodes(bytes);
    }

    msPutLine("BT");
    msPutLine("/F" + std::to_string(n) + " " + PdfNumber::dbl(size) + " Tf");
    // Written even at 100, because horizontal scaling outlasts the text object and would otherwise
    // carry over from an earlier squeezed text.
    msPutLine(PdfNumber::dbl(scale) + " Tz");
    msPutLine(PdfNumber::single(float(a)) + " " + PdfNumber::single(float(b)) + " " + PdfNumber::single(float(-b))
              + " " + PdfNumber::single(float(a)) + " " + num((long long)X) + " " + num((long long)Y) + " Tm");
    msPutLine(shown);
    msPutLine("ET");
}
