#include "forms/EditFormsQt.h"

#include "forms/frmAttributeDimension.h"
#include "forms/frmAttributeFont.h"
#include "forms/frmAttributeLine.h"

namespace cadeditforms {

EditFormsQt::EditFormsQt() = default;
EditFormsQt::~EditFormsQt() = default;

long EditFormsQt::attributeLine(cadapi::CadRoot* root, short mode, long& LineColor, short& lineStyle,
                                short& LineWidth, long& PaintForeColor, long& PaintBackColor, short& PaintStyle)
{
    if (!m_line)
        m_line = std::make_unique<frmAttributeLine>();
    return m_line->gfShowForm(root, mode, LineColor, lineStyle, LineWidth, PaintForeColor, PaintBackColor,
                              PaintStyle);
}

long EditFormsQt::attributeFont(cadapi::CadRoot* root, short mode, std::string& FontName, short& FontSize,
                                long& FontColor, short& FontBold, short& FontItalic, short& FontStrikethru,
                                short& FontUnderLine)
{
    if (!m_font)
        m_font = std::make_unique<frmAttributeFont>();
    return m_font->gfShowForm(root, mode, FontName, FontSize, FontColor, FontBold, FontItalic, FontStrikethru,
                              FontUnderLine);
}

long EditFormsQt::attributeDimension(cadapi::CadRoot* root, short mode, short& Dimension_SType,
                                     short& Dimension_EType, short& Dimension_dPos, short& Dimension_dOut,
                                     short& Dimension_dAway, long& Dimension_dColor)
{
    if (!m_dimension)
        m_dimension = std::make_unique<frmAttributeDimension>();
    return m_dimension->gfShowForm(root, mode, Dimension_SType, Dimension_EType, Dimension_dPos, Dimension_dOut,
                                   Dimension_dAway, Dimension_dColor);
}

void installEditForms()
{
    static EditFormsQt forms;
    cadedit::setEditForms(&forms);
}

} // namespace cadeditforms
