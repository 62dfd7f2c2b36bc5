#include "report/TextLayout.h"

#include "report/PageGlyphs.h"
#include "text/Cp932.h"
#include "text/LineBreaks.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace report {

namespace {

QString stripBlanks(const QString& face)
{
    QString s = face;
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    if (s.startsWith(QLatin1Char('@')))
        s.remove(0, 1);
    return s;
}

// Units per em of the measuring font: large enough that rounding in the
// font engine does not show.
constexpr int kMeasureEm = 1000;

const QFontMetricsF& measuringMetrics(const FontSpec& font)
{
    static QHash<QString, QFontMetricsF*> cache;
    const QString key = font.name + (font.bold ? QStringLiteral("|b") : QString())
        + (font.italic ? QStringLiteral("|i") : QString());
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont f(screenFamily(font.name));
        f.setPixelSize(kMeasureEm);
        f.setBold(font.bold);
        f.setItalic(font.italic);
        f.setKerning(false);
        f.setHintingPreference(QFont::PreferNoHinting);
        it = cache.insert(key, new QFontMetricsF(f));
    }
    return **it;
}

} // namespace

QString screenFamily(const QString& face)
{
    const QString s = stripBlanks(face);
    const bool proportional = s.contains(QStringLiteral("Ｐ")) || s.contains(QStringLiteral("UI"));
    if (s.contains(QStringLiteral("明朝")))
        return proportional ? QStringLiteral("IPAPMincho") : QStringLiteral("IPAMincho");
    if (s.contains(QStringLiteral("ゴシック")) || s.contains(QStringLiteral("Gothic"))
        || s == QLatin1String("System") || s == QLatin1String("FixedSys"))
        return proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
    // Any other face ends as the proportional Mincho in the PDF (the font
    // fixer's default), so it is shown and measured as that face everywhere.
    return QStringLiteral("IPAPMincho");
}

bool isFixedPitchFace(const QString& face)
{
    // Asked for every text laid out and written, mostly of one face.
    thread_local QString lastFace;
    thread_local bool lastAnswer = false;
    if (face == lastFace && !lastFace.isNull())
        return lastAnswer;
    const QString s = stripBlanks(face);
    lastFace = face;
    lastAnswer = s == QStringLiteral("ＭＳ明朝") || s == QStringLiteral("ＭＳゴシック");
    return lastAnswer;
}

QFont screenFont(const FontSpec& font)
{
    QFont f(screenFamily(font.name));
    f.setPixelSize(std::max(1, int(std::lround(font.size * kTwipsPerPoint))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(false); // drawn as a line so all outputs agree
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

// The CP932 byte count of a text without surrogates (VB's LenB), counted on
// the text itself; -1 for a text with surrogates, which takes the UTF-8 way.
qsizetype cp932Width(QStringView text)
{
    qsizetype n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (QChar::isSurrogate(u))
            return -1;
        n += text::isHalfWidth(u) ? 1 : 2;
    }
    return n;
}

} // namespace

double textWidth(const QString& text, const FontSpec& font)
{
    const double em = font.size * kTwipsPerPoint;
    if (isFixedPitchFace(font.name)) {
        const qsizetype n = cp932Width(text);
        return double(n >= 0 ? std::size_t(n) : text::lenB(text.toStdString())) * em / 2.0;
    }
    // A character the page's code page lacks prints in a full-width cell
    // (see PageGlyphs), whatever a stand-in face would give it.
    if (lacksCodePage(text)) {
        QString cells;
        for (const char32_t cp : text.toUcs4())
            cells += drawnAsOutline(cp) ? QString(QChar(0x3000)) : QString::fromUcs4(&cp, 1);
        return measuringMetrics(font).horizontalAdvance(cells) * em / kMeasureEm;
    }
    return measuringMetrics(font).horizontalAdvance(text) * em / kMeasureEm;
}

double lineHeight(const FontSpec& font)
{
    return font.size * kTwipsPerPoint;
}

double ascent(const FontSpec& font)
{
    return font.size * kTwipsPerPoint * 0.86;
}

namespace {

// How far a left-aligned line starts inside its box's left side for a box
// margin m: its first stroke then keeps clear of the rule the box is laid
// against, as the other sides do.
double leftPadding(double margin)
{
    return margin / 2.0;
}

// The margin a box keeps at `font`: none where the margins would leave less
// than one character of the box's width (a caption stacked one character a
// line).
double marginAt(const TextBox& box, const FontSpec& font)
{
    if (box.margin <= 0 || box.wholeWidth || box.vertical || std::abs(box.angle) > 1e-9)
        return 0.0;
    const double em = font.size * kTwipsPerPoint;
    return box.rect.width() - 2 * box.margin >= em ? box.margin : 0.0;
}

// The white a text written downwards keeps under its box's top and above its
// foot (two thirds above, a third below), as a line keeps it from its box's
// sides; none for a box lower than that and a line.
double verticalMarginAt(const TextBox& box, const FontSpec& font)
{
    if (box.margin <= 0 || !box.vertical || std::abs(box.angle) > 1e-9)
        return 0.0;
    return box.rect.height() - box.margin >= lineHeight(font) ? box.margin : 0.0;
}

// The width a box's lines are wrapped and fitted to at `font`.
double roomWidth(const TextBox& box, const FontSpec& font)
{
    const double m = marginAt(box, font);
    return box.rect.width() - (box.align == Align::Left ? m + leftPadding(m) : 2 * m);
}

// The height a box's lines are fitted to at `font`: a line's ink ends just
// above its line's foot, so a third of the margin keeps the last line's
// strokes off the bottom rule.
double roomHeight(const TextBox& box, const FontSpec& font)
{
    return box.rect.height() - marginAt(box, font) / 3.0;
}

} // namespace

double lineLeft(const TextBox& box, double width)
{
    const QRectF& r = box.rect;
    const double margin = box.wholeWidth ? 0.0 : box.margin;
    if (box.align == Align::Right)
        return std::max(r.left(), r.right() - margin - width);
    if (box.align == Align::Center)
        return r.left() + (r.width() - width) / 2.0;
    return r.left() + std::clamp(r.width() - width, 0.0, leftPadding(margin));
}

namespace {

// Whether a paragraph of a fixed-pitch face fits the width as a whole: its
// characters' widths summed in the order the wrapping loop adds them, so
// the answer is the loop's own.
bool fitsFixedPitch(const QString& para, const FontSpec& font, double width)
{
    const double em = font.size * kTwipsPerPoint;
    double w = 0;
    for (const QChar c : para) {
        const char16_t u = c.unicode();
        if (QChar::isSurrogate(u))
            return false;
        w += double(text::isHalfWidth(u) ? 1 : 2) * em / 2.0;
    }
    return w <= width + 0.01;
}

} // namespace

namespace {

// Where a line that `next` does not fit on breaks: the last place before
// `next` not inside a number, a word or a pair of marks; the line's end when
// the line is all one number or word (it breaks where it fills its width).
qsizetype breakBefore(const QString& line, char32_t next)
{
    const QString both = line + QString::fromUcs4(&next, 1);
    return qsizetype(text::lineEnd({QStringView(both).utf16(), std::size_t(both.size())}, 0, std::size_t(line.size())));
}

// The code point `back` places from a line's end (1 its last), 0 where the
// line is shorter.
char32_t codePointFromEnd(const QString& line, int back)
{
    qsizetype at = line.size();
    char32_t c = 0;
    for (int k = 0; k < back; ++k) {
        if (at <= 0)
            return 0;
        const bool pair = at >= 2 && line.at(at - 1).isLowSurrogate() && line.at(at - 2).isHighSurrogate();
        c = pair ? QChar::surrogateToUcs4(line.at(at - 2), line.at(at - 1)) : line.at(at - 1).unicode();
        at -= pair ? 2 : 1;
    }
    return c;
}

bool isLatinLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x80 && c.isLetter()) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A);
}

// Whether a run broken before `text`'s character `at` still reads as its
// parts: before the number after a Latin word or its abbreviation's point
// (「No.」 over 「125+12.5」), or before the plus that joins a station's
// distance to its number (「No.125」 over 「+12.5」). Nowhere else: 「No」
// over 「.1」 reads as nothing, 「12-」 over 「3」 as two numbers.
bool readsAsItsParts(const QString& text, qsizetype at)
{
    // Asked inside the text only: `at` has a character before it.
    const QChar c = text.at(at);
    const QChar before = text.at(at - 1);
    if (c == QLatin1Char('+') || c == QChar(0xFF0B))
        return before.isDigit();
    if (!c.isDigit())
        return false;
    if (isLatinLetter(before))
        return true;
    return (before == QLatin1Char('.') || before == QChar(0xFF0E)) && at >= 2 && isLatinLetter(text.at(at - 2));
}

// Where a line that is all one run, too long for any line, is best broken:
// the last place inside it where both parts read as themselves; 0 where it
// has no such place.
qsizetype softBreak(const QString& line)
{
    for (qsizetype at = line.size() - 1; at > 0; --at)
        if (readsAsItsParts(line, at))
            return at;
    return 0;
}

// Whether a line that is all one run, overflowing at `para`'s character
// `next`, is a number's run (a number, a station, a size): a digit in it or
// in the two characters it goes on with (「No」 before 「.1」).
bool runHoldsDigit(const QString& line, const QString& para, qsizetype next)
{
    const QString around = line + para.mid(next, 2);
    return std::any_of(around.begin(), around.end(), [](QChar c) { return c.isDigit(); });
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

// The start of an item's number (「2.」, 「(3)」's 「3)」) that ends `line` at
// its end, where the line holds more before it; -1 where it ends otherwise.
// A list's number goes to the next line with its item, never ends a line
// of the item before it.
qsizetype listNumberStart(const QString& line)
{
    static const QString marks = QStringLiteral(".．)）");
    qsizetype at = line.size();
    if (at < 2 || !marks.contains(line.at(at - 1)))
        return -1;
    --at;
    while (at > 0 && line.at(at - 1).isDigit())
        --at;
    if (at == line.size() - 1 || at == 0)
        return -1; // no digits, or the number starts the line
    const QChar before = line.at(at - 1);
    // 「A.1.」 or 「12.5.」 is a number of its own, not an item's.
    return before.isLetterOrNumber() || before == QLatin1Char('.') ? -1 : at;
}

// The start of an item's number that a line ending at a blank (its own
// or `next`) would end with; -1 where it ends otherwise.
qsizetype listNumberBeforeBlank(const QString& line, const QString& next)
{
    qsizetype end = line.size();
    while (end > 0 && isBlank(line.at(end - 1)))
        --end;
    if (end == line.size() && !isBlank(next.at(0)))
        return -1;
    return listNumberStart(line.left(end));
}

// The longest name, in characters, that goes to the next line whole.
constexpr int kLongestName = 12;

// Whether a blank-separated word is a short name (a person, an office, a
// firm: 「𠮷川髙広」, 「道路課」) rather than a stretch of a sentence: no
// hiragana, no punctuation or bracket, at most kLongestName characters. A
// sentence that holds a half-width blank fills its lines by the line rule
// (「…実施した。2. 德永川の…」 is not moved whole).
bool isName(const QString& word)
{
    static const QString marks = QStringLiteral("、。，．,（）「」『』【】〔〕［］()[]！？!?：；");
    int n = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t u = word.at(i).unicode();
        if ((u >= 0x3041 && u <= 0x309F) || marks.contains(word.at(i)))
            return false;
        if (!QChar::isLowSurrogate(u))
            ++n;
    }
    return n <= kLongestName;
}

// Asked at every character a break looks at: plain comparisons, no string
// searched.
bool isOneOf(QChar c, std::u16string_view set)
{
    return set.find(c.unicode()) != std::u16string_view::npos;
}

bool isOpening(QChar c)
{
    return isOneOf(c, u"（「『【〔［(");
}

bool isClosing(QChar c)
{
    return isOneOf(c, u"）」』】〕］)");
}

// Whether a character ends a stretch of a word that could be a name: a kana
// of a sentence (hiragana) or a mark.
bool endsName(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3041 && u <= 0x309F) || isOpening(c) || isClosing(c) || isOneOf(c, u"、。，．,！？!?：；");
}

// The code points of a stretch of text.
qsizetype codePoints(QStringView s)
{
    qsizetype n = 0;
    for (const QChar c : s)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

// The stretch [from, to) of `para` that goes to the next line whole when a
// line would break at `at` inside it, or {at, at} where none does. Within
// the blank-separated word the break falls in: the word itself where it
// is a short name (「𠮷川髙広」); a short bracketed group (「（その２）」,
// 「（段階確認）」); the name that starts the word before such a group
// (「德永川側」 of 「德永川側（段階確認）」); the name that ends the word before
// a blank, after its kana (「髙橋」 of 「…を髙橋 﨑子」).
std::pair<qsizetype, qsizetype> unitAround(const QString& para, qsizetype at, qsizetype floor)
{
    // No stretch that moves is longer than a name, so the word is looked at
    // only as far as one reaches from the break (in UTF-16 units, a
    // character being at most two), and not before `floor` (a stretch from
    // there does not move): a long run of text, broken at every line, is
    // not read whole at each break.
    constexpr qsizetype reach = 2 * kLongestName + 2;
    qsizetype from = at, to = at;
    while (from > floor && !isBlank(para.at(from - 1)) && at - from < reach)
        --from;
    while (to < para.size() && !isBlank(para.at(to)) && to - at < reach)
        ++to;
    const bool wordStarts = from == 0 || isBlank(para.at(from - 1));
    const bool wordEnds = to == para.size() || isBlank(para.at(to));
    if (wordStarts && wordEnds && isName(para.mid(from, to - from)))
        return {from, to};
    // A bracketed group closed inside the word.
    for (qsizetype open = at - 1; open >= from; --open) {
        if (isClosing(para.at(open)))
            break; // the group closed before the break
        if (!isOpening(para.at(open)))
            continue;
        qsizetype close = at;
        while (close < to && !isClosing(para.at(close)))
            ++close;
        if (close < to && codePoints(QStringView(para).mid(open, close + 1 - open)) <= kLongestName)
            return {open, close + 1};
        break;
    }
    // The name that starts the word, before a bracket.
    qsizetype end = from;
    while (wordStarts && end < to && !endsName(para.at(end)))
        ++end;
    if (end > at && end < to && isOpening(para.at(end)) && codePoints(QStringView(para).mid(from, end - from)) <= kLongestName)
        return {from, end};
    // The name that ends the word before a blank.
    qsizetype start = to;
    while (start > from && !endsName(para.at(start - 1)))
        --start;
    if (start < at && start > from && wordEnds && to < para.size() && codePoints(QStringView(para).mid(start, to - start)) >= 2
        && codePoints(QStringView(para).mid(start, to - start)) <= kLongestName)
        return {start, to};
    return {at, at};
}

// Where a line that overflows at `para`'s character `next`, and would break
// at `at`, ends so as to keep a short name or bracketed group whole
// (unitAround): before it (and before the blanks that end the word before
// it), when it fits a line of its own and the line holds more before it; 0
// where the break falls outside such a stretch or none fits (it breaks as
// any run does).
qsizetype wordBreak(const QString& line, qsizetype at, const QString& para, qsizetype next,
                    const FontSpec& font, double width)
{
    const qsizetype lineStart = next - line.size();
    if (isBlank(para.at(next)))
        return 0; // the line ends at the end of a word
    const qsizetype breakAt = lineStart + std::min(at > 0 ? at : line.size(), line.size());
    if (breakAt - lineStart < 2)
        return 0; // nothing would stay on the line before a stretch moved
    const auto [from, to] = unitAround(para, breakAt, lineStart);
    if (from >= breakAt || from <= lineStart)
        return 0;
    if (textWidth(para.mid(from, to - from), font) > width + 0.01)
        return 0;
    qsizetype start = from; // the blanks before the stretch start here
    while (start > lineStart && isBlank(para.at(start - 1)))
        --start;
    if (start == lineStart)
        return 0; // blanks that indent the line
    return start - lineStart;
}


} // namespace

namespace {

// The white between two columns of a text written downwards: a quarter of
// a character, so that the columns read down, not across as rows.
double columnGap(const FontSpec& font)
{
    return font.size * kTwipsPerPoint / 4.0;
}

// How many columns a box written downwards holds side by side at `font`.
int columnsHeld(const FontSpec& font, const TextBox& box)
{
    if (!box.wordWrap)
        return 1;
    const double em = font.size * kTwipsPerPoint;
    const double gap = columnGap(font);
    return std::max(1, int((box.rect.width() + gap + 0.5) / (em + gap)));
}

// The columns of a text written downwards, `perColumn` characters at most
// each (line breaks left out), ended by the rule lines end by: a column
// never ends inside a number with its counter (「第3工区」), before a
// closing mark or after an opening one.
QStringList verticalColumns(const QString& text, int perColumn)
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    QStringList columns;
    const std::u16string_view units(reinterpret_cast<const char16_t*>(t.utf16()), std::size_t(t.size()));
    qsizetype start = 0;
    while (start < t.size()) {
        qsizetype end = start;
        for (int n = 0; end < t.size() && n < std::max(1, perColumn); ++n)
            end += t.at(end).isHighSurrogate() && end + 1 < t.size() ? 2 : 1;
        if (end < t.size())
            if (const qsizetype at = qsizetype(text::lineEnd(units, std::size_t(start), std::size_t(end))); at > start)
                end = at;
        // A column that is all one run (a station) ends where both parts
        // read: 「No.」 over 「20-1」, not 「No.20-」 over 「1」.
        if (end < t.size() && !t.at(end).isLowSurrogate()
            && text::keptTogether(codePointFromEnd(t.left(end), 2), codePointFromEnd(t.left(end), 1), t.at(end).unicode()))
            if (const qsizetype soft = softBreak(t.mid(start, end - start + 1)); soft > 0)
                end = start + soft;
        columns << t.mid(start, end - start);
        start = end;
    }
    return columns;
}

// The characters of a column, one a line.
QStringList columnCharacters(const QString& column)
{
    QStringList chars;
    for (int i = 0; i < column.size(); ++i) {
        const int len = (column.at(i).isHighSurrogate() && i + 1 < column.size()) ? 2 : 1;
        chars << column.mid(i, len);
        i += len - 1;
    }
    return chars;
}

} // namespace

namespace {

// What breaking a text into lines had to do.
struct BreakNotes
{
    bool inRun = false;      // break inside a number or a word no line held whole
    bool unreadable = false; // ... where a part no longer reads as itself (「No」 over 「.1」)
    bool lone = false;       // a paragraph of two lines ended with one character
};

// A paragraph of two lines whose second holds one character (「𠮷田1号」
// over 「桝」) breaks at the place the line rule allows before, where the
// second line then fits: 「𠮷田」 over 「1号桝」. Told in `notes` either way,
// so that a smaller size that sets it fuller is taken first.
void balanceLoneEnd(QStringList& lines, const FontSpec& font, double width, BreakNotes* notes)
{
    QString& prev = lines[lines.size() - 2];
    QString& last = lines.last();
    if (!(last.size() == 1 || (last.size() == 2 && last.at(0).isHighSurrogate())) || isBlank(last.at(0)))
        return;
    if (notes)
        notes->lone = true;
    const QString joined = prev + last;
    const std::u16string_view units(reinterpret_cast<const char16_t*>(joined.utf16()), std::size_t(joined.size()));
    const qsizetype at = qsizetype(text::lineEnd(units, 0, std::size_t(prev.size() - 1)));
    if (at <= 0 || at >= prev.size() || joined.at(at).isLowSurrogate())
        return;
    // lineEnd gives the line's end itself where it is all one run.
    if (text::keptTogether(codePointFromEnd(joined.left(at), 2), codePointFromEnd(joined.left(at), 1),
                           joined.at(at).unicode()))
        return;
    const QString tail = joined.mid(at);
    if (textWidth(tail, font) > width + 0.01)
        return;
    prev = joined.left(at);
    last = tail;
}

// wrapText, telling in `notes` whether a line had to break inside a number
// or a word that no line held whole.
QStringList wrapLines(const QString& text, const FontSpec& font, double width, bool wordWrap,
                      BreakNotes* notes)
{
    QStringList paragraphs;
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        QString t = text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs = t.split(QLatin1Char('\n'));
    } else {
        paragraphs << text;
    }
    if (!wordWrap || width <= 0)
        return paragraphs;

    const bool fixedPitch = isFixedPitchFace(font.name);
    QStringList lines;
    for (const QString& para : paragraphs) {
        const qsizetype first = lines.size();
        if (fixedPitch && fitsFixedPitch(para, font, width)) {
            lines << para;
            continue;
        }
        QString line;
        double lineW = 0;
        bool atBreak = false; // blanks at a break hang past the line's end
        for (int i = 0; i < para.size(); ++i) {
            // Keep surrogate pairs together.
            int len = (para.at(i).isHighSurrogate() && i + 1 < para.size()) ? 2 : 1;
            const QString ch = para.mid(i, len);
            const char32_t code = len == 2 ? QChar::surrogateToUcs4(ch.at(0), ch.at(1)) : ch.at(0).unicode();
            const bool blank = ch == QString(QChar(0x3000));
            if (atBreak && blank)
                continue; // the rest of the blanks at a break hang too
            atBreak = false;
            const double w = textWidth(ch, font);
            if (!line.isEmpty() && lineW + w > width + 0.01) {
                // A number with its sign, separators, decimals and unit (and
                // a Latin word) goes to the next line whole, as does a
                // closing mark with the character before it.
                qsizetype at = breakBefore(line, code);
                // A name among blank-separated words goes to the next line
                // whole where a line holds it: 「…道路課」/「𠮷川髙広」, not
                // 「…道路課　𠮷」/「川髙広」.
                if (const qsizetype words = wordBreak(line, at, para, i, font, width); words > 0) {
                    const qsizetype item = listNumberStart(line.left(words));
                    lines << line.left(item > 0 ? item : words);
                    qsizetype next = item > 0 ? item : words;
                    while (item <= 0 && next < line.size() && isBlank(line.at(next)))
                        ++next;
                    line = line.mid(next);
                    lineW = textWidth(line, font);
                } else if (at > 0 && at < line.size()) {
                    lines << line.left(at);
                    line = line.mid(at);
                    lineW = textWidth(line, font);
                } else if (text::keptTogether(codePointFromEnd(line, 2), codePointFromEnd(line, 1), code)) {
                    // A run no line holds whole: it breaks where both parts
                    // read, at the line's end first.
                    const qsizetype soft =
                        readsAsItsParts(line + para.mid(i, len + 1), line.size()) ? line.size() : softBreak(line);
                    if (notes) {
                        notes->inRun = true;
                        notes->unreadable |= soft == 0;
                    }
                    // A number (a station, an amount) is never broken where
                    // its parts read as other numbers: its line runs on past
                    // the width, so that no size holds it and a cut is told.
                    if (soft == 0 && runHoldsDigit(line, para, i)) {
                        line += ch;
                        lineW += w;
                        i += len - 1;
                        continue;
                    }
                    lines << line.left(soft > 0 ? soft : line.size());
                    line = line.mid(soft > 0 ? soft : line.size());
                    lineW = textWidth(line, font);
                } else if (const qsizetype item = listNumberBeforeBlank(line, ch); item > 0) {
                    // The line ends at the blank after an item's number:
                    // the number starts the next line with its item.
                    lines << line.left(item);
                    line = line.mid(item);
                    lineW = textWidth(line, font);
                    line += ch;
                    lineW += w;
                    i += len - 1;
                    continue;
                } else {
                    lines << line;
                    line.clear();
                    lineW = 0;
                }
                // Full-width blanks that spread a caption over a line hang
                // past its end; in a box one character wide they keep
                // their own lines, which space a caption written downwards.
                if (ch == QLatin1String(" ") && line.isEmpty()) {
                    i += len - 1;
                    continue; // a blank at a break is dropped
                }
                if (blank && line.isEmpty() && lines.last().size() > 1) {
                    atBreak = true;
                    continue;
                }
            }
            line += ch;
            lineW += w;
            i += len - 1;
        }
        lines << line;
        if (lines.size() - first == 2)
            balanceLoneEnd(lines, font, width, notes);
    }
    return lines;
}

} // namespace

QStringList wrapText(const QString& text, const FontSpec& font, double width, bool wordWrap)
{
    return wrapLines(text, font, width, wordWrap, nullptr);
}

namespace {

// How a character stands in a column of vertical writing: brackets, dashes,
// the wave dash and the long-vowel mark turned a quarter clockwise (their
// vertical forms), the comma and full stop at the cell's upper right, small
// kana a little up and right, as vertical type sets them; other characters
// upright in their cell.
struct VerticalForm
{
    bool turned = false;
    QPointF shift; // in ems
};

VerticalForm verticalForm(const QString& ch)
{
    static const QString turned = QStringLiteral("（）「」『』【】〔〕［］｛｝〈〉《》ー－―─～〜…‥＝→←");
    static const QString corner = QStringLiteral("、。，．");
    static const QString small = QStringLiteral("ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ");
    VerticalForm f;
    if (ch.size() != 1)
        return f;
    if (turned.contains(ch))
        f.turned = true;
    else if (corner.contains(ch))
        f.shift = QPointF(0.55, -0.55);
    else if (small.contains(ch))
        f.shift = QPointF(0.1, -0.12);
    return f;
}

} // namespace

void layoutText(std::vector<DrawOp>& ops, const QString& text, const FontSpec& font,
                const QColor& color, const TextBox& box)
{
    if (text.isEmpty() || box.rect.width() <= 0 || box.rect.height() <= 0)
        return;

    const double lh = lineHeight(font);
    QStringList lines;
    // Where each character of a text written downwards stands: its column
    // and its place down the column.
    std::vector<std::pair<int, int>> cells;
    int columns = 1;
    int perColumn = 0;
    if (box.vertical) {
        const int held = box.wordWrap
            ? std::max(1, int((box.rect.height() - verticalMarginAt(box, font) + 0.5) / lh))
            : std::numeric_limits<int>::max();
        const QStringList cols = verticalColumns(text, held);
        columns = std::max<int>(1, int(cols.size()));
        for (int c = 0; c < cols.size(); ++c) {
            const QStringList chars = columnCharacters(cols.at(c));
            for (int k = 0; k < chars.size(); ++k) {
                lines << chars.at(k);
                cells.emplace_back(c, k);
                perColumn = std::max(perColumn, k + 1);
            }
        }
    } else {
        lines = wrapText(text, font, roomWidth(box, font), box.wordWrap);
    }

    const double asc = ascent(font);
    const bool rotated = std::abs(box.angle) > 1e-9;
    // Rotation turns the box about its top left corner, as the layouts expect.
    QTransform rot;
    if (rotated) {
        rot.translate(box.rect.left(), box.rect.top());
        rot.rotate(-box.angle);
        rot.translate(-box.rect.left(), -box.rect.top());
    }

    // Vertical writing that wraps fills columns of one em from right to
    // left, a quarter of an em apart, the block of columns placed in the box by the
    // alignment; a single column keeps each character aligned on its own.
    if (!box.vertical)
        perColumn = int(lines.size());
    const double em = font.size * kTwipsPerPoint;
    const double pitch = em + columnGap(font);
    const double blockWidth = columns * em + (columns - 1) * columnGap(font);
    double blockLeft = box.rect.left();
    if (box.align == Align::Right)
        blockLeft = box.rect.right() - blockWidth;
    else if (box.align == Align::Center)
        blockLeft = box.rect.left() + (box.rect.width() - blockWidth) / 2.0;

    bool overflow = std::min<double>(lines.size(), perColumn) * lh > box.rect.height() + 0.5
        || (columns > 1 && blockWidth > box.rect.width() + 0.5);
    // The lines go straight into ops; the clip is set on them at the end.
    const std::size_t first = ops.size();
    // The tops of the ideographs reach their line's top: a box laid under a
    // rule keeps its first line a little below it, as far as the box's room
    // spares (at most two thirds of its margin, half what the lines leave).
    double topPadding = 0;
    const double slack = box.rect.height() - std::min<double>(lines.size(), perColumn) * lh;
    if (box.margin > 0 && !box.vertical && !rotated)
        topPadding = std::clamp(slack / 2.0, 0.0, box.margin * 2.0 / 3.0);
    else if (box.vertical)
        topPadding = std::clamp(slack * 2.0 / 3.0, 0.0, verticalMarginAt(box, font) * 2.0 / 3.0);
    if (!box.vertical && !rotated) {
        if (box.valign == VAlign::Middle)
            topPadding = std::max(0.0, slack / 2.0);
        else if (box.valign == VAlign::Bottom)
            topPadding = std::max(topPadding, slack - box.margin / 3.0);
    }
    const double top = box.rect.top() + topPadding;
    double y = top;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const double w = textWidth(line, font);
        if (w > box.rect.width() + 0.5)
            overflow = true;
        double x = box.rect.left();
        if (columns > 1) {
            const auto [column, down] = cells[std::size_t(i)];
            y = top + down * lh;
            x = blockLeft + (columns - 1 - column) * pitch + (em - w) / 2.0;
        } else {
            x = lineLeft(box, w);
        }
        if (!line.isEmpty()) {
            TextOp op;
            QPointF origin(x, y + asc);
            op.angle = box.angle;
            if (box.vertical && !rotated) {
                // The cell is the character's em square: turned, its
                // baseline runs down the cell's left side, the descent
                // inside it.
                const VerticalForm form = verticalForm(line);
                if (form.turned) {
                    origin = QPointF(x + (w - em) / 2 + (em - asc), y);
                    op.angle = -90.0;
                } else {
                    origin += form.shift * em;
                }
            }
            op.origin = rotated ? rot.map(origin) : origin;
            op.text = line;
            op.font = font;
            op.color = color;
            op.width = w;
            ops.emplace_back(std::move(op));
        }
        y += lh;
    }
    if (overflow && !rotated)
        for (std::size_t i = first; i < ops.size(); ++i)
            std::get<TextOp>(ops[i]).clip = box.rect;
}

namespace {

// The lines a box holds at a font: one at least, as a low box still shows
// its single line.
int linesHeld(const FontSpec& font, double height)
{
    return std::max(1, int((height + 0.5) / lineHeight(font)));
}

bool linesFit(const QStringList& lines, const FontSpec& font, const QRectF& box)
{
    if (lines.size() > linesHeld(font, box.height()))
        return false;
    for (const QString& line : lines)
        if (textWidth(line, font) > box.width() + 0.5)
            return false;
    return true;
}

} // namespace

namespace {

// The characters of a text written downwards, one a line, line breaks left out.
QStringList verticalCharacters(const QString& text)
{
    QStringList chars;
    for (int i = 0; i < text.size(); ++i) {
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        if (ch != QLatin1String("\r") && ch != QLatin1String("\n"))
            chars << ch;
        i += len - 1;
    }
    return chars;
}

// The columns a box written downwards sets a text in at a font: a column
// of one em a line, broken by the rule lines break by; without wrapping one
// column.
QStringList columnsAt(const QString& text, const FontSpec& font, const TextBox& box)
{
    const int perColumn = box.wordWrap ? linesHeld(font, box.rect.height() - verticalMarginAt(box, font))
                                       : std::numeric_limits<int>::max();
    return verticalColumns(text, perColumn);
}

// How much a text's lines are held to, from the most to the least: each
// number and word on one line and no second line of a single character
// (「…区画整理」 over 「工」), then each number and word on one line, then
// numbers and words broken only where each part reads as itself (「No.」
// over 「125」 over 「+12.5」), then anyhow (a word; a number never, see
// wrapLines).
enum class Kept { Shapely, WholeRuns, Readable, Anyhow };

// What a size broke that a stricter Kept refuses.
struct Refused
{
    bool lone = false, inRun = false, unreadable = false;
};

// Whether `box` holds `text` at `font` with its lines held as `kept` asks;
// what a stricter Kept would have refused is added to `refused`.
bool fits(const QString& text, const FontSpec& font, const TextBox& box, Kept kept = Kept::Anyhow,
          Refused* refused = nullptr)
{
    if (box.vertical) {
        if (!box.wordWrap)
            return verticalCharacters(text).size() <=
                   linesHeld(font, box.rect.height() - verticalMarginAt(box, font));
        return columnsAt(text, font, box).size() <= columnsHeld(font, box);
    }
    const double width = roomWidth(box, font);
    BreakNotes notes;
    const QStringList lines = wrapLines(text, font, width, box.wordWrap, &notes);
    if (!linesFit(lines, font, QRectF(box.rect.topLeft(), QSizeF(width, roomHeight(box, font)))))
        return false;
    const bool lone = notes.lone;
    if (refused) {
        refused->lone |= lone;
        refused->inRun |= notes.inRun;
        refused->unreadable |= notes.unreadable;
    }
    switch (kept) {
    case Kept::Shapely:
        return !notes.inRun && !lone;
    case Kept::WholeRuns:
        return !notes.inRun;
    case Kept::Readable:
        return !notes.unreadable;
    case Kept::Anyhow:
        break;
    }
    return true;
}

} // namespace

FittedText fitText(const QString& text, const FontSpec& font, const TextBox& box)
{
    FittedText fit{font, text, false};
    if (text.isEmpty() || std::abs(box.angle) > 1e-9 || box.rect.width() <= 0 || box.rect.height() <= 0)
        return fit;
    // Shrunk by half points, the largest size that holds the text as its
    // lines are best held (Kept); failing that at every size, the largest
    // that holds it a way less strict.
    Refused refused;
    for (const Kept kept : {Kept::Shapely, Kept::WholeRuns, Kept::Readable, Kept::Anyhow}) {
        // A way less strict is tried only where the stricter one refused a
        // size for what the less strict one allows: it would repeat it.
        if ((kept == Kept::WholeRuns && !refused.lone) || (kept == Kept::Readable && !refused.inRun)
            || (kept == Kept::Anyhow && !refused.unreadable))
            continue;
        fit.font = font;
        if (fits(text, fit.font, box, kept, &refused))
            return fit;
        while (fit.font.size > kSmallestFitSize) {
            fit.font.size = std::max(kSmallestFitSize, fit.font.size - 0.5);
            if (fits(text, fit.font, box, kept, &refused))
                return fit;
        }
        // A short value a narrow box holds so only in its whole room (A070's
        // name strip: 「𠮷田」 over 「1号」 over 「桝」) prints there.
        if (kept == Kept::WholeRuns || kept == Kept::Readable) {
            TextBox whole = box;
            whole.margin = 0;
            if (fits(text, fit.font, whole, kept)) {
                fit.wholeRoom = true;
                return fit;
            }
        }
    }
    // A text the box holds whole at the smallest size only in its whole room
    // (a number or a short caption in a narrow cell) prints whole there
    // rather than cut.
    TextBox whole = box;
    whole.margin = 0;
    if (fits(text, fit.font, whole)) {
        fit.wholeRoom = true;
        return fit;
    }
    // Even the smallest size does not hold it: what the box holds inside its
    // margins at that size is all that prints.
    if (box.vertical) {
        if (!box.wordWrap) {
            const QStringList chars = verticalCharacters(text);
            const qsizetype held = linesHeld(fit.font, box.rect.height() - verticalMarginAt(box, fit.font));
            if (chars.size() > held) {
                fit.text = chars.mid(0, held).join(QString());
                fit.cut = true;
            }
            return fit;
        }
        const QStringList columns = columnsAt(text, fit.font, box);
        const qsizetype held = columnsHeld(fit.font, box);
        if (columns.size() > held) {
            fit.text = columns.mid(0, held).join(QString());
            fit.cut = true;
        }
        return fit;
    }
    const double width = roomWidth(box, fit.font);
    QStringList lines = wrapText(text, fit.font, width, box.wordWrap);
    const int held = linesHeld(fit.font, roomHeight(box, fit.font));
    if (lines.size() > held) {
        lines.erase(lines.begin() + held, lines.end());
        fit.cut = true;
    }
    for (QString& line : lines) {
        const QString whole = line;
        while (line.size() > 1 && textWidth(line, fit.font) > width + 0.01) {
            const bool pair = line.size() >= 2 && line.at(line.size() - 1).isLowSurrogate()
                && line.at(line.size() - 2).isHighSurrogate();
            line.chop(pair ? 2 : 1);
            fit.cut = true;
        }
        // A cut never ends inside a number ("A=3,40" of "A=3,400㎡" reads as
        // another quantity), a counter or a range: it falls before it,
        // unless the line is that one run.
        if (line.size() < whole.size()) {
            const QString rest = whole.mid(line.size());
            const char32_t next = rest.at(0).isHighSurrogate() && rest.size() > 1
                ? QChar::surrogateToUcs4(rest.at(0), rest.at(1))
                : rest.at(0).unicode();
            if (const qsizetype at = breakBefore(line, next); at > 0 && at < line.size())
                line = line.left(at);
        }
    }
    if (fit.cut)
        fit.text = lines.join(QLatin1Char('\n'));
    return fit;
}

namespace {

// The box a fitted text is laid in: a text held whole only in its box's
// whole room takes its whole width and, written downwards, its whole height.
TextBox laidBox(const TextBox& box, const FittedText& fit)
{
    TextBox laid = box;
    if (fit.wholeRoom && box.vertical)
        laid.margin = 0;
    else if (fit.wholeRoom)
        laid.wholeWidth = true;
    return laid;
}

} // namespace

std::vector<QStringList> printedParagraphs(const QString& text, const FontSpec& font, const TextBox& box)
{
    const FittedText fit = fitText(text, font, box);
    const TextBox laid = laidBox(box, fit);
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::vector<QStringList> out;
    const double width = roomWidth(laid, fit.font);
    // A text written downwards shows its columns as lines, one paragraph.
    if (box.vertical)
        return {columnsAt(text, fit.font, laid)};
    for (const QString& para : t.split(QLatin1Char('\n')))
        out.push_back(wrapText(para, fit.font, width, box.wordWrap));
    return out;
}

void layoutFittedText(std::vector<DrawOp>& ops, const QString& text, const FontSpec& font,
                      const QColor& color, const TextBox& box)
{
    const FittedText fit = fitText(text, font, box);
    const std::size_t first = ops.size();
    TextBox laid = laidBox(box, fit);
    // A line made smaller stands centred on the line its own size would
    // take, as the lines of the boxes beside it stand (A090's station
    // 「120.25」 at 6 pt beside 「12.5」 at 7 pt). The box loses half the
    // height saved at its top and half at its foot: the white over the line
    // is then the white the own-size line has, however it is shared.
    const double saved = lineHeight(font) - lineHeight(fit.font);
    if (saved > 0 && laid.valign == VAlign::Top && !laid.vertical && std::abs(laid.angle) < 1e-9
        && lineHeight(font) <= laid.rect.height()
        && wrapText(fit.text, fit.font, roomWidth(laid, fit.font), laid.wordWrap).size() == 1)
        laid.rect.adjust(0, saved / 2, 0, -saved / 2);
    layoutText(ops, fit.text, fit.font, color, laid);
    if (!fit.cut)
        return;
    for (std::size_t i = first; i < ops.size(); ++i)
        if (auto* op = std::get_if<TextOp>(&ops[i])) {
            op->cutFrom = text;
            break;
        }
}

} // namespace report
