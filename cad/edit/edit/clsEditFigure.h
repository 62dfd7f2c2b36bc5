#pragma once

// The editing object of the Edit group. Of its words the key editing, the
// text editing and the attribute edits of the marked figures are built:
// "EditKey" gives the current attribute key to the selected figures, the
// key search hands every figure's key to the link-key table, "EditString"
// edits the one marked text, and the attribute modes hand every marked
// figure to the attribute worker. Every other word of the group answers -1
// until editing is built.

#include "api/EngineObject.h"
#include "control/mod_RegAttribute.h"
#include "store/CallbackReceiver.h"

#include <memory>
#include <string>
#include <vector>

namespace cadedit {

class clsEditAtribute;
class clsEditString;
class clsEditKey;
class clsEditGroup;

class clsEditFigure : public cadapi::EngineObject, public cadapi::CommandOwner, public cadstore::CallbackReceiver,
                      public cadapi::EditOwner
{
public:
    clsEditFigure();
    ~clsEditFigure() override;
    void setClsRoot(cadapi::CadRoot* root) override;
    void gsClass_Terminate() override;
    long gfSendCommand(short intCount, std::vector<std::string>& astrKey) override;
    std::string gfGetCommandName(const std::string& astrKey) override;
    void gsUserInputAppointment(short intMode) override;

    // Every figure's key goes to the link-key table's check, before this
    // returns.
    void gsSearchFigureKey() override;

    cadedit::clsEditString* clsEditString() { return m_editString.get(); }
    cadedit::clsEditAtribute* clsEditAtribute() { return m_editAtribute.get(); }

    // The attribute copy an attribute edit reads when it starts: plain
    // storage, filled from the current attributes or by the Format words.
    void gsSetCuurentAtributeToMe();
    long LineColor() const { return m_attr.lineColor; }
    void setLineColor(long v) { m_attr.lineColor = static_cast<std::int32_t>(v); }
    short lineStyle() const { return m_attr.lineStyle; }
    void setLineStyle(short v) { m_attr.lineStyle = v; }
    short LineWidth() const { return static_cast<short>(m_attr.lineWidth); }
    void setLineWidth(short v) { m_attr.lineWidth = v; }
    long PaintForeColor() const { return m_attr.paintForeColor; }
    void setPaintForeColor(long v) { m_attr.paintForeColor = static_cast<std::int32_t>(v); }
    long PaintBackColor() const { return m_attr.paintBackColor; }
    void setPaintBackColor(long v) { m_attr.paintBackColor = static_cast<std::int32_t>(v); }
    short PaintStyle() const { return m_attr.paintStyle; }
    void setPaintStyle(short v) { m_attr.paintStyle = v; }
    std::string FontName() const { return m_attr.fontName; }
    void setFontName(const std::string& v) { m_attr.fontName = v; }
    short FontSize() const { return m_attr.fontSize; }
    void setFontSize(short v) { m_attr.fontSize = v; }
    long FontColor() const { return m_attr.fontColor; }
    void setFontColor(long v) { m_attr.fontColor = static_cast<std::int32_t>(v); }
    short FontBold() const { return m_attr.fontBold; }
    void setFontBold(short v) { m_attr.fontBold = v; }
    short FontItalic() const { return m_attr.fontItalic; }
    void setFontItalic(short v) { m_attr.fontItalic = v; }
    short FontStrikethru() const { return m_attr.fontStrikeThru; }
    void setFontStrikethru(short v) { m_attr.fontStrikeThru = v; }
    short FontUnderLine() const { return m_attr.fontUnderLine; }
    void setFontUnderLine(short v) { m_attr.fontUnderLine = v; }
    short Dimension_SType() const { return m_attr.dimSType; }
    void setDimension_SType(short v) { m_attr.dimSType = v; }
    short Dimension_EType() const { return m_attr.dimEType; }
    void setDimension_EType(short v) { m_attr.dimEType = v; }
    short Dimension_dPos() const { return m_attr.dimPosition; }
    void setDimension_dPos(short v) { m_attr.dimPosition = v; }
    short Dimension_dOut() const { return m_attr.dimOutValue; }
    void setDimension_dOut(short v) { m_attr.dimOutValue = v; }
    short Dimension_dAway() const { return m_attr.dimAwayValue; }
    void setDimension_dAway(short v) { m_attr.dimAwayValue = v; }
    long Dimension_dColor() const { return m_attr.dimColor; }
    void setDimension_dColor(long v) { m_attr.dimColor = static_cast<std::int32_t>(v); }

    void CB_VectorAtribute(bool&, long, long, long, long lngFigAd, short intMark, long, short, short, long, long,
                           short) override;
    void CB_FontAtribute(bool&, long, long, long, long lngFigAd, short intMark, const std::string&, long, short,
                         short, short, short, short) override;
    void CB_PictureFile(bool&, long, long, long, long lngFigAd, short intMark, const std::string&, double, double,
                        double, double, double, double, double, double) override;
    void CB_Text(bool&, long, long, long, long lngFigAd, short intMark, const std::string& text, short intFontSize,
                 double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4) override;
    void CB_Dimension(bool&, long, long, long, long lngFigAd, short intMark, double, double, double, double,
                      double LType, double RType, double dPos, double dOut, double dAway) override;
    void CB_Drawer(bool&, long, long, long, long lngFigAd, short intMark, double, double, double, double, double,
                   double, double, double, double, double, double, double, double LType, double RType, double dPos,
                   double dOut, double dAway) override;

private:
    enum class Mode { None, KeySearch, KeyEdit, Attribute, Text };
    void figure(long figAdd, short mark);
    long gsEditKey();
    long gsSetEditString();
    void dimension(long figAdd, double LType, double RType, double dPos, double dOut, double dAway);
    short fidOf(long figAdd) const;

    cadapi::CadRoot* m_root = nullptr;
    Mode m_mode = Mode::None;
    short m_inputMode = 0;
    long m_lastFigure = 0;
    mod_RegAttribute::AttributeSet m_attr;
    std::unique_ptr<cadedit::clsEditAtribute> m_editAtribute;
    std::unique_ptr<cadedit::clsEditString> m_editString;
    std::unique_ptr<cadedit::clsEditKey> m_editKey;
    std::unique_ptr<cadedit::clsEditGroup> m_editGroup;
};

} // namespace cadedit
