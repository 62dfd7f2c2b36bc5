/*
 * Writes attributes to one figure at a time from a copy taken when the run begins. clsEditFigure
 * must call gsSetParameter first; its callbacks then call one of the setters for each marked
 * figure. The whole-group setters write the copied values and ignore what the figure reported,
 * while the _Single setters start from the values passed in and replace the one that the code
 * selects. Both kinds finish by marking the drawing as changed.
 */
#include "edit/clsEditAtribute.h"

#include "api/CadRoot.h"
#include "api/OutputDispatcher.h"
#include "edit/clsEditFigure.h"
#include "edit/clsEditString.h"
#include "store/clsDataBase.h"

namespace cadedit {

// The values are copied once, so every figure of a run gets the same ones even if the owner's
// attributes change meanwhile. With no root, or no clsEditFigure in the slot, the mode is taken
// but the earlier values stay.
void clsEditAtribute::gsSetParameter(short intMode, const std::vector<double>&, const std::vector<double>&)
{
    m_mode = intMode;
    auto* owner = m_root ? dynamic_cast<clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure)) : nullptr;
    if (!owner)
        return;
    // The owner holds its colours as long; they are narrowed to 32 bits here.
    m_lineColor = static_cast<std::int32_t>(owner->LineColor());
    m_lineStyle = owner->lineStyle();
    m_lineWidth = owner->LineWidth();
    m_paintForeColor = static_cast<std::int32_t>(owner->PaintForeColor());
    m_paintBackColor = static_cast<std::int32_t>(owner->PaintBackColor());
    m_paintStyle = owner->PaintStyle();
    m_fontName = owner->FontName();
    m_fontColor = static_cast<std::int32_t>(owner->FontColor());
    m_fontBold = owner->FontBold();
    m_fontItalic = owner->FontItalic();
    m_fontUnderLine = owner->FontUnderLine();
    m_fontStrikethru = owner->FontStrikethru();
    m_fontSize = owner->FontSize();
    m_dimColor = static_cast<std::int32_t>(owner->Dimension_dColor());
    m_dimSType = owner->Dimension_SType();
    m_dimEType = owner->Dimension_EType();
    m_dimPos = owner->Dimension_dPos();
    m_dimOut = owner->Dimension_dOut();
    m_dimAway = owner->Dimension_dAway();
}

void clsEditAtribute::changed()
{
    // The setters call this outside their own root test, so it has to test again.
    if (m_root)
        m_root->setSaveCheck(true);
}

void clsEditAtribute::gsSetLineAtribute(long lngFigAd, long, short, short)
{
    // The store takes the width as float, after colour and style.
    if (m_root)
        m_root->dataBase().gfRenewFigureLineAttribute(lngFigAd, m_lineColor, m_lineStyle,
                                                       static_cast<float>(m_lineWidth));
    changed();
}

void clsEditAtribute::gsSetLineAtribute_Single(short intMode, long lngFigAd, long lngLineColor, short intLineType,
                                               short intLineWidth)
{
    // With code 622, a figure of colour 255, style 2, width 1 and a copied width of 3 is stored as
    // 255, 2, 3. A code outside the list writes the passed values back unchanged.
    switch (intMode) {
    case 621:
    // Code 656 is used for dimensions, yet takes m_lineColor like 621: the owner's line colour
    // must hold the wanted colour before gsSetParameter runs.
    case 656: lngLineColor = m_lineColor; break;
    case 622: intLineWidth = m_lineWidth; break;
    case 623: intLineType = m_lineStyle; break;
    default: break;
    }
    if (m_root)
        m_root->dataBase().gfRenewFigureLineAttribute(lngFigAd, lngLineColor, intLineType,
                                                       static_cast<float>(intLineWidth));
    changed();
}

void clsEditAtribute::gsSetPaintAtribute(long lngFigAd, long, long, short)
{
    if (m_root)
        m_root->dataBase().gfRenewFigureFillAttribute(lngFigAd, m_paintForeColor, m_paintBackColor, m_paintStyle, 0);
    changed();
}

void clsEditAtribute::gsSetPaintAtribute_Single(short intMode, long lngFigAd, long lngForeColor, long lngBackColor,
                                                short intStyle)
{
    // The store call takes the three paint values together, so the two that the code does not
    // select are written just as they were passed in.
    switch (intMode) {
    case 631: lngForeColor = m_paintForeColor; break;
    case 632: lngBackColor = m_paintBackColor; break;
    case 633: intStyle = m_paintStyle; break;
    default: break;
    }
    if (m_root)
        m_root->dataBase().gfRenewFigureFillAttribute(lngFigAd, lngForeColor, lngBackColor, intStyle, 0);
    changed();
}

void clsEditAtribute::gsSetFontAtribute(long lngFigAd, const std::string&, long lngFontColor, short, short, short,
                                        short, short)
{
    if (m_root) {
        // The store wants strikethrough, size, underline at the end, while this method receives
        // underline, strikethrough, size.
        m_root->dataBase().gfRenewFigureFontAttribute(lngFigAd, m_fontName, m_fontColor, m_fontBold, m_fontItalic,
                                                       m_fontStrikethru, m_fontSize, m_fontUnderLine);
        if (cadapi::OutputDispatcher* out = m_root->clsOutput())
            out->gsSetFontColor(lngFontColor);
        // The text worker gets just the figure's address, so the new font must already be in the
        // store when it is called.
        auto* owner = dynamic_cast<clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure));
        if (owner && owner->clsEditString())
            owner->clsEditString()->gsNormalFontSizeRevision(lngFigAd);
    }
    changed();
}

void clsEditAtribute::gsSetFontAtribute_Single(short intMode, long lngFigAd, std::string strFontName,
                                               long lngFontColor, short intBold, short intItalic,
                                               short intUnderLine, short intStrikethru, short intSize)
{
    // The name is a by-value parameter, so 642 can replace it without touching the caller's
    // string. Underline and strikethrough change places again in the store call below.
    switch (intMode) {
    case 641: lngFontColor = m_fontColor; break;
    case 642: strFontName = m_fontName; break;
    case 643: intBold = m_fontBold; break;
    case 644: intSize = m_fontSize; break;
    case 645: intItalic = m_fontItalic; break;
    case 646: intUnderLine = m_fontUnderLine; break;
    case 647: intStrikethru = m_fontStrikethru; break;
    default: break;
    }
    if (m_root)
        m_root->dataBase().gfRenewFigureFontAttribute(lngFigAd, strFontName, lngFontColor, intBold, intItalic,
                                                       intStrikethru, intSize, intUnderLine);
    changed();
}

void clsEditAtribute::gsSetDimensionAtribute(long lngFigAd, double, double, double, double, double)
{
    // The copied values are short, so a whole-group edit leaves the figure with whole numbers.
    if (m_root)
        m_root->dataBase().gfRenewFigureDimentionAttribute(lngFigAd, m_dimSType, m_dimEType, 0, m_dimPos, m_dimOut,
                                                            m_dimAway);
    changed();
}

void clsEditAtribute::gsSetDimensionAtribute_Single(short intMode, long lngFigAd, double dblSType, double dblEType,
                                                    double dblPos, double dblOut, double dblAway)
{
    // The parameters are double so that untouched values keep their fractions: with 653 and a
    // copied position of 4, a figure with position 2.5 and out value 3.5 is stored with 4 and 3.5.
    // Code 656 has no case here, as it goes to the line setter.
    switch (intMode) {
    case 651: dblSType = m_dimSType; break;
    case 652: dblEType = m_dimEType; break;
    case 653: dblPos = m_dimPos; break;
    case 654: dblOut = m_dimOut; break;
    case 655: dblAway = m_dimAway; break;
    default: break;
    }
    if (m_root)
        m_root->dataBase().gfRenewFigureDimentionAttribute(lngFigAd, dblSType, dblEType, 0, dblPos, dblOut,
                                                            dblAway);
    changed();
}

} // namespace cadedit
