/*
 * Draws one piece of text on a painter, turning a LOGFONT-style description into a Qt font for
 * each call. gsSetLogFont fills that description, and gsDrawTextDC reads it back, so both must
 * agree on the negative height and on angles in tenths of a degree. For justified text,
 * mfSpaceOutText first inserts the blanks and counts the breaks, and the spare width is then
 * shared out over them.
 */
#include "core/Mod_DrawText.h"

#include "text/Cp932.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace Mod_DrawText {

void gsSetLogFont(LogFont& font, const std::string& faceName, double height, double angle)
{
    font = LogFont{};
    font.lfHeight = -int(std::lround(height));
    font.lfEscapement = int(std::lround(angle * 10));
    font.lfCharSet = SHIFTJIS_CHARSET;
    // The face name field holds 31 bytes and its NUL.
    std::string face;
    // Adds whole characters while they fit, so a double-byte character is never cut in half: 15
    // full-width characters take 30 bytes, and a sixteenth would make 32.
    for (char32_t cp : text::toUtf32(faceName)) {
        std::string next = face;
        text::appendUtf8(next, cp);
        if (text::lenB(next) > 31)
            break;
        face = next;
    }
    font.lfFaceName = face;
}

// "AB漢字" becomes "AB漢 字" with one break. The count is added to breakCount, so the caller must pass
// it in as 0.
void mfSpaceOutText(const std::string& textIn, std::string& spaced, long& breakCount)
{
    static const std::u32string kept = U".'():;,<>[]/";
    const std::u32string cps = text::toUtf32(textIn);
    std::u32string out;
    for (std::size_t i = 0; i + 1 < cps.size(); ++i) {
        const char32_t c = cps[i];
        out += c;
        if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') ||
            kept.find(c) != std::u32string::npos)
            continue;
        if (c != U' ')
            out += U' ';
        ++breakCount;
    }
    if (!cps.empty())
        out += cps.back();
    // The caller divides by this count.
    if (breakCount == 0)
        breakCount = 1;
    spaced = text::toUtf8(out);
}

void gsDrawTextDC(QPainter& dc, const LogFont& logFont, const std::string& textIn, int alignment,
                  double justifyWidth, double x, double y)
{
    QFont font(QString::fromStdString(logFont.lfFaceName));
    // A negative height is the character (em) height.
    font.setPixelSize(std::max(1, std::abs(logFont.lfHeight)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    if (logFont.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp(logFont.lfWeight, 100, 900)));

    dc.save();
    dc.setFont(font);
    dc.setBackgroundMode(Qt::TransparentMode);
    const QFontMetricsF fm(font);

    QString drawn = QString::fromStdString(textIn);
    double extraPerBreak = 0;
    if (justifyWidth != 0) {
        std::string spaced;
        long breaks = 0;
        mfSpaceOutText(textIn, spaced, breaks);
        drawn = QString::fromStdString(spaced);
        // For a width of 100, a natural advance of 70 and 3 breaks, each blank grows by 10. Text
        // wider than the target gives a negative share, which narrows the blanks.
        extraPerBreak = (justifyWidth - fm.horizontalAdvance(drawn)) / double(breaks);
    }
    double width = 0;
    // Adds up single advances because the justified text is drawn character by character; centring
    // and right alignment need the same sum.
    for (const QChar c : drawn)
        width += fm.horizontalAdvance(c) + (c == QLatin1Char(' ') ? extraPerBreak : 0);
    if (extraPerBreak == 0)
        width = fm.horizontalAdvance(drawn);

    // Moving the origin before rotating makes the text turn about (x, y). Qt rotates clockwise for
    // positive angles, hence the minus sign below.
    dc.translate(x, y);
    if (logFont.lfEscapement != 0)
        dc.rotate(-logFont.lfEscapement / 10.0);
    double left = alignment == 1 ? -width / 2 : alignment == 2 ? -width : 0;
    const double baseline = fm.ascent();
    if (extraPerBreak == 0) {
        dc.drawText(QPointF(left, baseline), drawn);
    } else {
        for (const QChar c : drawn) {
            dc.drawText(QPointF(left, baseline), QString(c));
            left += fm.horizontalAdvance(c) + (c == QLatin1Char(' ') ? extraPerBreak : 0);
        }
    }
    dc.restore();
}

} // namespace Mod_DrawText
