/*
 * Shrinks a copy of a caption's font, measuring the text again after each step.
 */
#include "forms/FitText.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>

namespace forms {

QFont fontFitting(const QFont& font, const QString& text, int room, double smallest)
{
    QFont f = font;
    // A font sized in pixels reports -1 here.
    if (f.pointSizeF() <= 0)
        f.setPointSizeF(QFontInfo(f).pointSizeF());
    while (QFontMetrics(f).horizontalAdvance(text) > room && f.pointSizeF() > smallest)
        f.setPointSizeF(std::max(smallest, f.pointSizeF() - 0.5));
    return f;
}

} // namespace forms
