/*
 * Opens the edit and attribute windows on behalf of the edit code, which reaches them through the
 * object registered by installEditForms. Six windows are each created at first use and then kept,
 * so later calls show the same object again; the figure type selection is the exception. Each call
 * hands its arguments on and returns the window's own answer.
 */
#include "forms/EditFormsQt.h"

#include "forms/frmEditMove.h"
#include "forms/frmEditRotate.h"
#include "forms/frmEditScale.h"
#include "forms/frmSelectFigureType.h"
#include "forms/frmAttributeDimension.h"
#include "forms/frmAttributeFont.h"
#include "forms/frmAttributeLine.h"

namespace cadeditforms {

EditFormsQt::EditFormsQt() = default;
// The windows live until the process ends: at that point the toolkit's own
// objects may already be gone, so they are not destroyed.
EditFormsQt::~EditFormsQt()
{
    (void)m_move.release();
    (void)m_scale.release();
    (void)m_rotate.release();
    (void)m_line.release();
    (void)m_font.release();
    (void)m_dimension.release();
}

// Creation waits for the first call because a QWidget needs an existing QApplication.
short EditFormsQt::showEditMove(cadapi::CadRoot* root)
{
    if (!m_move)
        m_move = std::make_unique<frmEditMove>();
    return m_move->gfShow(root);
}

short EditFormsQt::showEditScale(cadapi::CadRoot* root)
{
    if (!m_scale)
        m_scale = std::make_unique<frmEditScale>();
    return m_scale->gfShow(root);
}

short EditFormsQt::showEditRotate(cadapi::CadRoot* root)
{
    if (!m_rotate)
        m_rotate = std::make_unique<frmEditRotate>();
    return m_rotate->gfShow(root);
}

// Goes through a static function and keeps no window here. The root is a reference, so unlike the
// other calls this one cannot be given null.
long EditFormsQt::frmSelectFigureType(cadapi::CadRoot& root)
{
    return cadeditforms::frmSelectFigureType::gfShow(root);
}

// The mode and the line and paint values go straight to the window; no copy is kept between calls.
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
    // The emptiness test keeps a single dimension window: replacing it on each call would destroy
    // the earlier one.
    if (!m_dimension)
        m_dimension = std::make_unique<frmAttributeDimension>();
    return m_dimension->gfShowForm(root, mode, Dimension_SType, Dimension_EType, Dimension_dPos, Dimension_dOut,
                                   Dimension_dAway, Dimension_dColor);
}

void installEditForms()
{
    // The static object is built on the first call and lives until the process ends, so the
    // registered pointer stays valid; a repeated call registers the same object. No window is
    // created here.
    static EditFormsQt forms;
    cadedit::setEditForms(&forms);
}

} // namespace cadeditforms
