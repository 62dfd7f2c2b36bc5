#pragma once

#include <string>

// The windows of the Select, Edit and Format groups as the engine sees them:
// the drawing control installs the real windows; without them every window
// answers as cancelled (-1) and changes nothing.

namespace cadapi {
class CadRoot;
}

namespace cadedit {

class EditForms
{
public:
    virtual ~EditForms() = default;
    // The numeric move, scale and rotate windows: modal, shown only while
    // figures are marked; -1 when closed or not shown.
    virtual short showEditMove(cadapi::CadRoot* root) { return -1; }
    virtual short showEditScale(cadapi::CadRoot* root) { return -1; }
    virtual short showEditRotate(cadapi::CadRoot* root) { return -1; }
    // The select-by-type window: 0 when OK applied its settings, 1 when it
    // was closed without.
    virtual long frmSelectFigureType(cadapi::CadRoot& root) { return 1; }

    // The attribute windows, opened in mode 0 (current attributes), 1 or 2
    // (one or more marked figures); the values are in/out as each window
    // hands them back.
    virtual long attributeLine(cadapi::CadRoot* root, short mode, long& LineColor, short& lineStyle,
                               short& LineWidth, long& PaintForeColor, long& PaintBackColor, short& PaintStyle)
    {
        return -1;
    }
    virtual long attributeFont(cadapi::CadRoot* root, short mode, std::string& FontName, short& FontSize,
                               long& FontColor, short& FontBold, short& FontItalic, short& FontStrikethru,
                               short& FontUnderLine)
    {
        return -1;
    }
    virtual long attributeDimension(cadapi::CadRoot* root, short mode, short& Dimension_SType,
                                    short& Dimension_EType, short& Dimension_dPos, short& Dimension_dOut,
                                    short& Dimension_dAway, long& Dimension_dColor)
    {
        return -1;
    }
};

// The installed windows; the cancelling default when none are.
EditForms& editForms();
void setEditForms(EditForms* forms);

} // namespace cadedit
