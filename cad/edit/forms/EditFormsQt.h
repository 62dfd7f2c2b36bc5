#pragma once

// The Qt windows of the Select, Edit and Format groups, installed by the
// drawing control as the engine's windows.

#include "edit/EditForms.h"

#include <memory>

namespace cadeditforms {

class frmEditMove;
class frmEditScale;
class frmEditRotate;
class frmAttributeLine;
class frmAttributeFont;
class frmAttributeDimension;

// Each window is made on first use and kept for the next.
class EditFormsQt : public cadedit::EditForms
{
public:
    EditFormsQt();
    ~EditFormsQt() override;
    short showEditMove(cadapi::CadRoot* root) override;
    short showEditScale(cadapi::CadRoot* root) override;
    short showEditRotate(cadapi::CadRoot* root) override;
    long frmSelectFigureType(cadapi::CadRoot& root) override;

    long attributeLine(cadapi::CadRoot* root, short mode, long& LineColor, short& lineStyle, short& LineWidth,
                       long& PaintForeColor, long& PaintBackColor, short& PaintStyle) override;
    long attributeFont(cadapi::CadRoot* root, short mode, std::string& FontName, short& FontSize, long& FontColor,
                       short& FontBold, short& FontItalic, short& FontStrikethru, short& FontUnderLine) override;
    long attributeDimension(cadapi::CadRoot* root, short mode, short& Dimension_SType, short& Dimension_EType,
                            short& Dimension_dPos, short& Dimension_dOut, short& Dimension_dAway,
                            long& Dimension_dColor) override;

private:
    std::unique_ptr<frmEditMove> m_move;
    std::unique_ptr<frmEditScale> m_scale;
    std::unique_ptr<frmEditRotate> m_rotate;
    std::unique_ptr<frmAttributeLine> m_line;
    std::unique_ptr<frmAttributeFont> m_font;
    std::unique_ptr<frmAttributeDimension> m_dimension;
};

// Installs the Qt windows once for the process.
void installEditForms();

} // namespace cadeditforms
