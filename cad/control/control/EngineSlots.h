#pragma once

// The engine objects the root creates for its slots: the output side's
// dispatcher and figure painter, the coordinate system, display control,
// mouse input and figure making, and stand-ins for the rest. Command groups
// whose objects are not built yet answer every word with -1; the current
// attributes start from the stored defaults' missing values.

#include "api/CadSlots.h"
#include "api/EngineObject.h"
#include "api/Input.h"
#include "control/mod_RegAttribute.h"

#include <memory>
#include <string>
#include <vector>

namespace cadcontrol {

std::unique_ptr<cadapi::EngineObject> makeEngineObject(cadapi::CadSlot slot);

// A command group whose object is still to come.
class PendingCommandGroup : public cadapi::EngineObject, public cadapi::CommandOwner
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }
    long gfSendCommand(short, std::vector<std::string>&) override { return -1; }
    std::string gfGetCommandName(const std::string&) override { return {}; }

protected:
    cadapi::CadRoot* m_root = nullptr;
};

// The current attributes: taken from the user's stored defaults when the
// object is made, stored back when it ends while editing is allowed.
class PendingAtribute : public cadapi::Atribute
{
public:
    PendingAtribute();
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override;
    long gfSendCommand(short, std::vector<std::string>&) override { return -1; }
    std::string gfGetCommandName(const std::string&) override { return {}; }
    long FontColor() const override { return m_current.fontColor; }
    std::string FontName() const override { return m_current.fontName; }
    short FontBold() const override { return m_current.fontBold; }
    short FontItalic() const override { return m_current.fontItalic; }
    short FontSize() const override { return m_current.fontSize; }
    short FontStrikethru() const override { return m_current.fontStrikeThru; }
    short FontUnderLine() const override { return m_current.fontUnderLine; }
    void setFontItalic(bool v) override { m_current.fontItalic = v ? 1 : 0; }
    void setFontStrikethru(bool v) override { m_current.fontStrikeThru = v ? 1 : 0; }
    void setFontUnderLine(bool v) override { m_current.fontUnderLine = v ? 1 : 0; }
    long PaintForeColor() const override { return m_current.paintForeColor; }
    void setPaintForeColor(long v) override;
    long PaintBackColor() const override { return m_current.paintBackColor; }
    void setPaintBackColor(long v) override { m_current.paintBackColor = static_cast<std::int32_t>(v); }
    short PaintStyle() const override { return m_current.paintStyle; }
    void setPaintStyle(short v) override { m_current.paintStyle = v; }
    long LineColor() const override { return m_current.lineColor; }
    short lineStyle() const override { return m_current.lineStyle; }
    long LineWidth() const override { return m_current.lineWidth; }
    long Dimension_dColor() const override { return m_current.dimColor; }
    short Dimension_SType() const override { return m_current.dimSType; }
    short Dimension_EType() const override { return m_current.dimEType; }
    short Dimension_dPos() const override { return m_current.dimPosition; }
    short Dimension_dOut() const override { return m_current.dimOutValue; }
    short Dimension_dAway() const override { return m_current.dimAwayValue; }
    std::string FigureKey() const override { return m_figureKey; }
    void setFigureKey(const std::string& key) override { m_figureKey = key; }
    const mod_RegAttribute::AttributeSet& current() const { return m_current; }

private:
    cadapi::CadRoot* m_root = nullptr;
    mod_RegAttribute::AttributeSet m_current;
    // The second attribute set starts as a copy of the first.
    mod_RegAttribute::AttributeSet m_second;
    std::string m_figureKey;
};

} // namespace cadcontrol
