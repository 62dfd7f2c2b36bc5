/*
 * Keeps the current drawing attributes and carries each change either to them or to the marked
 * figures. Command words enter at gfSendCommand, which opens a dialog, reads a value or calls a
 * gsSet method. Those methods share msSet: with nothing marked the value goes into m_current,
 * otherwise into m_work, which msApply hands to the edit command. Before that, msPrepareWork fills
 * m_work from m_current and, for a single marked figure, asks for the figure's own values, which
 * arrive through the CB_ methods. The constructor loads m_current from the settings store and
 * gsClass_Terminate writes it back.
 */
#include "edit/clsAtribute.h"

#include "api/CadRoot.h"
#include "edit/EditForms.h"
#include "edit/clsEditFigure.h"
#include "store/clsDataBase.h"
#include "vb/Conversions.h"

#include <cmath>
#include <functional>

namespace cadedit {

namespace {

// A value word: its leading number, rounded to the width; beyond the width
// it is the overflow error the router reports.
long longOf(const std::string& word) { return vb::CLng(vb::Variant(vb::Val(word))); }
// Shares the text route of longOf but ends in a short; the overload below takes numbers that are
// already doubles.
short intOf(const std::string& word) { return vb::CInt(vb::Variant(vb::Val(word))); }
short intOf(double v) { return vb::CInt(vb::Variant(v)); }

// Pairs a command word with the caption shown for it. The table serves both as the list of valid
// single words and as the source of captions, so a new single word needs an entry here as well as
// a branch in mfSingle.
struct Caption
{
    const char* word;
    const char* caption;
};

// The single words in table order: the dialogs, then the Get words.
constexpr Caption kSingle[] = {
    {"FormatVector", "図形書式"},
    {"FormatLine", "図形書式"},
    {"FormatPaint", "図形書式"},
    {"FormatFont", "文字書式"},
    {"FormatDimension", "寸法書式"},
    {"FormatGetLineColor", "線色取得"},
    {"FormatGetLineWidth", "線太取得"},
    {"FormatGetLineStyle", "線種取得"},
    {"FormatGetForeColor", "前景色取得"},
    {"FormatGetBackColor", "背景色取得"},
    {"FormatGetFillStyle", "中塗種取得"},
    {"FormatGetFontName", "文字名取得"},
    {"FormatGetFontColor", "文字色取得"},
    {"FormatGetFontBold", "文字強調取得"},
    {"FormatGetFontStrikethru", "文字取消取得"},
    {"FormatGetFontUnderLine", "文字下線取得"},
    {"FormatGetFontSize", "文字サイズ取得"},
    {"FormatGetDimArrowTypeS", "寸法線始形取得"},
    {"FormatGetDimArrowTypeE", "寸法線終形取得"},
    {"FormatGetDimDispType", "寸法線数値位置取得"},
    {"FormatGetDimDispAway", "寸法線数値離取得"},
    {"FormatGetDimDispOut", "寸法線飛出量取得"},
    {"FormatGetDimColor", "寸法線色取得 "},
};

} // namespace

// Loads the stored attributes into m_current and then copies them to m_work, so both start out
// equal.
clsAtribute::clsAtribute()
{
    // Through the properties, so that the fill rule acts on the stored paint.
    const Record stored = mod_RegAttribute::gfReadAttributeDefaults();
    setLineColor(stored.lineColor);
    setLineStyle(stored.lineStyle);
    setLineWidth(static_cast<short>(stored.lineWidth));
    setPaintStyle(stored.paintStyle);
    setPaintForeColor(stored.paintForeColor);
    setPaintBackColor(stored.paintBackColor);
    setFontName(stored.fontName);
    setFontColor(stored.fontColor);
    setFontBold(stored.fontBold);
    setFontItalic(stored.fontItalic);
    setFontUnderLine(stored.fontUnderLine);
    setFontStrikethru(stored.fontStrikeThru);
    setFontSize(stored.fontSize);
    // The dimension values play no part in the fill rule, so they are stored directly.
    m_current.dimSType = stored.dimSType;
    m_current.dimEType = stored.dimEType;
    m_current.dimPosition = stored.dimPosition;
    m_current.dimOutValue = stored.dimOutValue;
    m_current.dimAwayValue = stored.dimAwayValue;
    m_current.dimColor = stored.dimColor;
    m_work = m_current;
}

// An exception leaving a destructor would end the program, so a failed write is swallowed here.
clsAtribute::~clsAtribute()
{
    try {
        gsClass_Terminate();
    } catch (...) {
        // A failing settings store cannot be reported while the engine ends.
    }
}

// Writes the attributes back at most once. The root is cleared first, so a second call, such as
// the one from the destructor, finds none and does nothing. From then on mfGetMarkClass answers 0
// and setters touch m_current alone.
void clsAtribute::gsClass_Terminate()
{
    cadapi::CadRoot* root = m_root;
    m_root = nullptr;
    if (root && !m_written && root->EditEnable()) {
        // Set before the write, so a write that throws is not tried again.
        m_written = true;
        // Stores m_current and not m_work, so values picked for marked figures do not become the
        // defaults of the next session.
        mod_RegAttribute::gsWriteAttributeDefaults(m_current);
    }
}

// ---- fill rule ----

void clsAtribute::setPaintStyle(short v)
{
    // A style needs a foreground colour: with the foreground at -1, setting style 3 ends up as 0,
    // while with the foreground at 255 it stays 3.
    m_current.paintStyle = v;
    if (m_current.paintForeColor < 0)
        m_current.paintStyle = 0;
}

void clsAtribute::setPaintForeColor(long v)
{
    // Removing the colour also drops the pattern, and bringing the colour back does not restore
    // it: from colour 255 and style 3, setting -1 gives style 0, and setting 255 again leaves it
    // at 0.
    m_current.paintForeColor = static_cast<std::int32_t>(v);
    if (m_current.paintForeColor < 0)
        m_current.paintStyle = 0;
}

void clsAtribute::setPaintBackColor(long v)
{
    m_current.paintBackColor = static_cast<std::int32_t>(v);
    // The test looks at the foreground, not the background just stored; a negative background is
    // allowed together with a pattern.
    if (m_current.paintForeColor < 0)
        m_current.paintStyle = 0;
}

// ---- words ----

long clsAtribute::gfSendCommand(short intCount, std::vector<std::string>& astrKey)
{
    // An empty list answers -1, as does an unknown word in the one-word and two-word forms. The
    // longer forms answer 0 at the end whether or not a branch matched.
    if (astrKey.empty())
        return -1;
    // Gives a word by its place, or an empty string when the list is shorter than intCount claims.
    // The empty string is static because the lambda returns a reference, which must stay valid
    // after it ends.
    const auto word = [&](std::size_t i) -> const std::string& {
        static const std::string none;
        return i < astrKey.size() ? astrKey[i] : none;
    };
    // A single word is a dialog or Get word, so mfSingle's answer, possibly an attribute value,
    // goes straight back to the caller.
    if (intCount == 1) {
        std::string caption;
        return mfSingle(intCount, astrKey, true, caption);
    }
    const std::string& w = astrKey[0];
    // Two words are a name and its value. Colours are read as long and the other numbers as short,
    // while the font name is taken as it stands.
    if (intCount == 2) {
        const std::string& v = word(1);
        if (w == "FormatSetLineColor") gsSetLineColor(longOf(v));
        else if (w == "FormatSetLineWidth") gsSetLineWidth(intOf(v));
        else if (w == "FormatSetLineStyle") gsSetLineStyle(intOf(v));
        else if (w == "FormatSetForeColor") gsSetForeColor(longOf(v));
        else if (w == "FormatSetBackColor") gsSetBackColor(longOf(v));
        else if (w == "FormatSetFillStyle") gsSetFillStyle(intOf(v));
        else if (w == "FormatSetFontColor") gsSetFontColor(longOf(v));
        else if (w == "FormatSetFontName") gsSetFontName(v);
        else if (w == "FormatSetFontBold") gsSetFontBold(intOf(v));
        else if (w == "FormatSetFontStrike" || w == "FormatSetFontStrikethru") gsSetFontStrikethru(intOf(v));
        else if (w == "FormatSetFontUnderLine") gsSetFontUnderLine(intOf(v));
        else if (w == "FormatSetFontSize") gsSetFontSize(intOf(v));
        else if (w == "FormatSetDimArrowTypeS") gsSetDimension_SType(intOf(v));
        else if (w == "FormatSetDimArrowTypeE") gsSetDimension_EType(intOf(v));
        else if (w == "FormatSetDimDispType") gsSetDimension_dPos(intOf(v));
        else if (w == "FormatSetDimDispAway") gsSetDimension_dAway(intOf(v));
        else if (w == "FormatSetDimDispOut") gsSetDimension_dOut(intOf(v));
        else if (w == "FormatSetDimColor") gsSetDimension_dColor(longOf(v));
        else return -1;
        return 0;
    }
    // The group words carry their values in a fixed order: colour, width, style for the line;
    // foreground, background, style for the paint; name, size, colour, bold, italic,
    // strikethrough, underline for the font. Each group is passed in one call, so marked figures
    // get it as one edit.
    if (w == "FormatSetLine" && intCount >= 4)
        gsSetLine(longOf(word(1)), intOf(word(2)), intOf(word(3)));
    else if (w == "FormatSetPaint" && intCount >= 4)
        gsSetPaint(longOf(word(1)), longOf(word(2)), intOf(word(3)));
    else if (w == "FormatSetFont" && intCount >= 7)
        gsSetFont(word(1), intOf(word(2)), longOf(word(3)), intOf(word(4)), intOf(word(5)), intOf(word(6)),
                  intOf(word(7)));
    return 0;
}

// Runs mfSingle with sending switched off, so looking up a caption does not open the dialog. An
// unknown word gives an empty string.
std::string clsAtribute::gfGetCommandName(const std::string& astrKey)
{
    std::vector<std::string> words{astrKey};
    std::string caption;
    mfSingle(1, words, false, caption);
    return caption;
}

// Looks the word up in the table first and then, if blnSend is set, carries it out. The caption is
// filled in either way, and a word outside the table answers -1 with the caption left empty. The
// list must hold at least one word, because at(0) throws on an empty one.
long clsAtribute::mfSingle(short, std::vector<std::string>& astrKey, bool blnSend, std::string& strName)
{
    strName.clear();
    const std::string& w = astrKey.at(0);
    const Caption* found = nullptr;
    for (const Caption& c : kSingle)
        if (w == c.word)
            found = &c;
    if (!found)
        return -1;
    strName = found->caption;
    // A name lookup stops here, before any dialog or value.
    if (!blnSend)
        return 0;
    // Get words report the current attributes, even while figures with other values are marked.
    const Record& a = m_current;
    if (w == "FormatVector" || w == "FormatLine" || w == "FormatPaint") gsLineFormat();
    else if (w == "FormatFont") gsFontFormat();
    else if (w == "FormatDimension") gsDimFormat();
    else if (w == "FormatGetLineColor") return a.lineColor;
    else if (w == "FormatGetLineWidth") return a.lineWidth;
    else if (w == "FormatGetLineStyle") return a.lineStyle;
    else if (w == "FormatGetForeColor") return a.paintForeColor;
    else if (w == "FormatGetBackColor") return a.paintBackColor;
    else if (w == "FormatGetFillStyle") return a.paintStyle;
    else if (w == "FormatGetFontName") {
        // The name goes back as text in the word list's second place.
        if (astrKey.size() < 2)
            astrKey.resize(2);
        astrKey[1] = a.fontName;
        return 0;
    }
    else if (w == "FormatGetFontColor") return a.fontColor;
    else if (w == "FormatGetFontBold") return a.fontBold;
    else if (w == "FormatGetFontStrikethru") return a.fontStrikeThru;
    else if (w == "FormatGetFontUnderLine") return a.fontUnderLine;
    else if (w == "FormatGetFontSize") return a.fontSize;
    else if (w == "FormatGetDimArrowTypeS") return a.dimSType;
    else if (w == "FormatGetDimArrowTypeE") return a.dimEType;
    else if (w == "FormatGetDimDispType") return a.dimPosition;
    else if (w == "FormatGetDimDispAway") return a.dimAwayValue;
    else if (w == "FormatGetDimDispOut") return a.dimOutValue;
    else if (w == "FormatGetDimColor") return a.dimColor;
    return 0;
}

// ---- working copy ----

short clsAtribute::mfGetMarkClass() const
{
    // Sorts the number of marked figures into three classes: 0 for none, 1 for exactly one, 2 for
    // several. A count of 5 gives 2. Without a root nothing can be marked, so the answer is 0.
    if (!m_root)
        return 0;
    const double n = std::nearbyint(m_root->dataBase().FigureMarkCount());
    return n <= 0 ? 0 : n == 1 ? 1 : 2;
}

// Resets m_work and returns the mark class. Every setter and dialog starts here, so leftovers from
// an earlier pick cannot leak into the next one.
short clsAtribute::msPrepareWork()
{
    const short markClass = mfGetMarkClass();
    // Must come before the request below. A figure reports just the groups it has, and the rest
    // keep the current values; copying afterwards would wipe out what it reported.
    m_work = m_current;
    // One figure can supply its own values, but several may differ, so for class 2 the current
    // attributes stay as the starting point. The callers read m_work straight after this returns,
    // so they count on the CB_ methods having been called by then. Class 1 also implies that
    // m_root is set.
    if (markClass == 1)
        m_root->gsRequestFigureMark(cadapi::CbAtribute);
    return markClass;
}

// Hands one group of m_work to the edit command and starts the edit there. It uses m_root without
// a test, because msSet comes here only when the mark class is not 0, which needs a root.
void clsAtribute::msApply(short, Group group, short intCode)
{
    const Record& w = m_work;
    // The cast gives null when the slot has no owner or one of another type, and the pick is then
    // dropped.
    auto* owner = dynamic_cast<clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure));
    if (!owner)
        return;
    // The whole group is copied over, including the values the user did not change, so the owner
    // does not work with values left from an earlier edit.
    switch (group) {
    case Group::Line:
        owner->setLineColor(w.lineColor);
        owner->setLineWidth(static_cast<short>(w.lineWidth));
        owner->setLineStyle(w.lineStyle);
        break;
    case Group::Paint:
        owner->setPaintForeColor(w.paintForeColor);
        owner->setPaintBackColor(w.paintBackColor);
        owner->setPaintStyle(w.paintStyle);
        break;
    case Group::Font:
        owner->setFontName(w.fontName);
        owner->setFontColor(w.fontColor);
        owner->setFontBold(w.fontBold);
        owner->setFontItalic(w.fontItalic);
        owner->setFontUnderLine(w.fontUnderLine);
        owner->setFontStrikethru(w.fontStrikeThru);
        owner->setFontSize(w.fontSize);
        break;
    case Group::Dimension:
        owner->setDimension_SType(w.dimSType);
        owner->setDimension_EType(w.dimEType);
        owner->setDimension_dPos(w.dimPosition);
        owner->setDimension_dOut(w.dimOutValue);
        owner->setDimension_dAway(w.dimAwayValue);
        owner->setDimension_dColor(w.dimColor);
        // Dimensions and leaders are drawn in their line colour, so the dimension colour has to go
        // there too.
        owner->setLineColor(w.dimColor);
        break;
    }
    // A value picked while figures are being made goes to the marked ones
    // (the figure just made) and leaves the user making figures: the next
    // click on the drawing starts the next figure, not a selection.
    const short mode = m_root->intInputmode();
    // Both are read before the call below, which may change the input mode; afterwards the submode
    // to return to could be lost.
    const short sub = m_root->intSubMode(mode);
    owner->gsUserInputAppointment(intCode);
    // Goes back to mode 2 only if the user was in it and the edit has left it.
    if (mode == 2 && m_root->intInputmode() != 2)
        m_root->gsContinuInputMode(2, sub);
}

// ---- setters ----

// With figures marked the pick is theirs alone: they take the working
// copy's group (the new value normalised there) as one edit that Ctrl+Z
// takes back whole, and the current attributes, which the next figure and
// the stored settings take, stay as they were. With nothing marked the new
// value becomes current, through the properties.
void clsAtribute::msSet(Group group, short intCode, const std::function<void(Record&)>& toWork,
                        const std::function<void()>& toCurrent)
{
    // Prepared first, because toWork changes single fields on top of what is already in m_work.
    // With one figure marked that has width 3, picking a new line colour leaves 3 in the group
    // that is sent. Exactly one of the two functions runs.
    const short m = msPrepareWork();
    if (m == 0) {
        toCurrent();
        return;
    }
    toWork(m_work);
    msApply(m, group, intCode);
}

void clsAtribute::gsSetLine(long lngColor, short intWidth, short intStyle)
{
    msSet(
        Group::Line, 620,
        [&](Record& w) {
            // Colours arrive as long, whose size depends on the platform, and are kept in 32 bits.
            w.lineColor = static_cast<std::int32_t>(lngColor);
            w.lineWidth = intWidth;
            w.lineStyle = intStyle;
        },
        [&] {
            setLineColor(lngColor);
            setLineWidth(intWidth);
            setLineStyle(intStyle);
        });
}

void clsAtribute::gsSetLineColor(long v)
{
    msSet(Group::Line, 621, [&](Record& w) { w.lineColor = static_cast<std::int32_t>(v); }, [&] { setLineColor(v); });
}

void clsAtribute::gsSetLineWidth(short v)
{
    msSet(Group::Line, 622, [&](Record& w) { w.lineWidth = v; }, [&] { setLineWidth(v); });
}

void clsAtribute::gsSetLineStyle(short v)
{
    msSet(Group::Line, 623, [&](Record& w) { w.lineStyle = v; }, [&] { setLineStyle(v); });
}

// For marked figures the three values are taken as given; for the current attributes they pass
// through the fill rule.
void clsAtribute::gsSetPaint(long lngForeColor, long lngBackColor, short intStyle)
{
    msSet(
        Group::Paint, 630,
        [&](Record& w) {
            w.paintForeColor = static_cast<std::int32_t>(lngForeColor);
            w.paintBackColor = static_cast<std::int32_t>(lngBackColor);
            w.paintStyle = intStyle;
        },
        [&] {
            // The foreground goes first, because setPaintStyle checks it. From a current
            // foreground of -1, a call with 255 and style 2 keeps the 2; with the style set first
            // it would be forced to 0.
            setPaintForeColor(lngForeColor);
            setPaintBackColor(lngBackColor);
            setPaintStyle(intStyle);
        });
}

void clsAtribute::gsSetForeColor(long v)
{
    msSet(
        Group::Paint, 631,
        [&](Record& w) {
            // Traced for a marked figure: colour 255 on style 0 gives style 1 and background -1;
            // colour 255 on style 3 keeps the 3 and the background; colour -1 gives style 0.
            w.paintForeColor = static_cast<std::int32_t>(v);
            // A colour without a pattern fills solid, no colour fills nothing.
            if (w.paintForeColor > 0 && w.paintStyle == 0) {
                w.paintStyle = 1;
                w.paintBackColor = -1;
            } else if (w.paintForeColor <= 0) {
                w.paintStyle = 0;
            }
        },
        [&] { setPaintForeColor(v); });
}

void clsAtribute::gsSetBackColor(long v)
{
    msSet(Group::Paint, 632, [&](Record& w) { w.paintBackColor = static_cast<std::int32_t>(v); },
          [&] { setPaintBackColor(v); });
}

void clsAtribute::gsSetFillStyle(short v)
{
    msSet(
        Group::Paint, 633,
        [&](Record& w) {
            // Keeps colour and style in step for marked figures. Style 0 sets the foreground to
            // -1; style 3 on a foreground of -1 makes it 0 with background -1; style 3 on
            // foreground 255 changes the style alone.
            w.paintStyle = v;
            if (v == 0) {
                w.paintForeColor = -1;
            } else if (w.paintForeColor == -1) {
                w.paintForeColor = 0;
                w.paintBackColor = -1;
            }
        },
        [&] { setPaintStyle(v); });
}

// Sends all seven font values as one edit under one code, where separate calls to the single
// setters would make seven.
void clsAtribute::gsSetFont(const std::string& strName, short intSize, long lngColor, short intBold,
                            short intItalic, short intStrikethru, short intUnderLine)
{
    msSet(
        Group::Font, 602,
        [&](Record& w) {
            w.fontName = strName;
            w.fontSize = intSize;
            w.fontColor = static_cast<std::int32_t>(lngColor);
            w.fontBold = intBold;
            w.fontItalic = intItalic;
            w.fontStrikeThru = intStrikethru;
            w.fontUnderLine = intUnderLine;
        },
        [&] {
            setFontName(strName);
            setFontSize(intSize);
            setFontColor(lngColor);
            setFontBold(intBold);
            setFontItalic(intItalic);
            setFontStrikethru(intStrikethru);
            setFontUnderLine(intUnderLine);
        });
}

// Builds a setter for a value that needs no adjusting in the working copy: the field is assigned
// for marked figures, the property called otherwise. The lambdas capture v by reference, which
// holds because msSet runs them before it returns. Setters with extra rules, such as
// gsSetFillStyle, are written out above.
#define ONE_VALUE_SETTER(name, group, field, type, property, code)                                              \
    void clsAtribute::name(type v)                                                                             \
    {                                                                                                          \
        msSet(Group::group, code, [&](Record& w) { w.field = v; }, [&] { property(v); });                      \
    }

// Each line gives the method, its group, the record field, the parameter type, the property and
// the code passed to the edit command. The group must be the one holding the field, or msApply
// would not copy the new value.
ONE_VALUE_SETTER(gsSetFontColor, Font, fontColor, long, setFontColor, 641)
ONE_VALUE_SETTER(gsSetFontName, Font, fontName, const std::string&, setFontName, 642)
ONE_VALUE_SETTER(gsSetFontBold, Font, fontBold, short, setFontBold, 643)
ONE_VALUE_SETTER(gsSetFontSize, Font, fontSize, short, setFontSize, 644)
ONE_VALUE_SETTER(gsSetFontItalic, Font, fontItalic, short, setFontItalic, 645)
ONE_VALUE_SETTER(gsSetFontUnderLine, Font, fontUnderLine, short, setFontUnderLine, 646)
ONE_VALUE_SETTER(gsSetFontStrikethru, Font, fontStrikeThru, short, setFontStrikethru, 647)
ONE_VALUE_SETTER(gsSetDimension_SType, Dimension, dimSType, short, setDimension_SType, 651)
ONE_VALUE_SETTER(gsSetDimension_EType, Dimension, dimEType, short, setDimension_EType, 652)
ONE_VALUE_SETTER(gsSetDimension_dPos, Dimension, dimPosition, short, setDimension_dPos, 653)
ONE_VALUE_SETTER(gsSetDimension_dOut, Dimension, dimOutValue, short, setDimension_dOut, 654)
ONE_VALUE_SETTER(gsSetDimension_dAway, Dimension, dimAwayValue, short, setDimension_dAway, 655)
ONE_VALUE_SETTER(gsSetDimension_dColor, Dimension, dimColor, long, setDimension_dColor, 656)
#undef ONE_VALUE_SETTER

// ---- dialogs ----

void clsAtribute::gsLineFormat()
{
    // Gives the form the starting values and the mark class, which tells it whether none, one or
    // several figures are marked.
    const short m = msPrepareWork();
    Record& w = m_work;
    // The width and colours go through locals because the record keeps them in other integer types
    // than the form is given; the locals last for this call only.
    short width = static_cast<short>(w.lineWidth);
    long lineColor = w.lineColor, fore = w.paintForeColor, back = w.paintBackColor;
    editForms().attributeLine(m_root, m, lineColor, w.lineStyle, width, fore, back, w.paintStyle);
}

// With one text figure marked the form opens with that figure's font, otherwise with the current
// one.
void clsAtribute::gsFontFormat()
{
    const short m = msPrepareWork();
    Record& w = m_work;
    long colour = w.fontColor;
    editForms().attributeFont(m_root, m, w.fontName, w.fontSize, colour, w.fontBold, w.fontItalic,
                              w.fontStrikeThru, w.fontUnderLine);
}

void clsAtribute::gsDimFormat()
{
    const short m = msPrepareWork();
    Record& w = m_work;
    // For a single marked dimension or leader this is the figure's line colour, put there by
    // msDimensionFromWork.
    long colour = w.dimColor;
    editForms().attributeDimension(m_root, m, w.dimSType, w.dimEType, w.dimPosition, w.dimOutValue,
                                   w.dimAwayValue, colour);
}

// ---- receiver 6 ----

void clsAtribute::CB_VectorAtribute(bool&, long, long, long, long, short, long lngLineColor, short intLineType,
                                    short intLineWidth, long lngForeColor, long lngBackColor, short intStyle)
{
    // Takes over the line and paint values of the marked figure during msPrepareWork. They are
    // stored as reported, without the fill rule, and m_current is not touched.
    m_work.lineColor = static_cast<std::int32_t>(lngLineColor);
    m_work.lineStyle = intLineType;
    m_work.lineWidth = intLineWidth;
    m_work.paintForeColor = static_cast<std::int32_t>(lngForeColor);
    m_work.paintBackColor = static_cast<std::int32_t>(lngBackColor);
    m_work.paintStyle = intStyle;
}

// Does the same for the font group, leaving line, paint and dimension values in m_work as they
// are.
void clsAtribute::CB_FontAtribute(bool&, long, long, long, long, short, const std::string& fontName,
                                  long lngFontColor, short intFontBold, short intFontItalic, short intFontUnderLine,
                                  short intFontStrikethru, short intFontSize)
{
    m_work.fontName = fontName;
    m_work.fontColor = static_cast<std::int32_t>(lngFontColor);
    m_work.fontBold = intFontBold;
    m_work.fontItalic = intFontItalic;
    m_work.fontUnderLine = intFontUnderLine;
    m_work.fontStrikeThru = intFontStrikethru;
    m_work.fontSize = intFontSize;
}

// Shared by dimensions and leaders. The figure reports types and distances as doubles, which intOf
// turns into short; a value beyond that range raises the overflow error.
void clsAtribute::msDimensionFromWork(double LType, double RType, double dPos, double dOut, double dAway)
{
    m_work.dimSType = intOf(LType);
    m_work.dimEType = intOf(RType);
    m_work.dimPosition = intOf(dPos);
    m_work.dimOutValue = intOf(dOut);
    m_work.dimAwayValue = intOf(dAway);
    // Uses the line colour as it stands in m_work at this moment, so CB_VectorAtribute has to have
    // run before for it to be the figure's own; otherwise it is the current line colour.
    m_work.dimColor = m_work.lineColor;
}

// The four coordinates are ignored, since just the last five values are attributes.
void clsAtribute::CB_Dimension(bool&, long, long, long, long, short, double, double, double, double, double LType,
                               double RType, double dPos, double dOut, double dAway)
{
    msDimensionFromWork(LType, RType, dPos, dOut, dAway);
}

// A leader differs from a dimension only in having more coordinates, which are ignored as well.
void clsAtribute::CB_Drawer(bool&, long, long, long, long, short, double, double, double, double, double, double,
                            double, double, double, double, double, double, double LType, double RType,
                            double dPos, double dOut, double dAway)
{
    msDimensionFromWork(LType, RType, dPos, dOut, dAway);
}

} // namespace cadedit
