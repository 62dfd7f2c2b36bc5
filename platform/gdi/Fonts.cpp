#include "gdi/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>

#include <map>

namespace gdi {

namespace {

// The match is on the exact spelling, which is why the Gothic and Mincho faces are listed both
// with and without the space. An unlisted face gives an empty text.
QString standInFor(const QString& face)
{
    static const std::map<QString, QString> table = {
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳＰゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("ＭＳＰ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("ＭＳ ＵＩ Gothic"), QStringLiteral("IPAPGothic")},
    };
    const auto it = table.find(face);
    return it == table.end() ? QString() : it->second;
}

} // namespace

QString familyFor(const std::string& face)
{
    const QString name = QString::fromStdString(face);
    if (name.isEmpty())
        return {};
    const QString standIn = standInFor(name);
    if (!standIn.isEmpty())
        return standIn;
    return QFontDatabase::families().contains(name) ? name : QString();
}

bool isKnownFace(const std::string& face)
{
    return !familyFor(face).isEmpty();
}

QStringList offeredFaces()
{
    QStringList names = QFontDatabase::families();
    // The contains test keeps a face that is installed under its own name from being listed twice.
    for (const char* face : {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝"})
        if (isKnownFace(face) && !names.contains(QString::fromUtf8(face)))
            names << QString::fromUtf8(face);
    names.sort();
    return names;
}

QFont makeFont(const FontSpec& spec, double pixelHeight)
{
    QString family = familyFor(spec.name);
    if (family.isEmpty())
        family = QStringLiteral("IPAGothic");
    QFont font(family);
    // Rounded to a whole pixel and held to at least 1, since Qt refuses a pixel size of 0: 12.5
    // gives 13 and 0.2 gives 1. spec.size plays no part here.
    font.setPixelSize(std::max(1, int(pixelHeight + 0.5)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikethru);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoSubpixelAntialias));
    return font;
}

QSizeF textExtent(const FontSpec& spec, double pixelHeight, const QString& text, QPaintDevice* device)
{
    if (text.isEmpty())
        return {};
    const QFont font = makeFont(spec, pixelHeight);
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

double fontAscent(const FontSpec& spec, double pixelHeight, QPaintDevice* device)
{
    const QFont font = makeFont(spec, pixelHeight);
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    return metrics.ascent();
}

QPainterPath textOutline(const FontSpec& spec, double pixelHeight, const QString& text, double x, double y,
                         QPaintDevice* device)
{
    QPainterPath path;
    if (text.isEmpty())
        return path;
    // addText places the baseline, so the ascent is added to the top edge: y 10 with an ascent of
    // 17 puts the baseline at 27.
    path.addText(QPointF(x, y + fontAscent(spec, pixelHeight, device)), makeFont(spec, pixelHeight), text);
    return path;
}

} // namespace gdi
