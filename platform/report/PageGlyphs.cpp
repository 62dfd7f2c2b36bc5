#include "report/PageGlyphs.h"

#include "entry/Entry.h"
#include "report/TextLayout.h"
#include "text/Cp932.h"


#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QTransform>

#include <algorithm>

namespace report {

namespace {

// Units per em of the faces outlines are taken from: large enough that the
// font engine's rounding does not show on paper.
constexpr int kOutlineEm = 1000;

// The code point at i of a text and how many UTF-16 units it takes.
char32_t codePointAt(const QString& text, qsizetype i, int& units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    units = 1;
    return c.unicode();
}

QRawFont rawFont(const QString& family, const FontSpec& font)
{
    QFont f(family);
    f.setPixelSize(kOutlineEm);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(f);
}

// The faces a character is looked for in, in order: the face that prints the
// text, the other Japanese faces of its style and then of the other style,
// the fallback face, then every installed face.
const std::vector<QRawFont>& candidateFaces(const FontSpec& font)
{
    static QHash<QString, std::vector<QRawFont>> cache;
    const QString key = font.name + (font.bold ? QStringLiteral("|b") : QString())
        + (font.italic ? QStringLiteral("|i") : QString());
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    const QString own = screenFamily(font.name);
    QStringList families{own};
    const bool gothic = own.contains(QStringLiteral("Gothic"));
    const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho")};
    const QStringList gothicFaces{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")};
    families << (gothic ? gothicFaces : mincho) << (gothic ? mincho : gothicFaces) << fallbackFace();
    // Of the other faces, those of the text's style first.
    const QStringList installed = QFontDatabase::families();
    const QString style = gothic ? QStringLiteral("Sans") : QStringLiteral("Serif");
    for (const QString& f : installed)
        if (f.contains(style))
            families << f;
    families << installed;
    families.removeDuplicates();
    std::vector<QRawFont> faces;
    for (const QString& f : families) {
        QRawFont raw = rawFont(f, font);
        if (raw.isValid())
            faces.push_back(raw);
    }
    return *cache.insert(key, std::move(faces));
}

// One character's glyph from the first face that has it, at kOutlineEm, and
// its advance; an empty path and 0 when no face has it.
QPainterPath facePath(char32_t cp, const FontSpec& font, double& advance)
{
    advance = 0;
    for (const QRawFont& raw : candidateFaces(font)) {
        if (!raw.supportsCharacter(cp))
            continue;
        const QString s = QString::fromUcs4(&cp, 1);
        const QList<quint32> glyphs = raw.glyphIndexesForString(s);
        if (glyphs.size() != 1 || glyphs.first() == 0)
            continue;
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        advance = advances.isEmpty() ? kOutlineEm : advances.first().x();
        return raw.pathForGlyph(glyphs.first());
    }
    return {};
}

// A character no face has, as the characters it is composed of side by side
// (a compatibility character such as the squared units).
QPainterPath composedPath(char32_t cp, const FontSpec& font, double& advance)
{
    advance = 0;
    const QString parts = QChar::decomposition(cp);
    if (parts.isEmpty())
        return {};
    QPainterPath path;
    for (qsizetype i = 0; i < parts.size();) {
        int units = 1;
        const char32_t part = codePointAt(parts, i, units);
        i += units;
        double a = 0;
        QPainterPath p = facePath(part, font, a);
        if (p.isEmpty() && a == 0)
            return {};
        path.addPath(p.translated(advance, 0));
        advance += a;
    }
    return path;
}

} // namespace

bool drawnAsOutline(char32_t cp)
{
    return cp >= 0x80 && (!text::inCp932(cp) || text::inExtensionRows(cp));
}

bool lacksCodePage(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i).unicode() < 0x80) {
            ++i;
            continue;
        }
        int units = 1;
        if (drawnAsOutline(codePointAt(text, i, units)))
            return true;
        i += units;
    }
    return false;
}

std::vector<GlyphRun> codePageRuns(const QString& text, const FontSpec& font)
{
    std::vector<GlyphRun> runs;
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            runs.push_back({text.mid(runStart, end - runStart), textWidth(text.left(runStart), font),
                            textWidth(text.mid(runStart, end - runStart), font), false});
    };
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const char32_t cp = codePointAt(text, i, units);
        if (drawnAsOutline(cp)) {
            flush(i);
            const QString ch = text.mid(i, units);
            runs.push_back({ch, textWidth(text.left(i), font), textWidth(ch, font), true});
            runStart = i + units;
        }
        i += units;
    }
    flush(text.size());
    return runs;
}

QPainterPath glyphOutline(const QString& character, const FontSpec& font, double cellWidth)
{
    if (character.isEmpty())
        return {};
    int units = 1;
    const char32_t cp = codePointAt(character, 0, units);
    double advance = 0;
    QPainterPath path = facePath(cp, font, advance);
    if (advance == 0)
        path = composedPath(cp, font, advance);
    if (path.isEmpty())
        return {};
    const double scale = font.size * kTwipsPerPoint / kOutlineEm;
    const double wide = advance * scale;
    // Narrowed to its cell when wider (a composed sign), centred when narrower.
    const double squeeze = wide > cellWidth && wide > 0 ? cellWidth / wide : 1.0;
    const double left = (cellWidth - wide * squeeze) / 2.0;
    QTransform t;
    t.translate(left, 0);
    t.scale(scale * squeeze, scale);
    return t.map(path);
}

QString undrawableCharacters(const QString& text)
{
    QString out;
    for (const char32_t cp : text.toUcs4()) {
        const QString ch = QString::fromUcs4(&cp, 1);
        if (!drawable(cp) && !out.contains(ch))
            out += ch;
    }
    return out;
}

QString fallbackFace()
{
    return QStringLiteral("IPAmjMincho");
}

bool drawable(char32_t ch)
{
    // The code page's characters print as text in the page's own faces.
    if (ch < 0x80 || QChar::isSpace(ch) || text::inCp932(ch))
        return true;
    static QHash<char32_t, bool> known;
    if (const auto it = known.constFind(ch); it != known.constEnd())
        return *it;
    return *known.insert(ch, !glyphOutline(QString::fromUcs4(&ch, 1), FontSpec{}, 1000).isEmpty());
}

void installFaces()
{
    // The Japanese faces the forms and the pages are drawn in: the fallback
    // face comes before whatever the system would pick for a glyph they lack.
    // The application's own face keeps the system's fallbacks, which give
    // its Japanese text in a Gothic face (the fallback face is a Mincho) and
    // find the fallback face for what only it has.
    const QStringList families{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                               QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho")};
    for (const QString& family : families)
        if (!QFont::substitutes(family).contains(fallbackFace()))
            QFont::insertSubstitution(family, fallbackFace());
    entry::setDrawable([](char32_t ch) { return drawable(ch); });
}

} // namespace report
