/*
 * Keeps two attribute records: the getters hand out the current one, and the figure callbacks fill
 * a working one. The edit owner copies the current record through the cadapi::Atribute getters.
 * The plain setters reach the current record alone; the gsSet methods go through msSet, which is
 * given the same change in two forms, one for each record. For marked figures the working record's
 * group goes to the edit owner together with an edit code, so it has to be filled before msApply
 * is called.
 */
#pragma once

// The current drawing attributes (line, paint, font, dimension and the
// figure key) and the Format command group. New figures take the current
// attributes; a Set word changes them, or, while figures are marked, hands
// the change to the edit owner for the marked figures and leaves them as
// they are. The user's stored defaults are read when the object is made
// and written back when it ends, only while editing is allowed.

#include "api/Input.h"
#include "control/mod_RegAttribute.h"
#include "store/CallbackReceiver.h"

#include <functional>
#include <string>
#include <vector>

namespace cadedit {

// Two roles in one object: as cadapi::Atribute it is what the rest of the program asks for current
// values, and as cadstore::CallbackReceiver it listens to the store reporting a figure.
class clsAtribute : public cadapi::Atribute, public cadstore::CallbackReceiver
{
public:
    using Record = mod_RegAttribute::AttributeSet;

    clsAtribute();
    ~clsAtribute() override;
    // The root is not owned. It arrives after construction, so code run from the constructor
    // cannot reach it yet.
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override;

    // Properties, get and let. Assigning any paint value applies the fill
    // rule: no fore colour, no pattern.
    long LineColor() const override { return m_current.lineColor; }
    // Stores into the current record without looking at marked figures, unlike gsSetLineColor. The
    // value is cut to 32 bits where long is wider.
    void setLineColor(long v) { m_current.lineColor = static_cast<std::int32_t>(v); }
    short lineStyle() const override { return m_current.lineStyle; }
    void setLineStyle(short v) { m_current.lineStyle = v; }
    long LineWidth() const override { return m_current.lineWidth; }
    // Taken as short although the getter returns long; clsEditFigure therefore narrows the
    // getter's result back to short without loss.
    void setLineWidth(short v) { m_current.lineWidth = v; }
    short PaintStyle() const override { return m_current.paintStyle; }
    void setPaintStyle(short v) override;
    long PaintForeColor() const override { return m_current.paintForeColor; }
    void setPaintForeColor(long v) override;
    long PaintBackColor() const override { return m_current.paintBackColor; }
    void setPaintBackColor(long v) override;
    long FontColor() const override { return m_current.fontColor; }
    void setFontColor(long v) { m_current.fontColor = static_cast<std::int32_t>(v); }
    std::string FontName() const override { return m_current.fontName; }
    void setFontName(const std::string& v) { m_current.fontName = v; }
    short FontBold() const override { return m_current.fontBold; }
    void setFontBold(short v) { m_current.fontBold = v; }
    short FontItalic() const override { return m_current.fontItalic; }
    void setFontItalic(short v) { m_current.fontItalic = v; }
    // The bool form stores 1 or 0, the short form whatever it is given. A plain int such as
    // setFontItalic(1) fits both equally and does not compile, so callers must pass a real short
    // or bool. The same holds for strikethrough and underline.
    void setFontItalic(bool v) override { m_current.fontItalic = v ? 1 : 0; }
    short FontStrikethru() const override { return m_current.fontStrikeThru; }
    void setFontStrikethru(short v) { m_current.fontStrikeThru = v; }
    void setFontStrikethru(bool v) override { m_current.fontStrikeThru = v ? 1 : 0; }
    short FontSize() const override { return m_current.fontSize; }
    void setFontSize(short v) { m_current.fontSize = v; }
    short FontUnderLine() const override { return m_current.fontUnderLine; }
    void setFontUnderLine(short v) { m_current.fontUnderLine = v; }
    void setFontUnderLine(bool v) override { m_current.fontUnderLine = v ? 1 : 0; }
    // The dimension getters return whole numbers, while the store's callbacks carry the same
    // values as double; a value read here has no fraction.
    short Dimension_SType() const override { return m_current.dimSType; }
    void setDimension_SType(short v) { m_current.dimSType = v; }
    short Dimension_EType() const override { return m_current.dimEType; }
    void setDimension_EType(short v) { m_current.dimEType = v; }
    short Dimension_dPos() const override { return m_current.dimPosition; }
    void setDimension_dPos(short v) { m_current.dimPosition = v; }
    short Dimension_dOut() const override { return m_current.dimOutValue; }
    void setDimension_dOut(short v) { m_current.dimOutValue = v; }
    short Dimension_dAway() const override { return m_current.dimAwayValue; }
    void setDimension_dAway(short v) { m_current.dimAwayValue = v; }
    long Dimension_dColor() const override { return m_current.dimColor; }
    void setDimension_dColor(long v) { m_current.dimColor = static_cast<std::int32_t>(v); }
    // Kept outside the record, so current() does not show it. A key edit in clsEditFigure asks for
    // it again at each marked figure, so it must stay the same until that walk is over.
    std::string FigureKey() const override { return m_figureKey; }
    void setFigureKey(const std::string& key) override { m_figureKey = key; }

    // A reference to the live record: later setter calls show through it. Copy it to keep a fixed
    // state.
    const Record& current() const { return m_current; }

    long gfSendCommand(short intCount, std::vector<std::string>& astrKey) override;
    std::string gfGetCommandName(const std::string& astrKey) override;
    long mfSingle(short intCount, std::vector<std::string>& astrKey, bool blnSend, std::string& strName);

    // The three attribute windows.
    void gsLineFormat();
    void gsFontFormat();
    void gsDimFormat();

    // The order is colour, width, style, whereas the store callback and clsEditAtribute pass
    // colour, style, width. Both are short, so a swap compiles without a word.
    void gsSetLine(long lngColor, short intWidth, short intStyle);
    void gsSetLineColor(long v);
    void gsSetLineWidth(short v);
    void gsSetLineStyle(short v);
    void gsSetPaint(long lngForeColor, long lngBackColor, short intStyle);
    void gsSetForeColor(long v);
    void gsSetFillStyle(short v);
    void gsSetBackColor(long v);
    // Strikethrough comes before underline here, but CB_FontAtribute delivers underline first.
    // Match these by name, not by position.
    void gsSetFont(const std::string& strName, short intSize, long lngColor, short intBold, short intItalic,
                   short intStrikethru, short intUnderLine);
    void gsSetFontName(const std::string& v);
    void gsSetFontSize(short v);
    void gsSetFontColor(long v);
    void gsSetFontBold(short v);
    void gsSetFontItalic(short v);
    void gsSetFontStrikethru(short v);
    void gsSetFontUnderLine(short v);
    void gsSetDimension_SType(short v);
    void gsSetDimension_EType(short v);
    void gsSetDimension_dPos(short v);
    void gsSetDimension_dOut(short v);
    void gsSetDimension_dAway(short v);
    void gsSetDimension_dColor(long v);

    // Receiver 6: the one marked figure's own attributes into the working copy.
    void CB_VectorAtribute(bool&, long, long, long, long, short, long lngLineColor, short intLineType,
                           short intLineWidth, long lngForeColor, long lngBackColor, short intStyle) override;
    void CB_FontAtribute(bool&, long, long, long, long, short, const std::string& fontName, long lngFontColor,
                         short intFontBold, short intFontItalic, short intFontUnderLine, short intFontStrikethru,
                         short intFontSize) override;
    // No colour is among the values: a dimension's colour is changed through its line attributes,
    // under code 656.
    void CB_Dimension(bool&, long, long, long, long, short, double, double, double, double, double LType,
                      double RType, double dPos, double dOut, double dAway) override;
    // Carries twelve coordinates instead of four, then the same five dimension values as
    // CB_Dimension.
    void CB_Drawer(bool&, long, long, long, long, short, double, double, double, double, double, double, double,
                   double, double, double, double, double, double LType, double RType, double dPos, double dOut,
                   double dAway) override;

private:
    // Names the part of the working copy that is handed over. The edit codes follow the same
    // split: 620 to 623 line, 630 to 633 paint, 641 to 647 font, 651 to 656 dimension.
    enum class Group { Line, Paint, Font, Dimension };
    short mfGetMarkClass() const;
    short msPrepareWork();
    // toWork is given the record to change; toCurrent is given nothing and must reach the current
    // values through its captures. Both must express the same change, since the marked figures
    // decide which of them counts.
    void msSet(Group group, short intCode, const std::function<void(Record&)>& toWork,
               const std::function<void()>& toCurrent);
    // The working copy's group to the edit owner, then the edit of intCode.
    void msApply(short intMarkClass, Group group, short intCode);
    void msDimensionFromWork(double LType, double RType, double dPos, double dOut, double dAway);
    void msWriteDefaults();

    cadapi::CadRoot* m_root = nullptr;
    Record m_current;
    // Separate from m_current, so that loading a marked figure's values does not alter what new
    // figures will take.
    Record m_work;
    std::string m_figureKey;
    bool m_written = false;
};

} // namespace cadedit
