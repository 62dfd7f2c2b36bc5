/*
 * Carries out edits on marked figures by having the root walk them and reacting to the callbacks
 * that arrive during the walk. An entry point sets m_mode, and for attribute and text work
 * m_inputMode too, before the request; the callbacks read both to choose the helper and the
 * values, and m_mode returns to None afterwards. Attribute, text and key edits go to helper
 * objects owned here, while a key search goes to mod_LinkKey. The root must be set before a walk,
 * since figure and fidOf use it without a test.
 */
#include "edit/clsEditFigure.h"

#include "api/CadRoot.h"
#include "api/Input.h"
#include "control/mod_LinkKey.h"
#include "edit/clsEditAtribute.h"
#include "edit/clsEditGroup.h"
#include "edit/clsEditKey.h"
#include "edit/clsEditString.h"
#include "store/clsDataBase.h"

namespace cadedit {

clsEditFigure::clsEditFigure()
    : m_editAtribute(std::make_unique<cadedit::clsEditAtribute>()),
      m_editString(std::make_unique<cadedit::clsEditString>()), m_editKey(std::make_unique<cadedit::clsEditKey>()),
      m_editGroup(std::make_unique<cadedit::clsEditGroup>())
{
}

// Defined here because unique_ptr needs the complete helper types to delete them, and the includes
// above supply those.
clsEditFigure::~clsEditFigure() = default;

void clsEditFigure::setClsRoot(cadapi::CadRoot* root)
{
    m_root = root;
    m_editAtribute->setClsRoot(root);
    m_editString->setClsRoot(root);
    m_editKey->setClsRoot(root);
    m_editGroup->setClsRoot(root);
}

// The helpers stay alive and only lose their root, so setClsRoot can connect the object again.
// Until then the entry points return early on the null root.
void clsEditFigure::gsClass_Terminate()
{
    m_editAtribute->gsClass_Terminate();
    m_editString->gsClass_Terminate();
    m_editKey->gsClass_Terminate();
    m_editGroup->gsClass_Terminate();
    m_root = nullptr;
}

// Only a list of exactly one word is matched. -1 means the word is not handled here, but gsEditKey
// and gsSetEditString also return it when there is no root.
long clsEditFigure::gfSendCommand(short intCount, std::vector<std::string>& astrKey)
{
    if (intCount == 1 && !astrKey.empty() && astrKey[0] == "EditKey")
        return gsEditKey();
    if (intCount == 1 && !astrKey.empty() && astrKey[0] == "EditString")
        return gsSetEditString();
    return -1;
}

std::string clsEditFigure::gfGetCommandName(const std::string& astrKey)
{
    if (astrKey == "EditKey")
        return "キー編集";
    if (astrKey == "EditString")
        return "文字編集";
    return "";
}

// Walks all figures, marked or not, and figure passes each key to mod_LinkKey. Unlike gsEditKey it
// leaves the save flag alone.
void clsEditFigure::gsSearchFigureKey()
{
    if (!m_root)
        return;
    m_mode = Mode::KeySearch;
    // Forgets the figure that ended the previous walk. If that was 12 and this walk began with 12,
    // figure would take it for a repeat and skip it.
    m_lastFigure = 0;
    m_root->gsRequestFigureAll(cadapi::CbEditFigure);
    m_mode = Mode::None;
}

long clsEditFigure::gsEditKey()
{
    // The attribute object is tested once here because figure reads FigureKey from it during the
    // walk without a test.
    if (!m_root || !m_root->clsAtribute())
        return -1;
    m_mode = Mode::KeyEdit;
    m_lastFigure = 0;
    m_root->gsRequestFigureMark(cadapi::CbEditFigure);
    m_mode = Mode::None;
    m_root->setSaveCheck(true);
    return 0;
}

long clsEditFigure::gsSetEditString()
{
    if (!m_root)
        return -1;
    const double marked = m_root->dataBase().FigureMarkCount();
    // Text is edited for one figure at a time, so a larger selection only gets the message. The
    // word still counts as handled and returns 0.
    if (marked > 1) {
        m_root->ui().MsgBox("図形が複数選択されています", 0, "");
        return 0;
    }
    // With nothing marked this does nothing and shows no message; the empty-selection message in
    // gsUserInputAppointment is not reached from here.
    if (marked == 1)
        gsUserInputAppointment(501);
    return 0;
}

// Takes a snapshot of the current attributes. Modes 601 and 631 to 633 write their paint values
// from it, so it must be refreshed before them; later changes to the attribute object do not show
// up in m_attr by themselves.
void clsEditFigure::gsSetCuurentAtributeToMe()
{
    cadapi::Atribute* a = m_root ? m_root->clsAtribute() : nullptr;
    if (!a)
        return;
    m_attr.lineColor = static_cast<std::int32_t>(a->LineColor());
    m_attr.lineStyle = a->lineStyle();
    m_attr.lineWidth = static_cast<std::int32_t>(a->LineWidth());
    m_attr.paintForeColor = static_cast<std::int32_t>(a->PaintForeColor());
    m_attr.paintBackColor = static_cast<std::int32_t>(a->PaintBackColor());
    m_attr.paintStyle = a->PaintStyle();
    m_attr.fontName = a->FontName();
    m_attr.fontColor = static_cast<std::int32_t>(a->FontColor());
    m_attr.fontBold = a->FontBold();
    m_attr.fontItalic = a->FontItalic();
    m_attr.fontUnderLine = a->FontUnderLine();
    m_attr.fontStrikeThru = a->FontStrikethru();
    m_attr.fontSize = a->FontSize();
    m_attr.dimSType = a->Dimension_SType();
    m_attr.dimEType = a->Dimension_EType();
    m_attr.dimPosition = a->Dimension_dPos();
    m_attr.dimOutValue = a->Dimension_dOut();
    m_attr.dimAwayValue = a->Dimension_dAway();
    m_attr.dimColor = static_cast<std::int32_t>(a->Dimension_dColor());
}

// Runs one edit over the marked figures: 501 for text, 601 to 656 for attributes; other numbers
// return at once. A number in the range that has no case in the callbacks, such as 610, still
// makes the walk but passes nothing to the attribute setters.
void clsEditFigure::gsUserInputAppointment(short intMode)
{
    if (!m_root)
        return;
    const bool attribute = intMode >= 601 && intMode <= 656;
    if (!attribute && intMode != 501)
        return;
    cadstore::clsDataBase& db = m_root->dataBase();
    // Tested before any state changes, so an empty selection leaves the modes and the save flag as
    // they were.
    if (db.FigureMarkCount() == 0) {
        m_root->ui().MsgBox("図形が選択されていません", 0, "");
        return;
    }
    // Lives until the function returns or throws, so it spans the whole walk.
    cadapi::BusyBracket busy(m_root);
    m_inputMode = intMode;
    m_mode = attribute ? Mode::Attribute : Mode::Text;
    // The helper must know the mode before the request, because its methods are called from the
    // callbacks during the walk.
    if (attribute)
        m_editAtribute->gsSetParameter(intMode);
    else
        m_editString->gsSetParameter(intMode);
    m_root->setSaveCheck(true);
    try {
        m_root->gsRequestFigureMark(cadapi::CbEditFigure);
    } catch (...) {
        // Without this reset, callbacks of a later walk could still be handled as attribute or
        // text edits. The exception then goes on to the caller.
        m_mode = Mode::None;
        throw;
    }
    m_mode = Mode::None;
}

// An unknown figure gives 0, which lies outside 3000 to 3999, so it counts as no dimension.
short clsEditFigure::fidOf(long figAdd) const
{
    const cadstore::clsFigure* f = m_root->dataBase().Figure(figAdd);
    return f ? f->FID : 0;
}

// Each figure once, whichever callback reports it first.
void clsEditFigure::figure(long figAdd, short mark)
{
    // Only the previous figure is remembered, so this relies on the callbacks of one figure
    // arriving together: 7, 7, 9 handles 7 once and 9 once.
    if (figAdd == m_lastFigure)
        return;
    m_lastFigure = figAdd;
    cadstore::clsDataBase& db = m_root->dataBase();
    if (m_mode == Mode::KeySearch) {
        if (const cadstore::clsFigure* f = db.Figure(figAdd))
            cadcontrol::mod_LinkKey::gsCheckFigureKey(f->Key.str());
    } else if (m_mode == Mode::KeyEdit) {
        m_editKey->gsEditKey(figAdd, mark, m_root->clsAtribute()->FigureKey());
    }
}

void clsEditFigure::CB_VectorAtribute(bool&, long, long, long, long lngFigAd, short intMark, long lngLineColor,
                                      short intLineType, short intLineWidth, long lngForeColor, long lngBackColor,
                                      short intStyle)
{
    // Outside attribute mode this callback only serves to report the figure to the key modes.
    if (m_mode != Mode::Attribute) {
        figure(lngFigAd, intMark);
        return;
    }
    const short fid = fidOf(lngFigAd);
    const bool dimension = fid >= 3000 && fid <= 3999;
    switch (m_inputMode) {
    // The line values come from the callback, but the paint values come from the m_attr snapshot.
    case 601:
        m_editAtribute->gsSetLineAtribute(lngFigAd, lngLineColor, intLineType, intLineWidth);
        m_editAtribute->gsSetPaintAtribute(lngFigAd, m_attr.paintForeColor, m_attr.paintBackColor, m_attr.paintStyle);
        break;
    // 620 and 603 split the figures between them: one with FID 2999 takes its line from 620, one
    // with FID 3000 from 603.
    case 620:
        if (!dimension)
            m_editAtribute->gsSetLineAtribute(lngFigAd, lngLineColor, intLineType, intLineWidth);
        break;
    case 603:
        if (dimension)
            m_editAtribute->gsSetLineAtribute(lngFigAd, lngLineColor, intLineType, intLineWidth);
        break;
    case 621:
    case 622:
    case 623:
        m_editAtribute->gsSetLineAtribute_Single(m_inputMode, lngFigAd, lngLineColor, intLineType, intLineWidth);
        break;
    // The one single-value dimension mode handled here, since it goes through the line setter; 651
    // to 655 are handled in dimension.
    case 656:
        if (dimension)
            m_editAtribute->gsSetLineAtribute_Single(m_inputMode, lngFigAd, lngLineColor, intLineType,
                                                     intLineWidth);
        break;
    case 630:
        m_editAtribute->gsSetPaintAtribute(lngFigAd, lngForeColor, lngBackColor, intStyle);
        break;
    case 631:
    case 632:
    case 633:
        // The owner's own paint values: the whole paint group as the word set it.
        m_editAtribute->gsSetPaintAtribute_Single(m_inputMode, lngFigAd, m_attr.paintForeColor,
                                                  m_attr.paintBackColor, m_attr.paintStyle);
        break;
    default: break;
    }
}

// 602 writes the whole font group and 641 to 647 use the single form. There is no FID test, so
// dimension figures that report a font are included.
void clsEditFigure::CB_FontAtribute(bool&, long, long, long, long lngFigAd, short intMark,
                                    const std::string& fontName, long lngFontColor, short intBold, short intItalic,
                                    short intUnderLine, short intStrikethru, short intSize)
{
    if (m_mode != Mode::Attribute) {
        figure(lngFigAd, intMark);
        return;
    }
    if (m_inputMode == 602)
        m_editAtribute->gsSetFontAtribute(lngFigAd, fontName, lngFontColor, intBold, intItalic, intUnderLine,
                                          intStrikethru, intSize);
    else if (m_inputMode >= 641 && m_inputMode <= 647)
        m_editAtribute->gsSetFontAtribute_Single(m_inputMode, lngFigAd, fontName, lngFontColor, intBold, intItalic,
                                                 intUnderLine, intStrikethru, intSize);
}

// Reports the figure so that picture figures take part in key search and key edit; no attribute is
// written from here.
void clsEditFigure::CB_PictureFile(bool&, long, long, long, long lngFigAd, short intMark, const std::string&, double,
                                   double, double, double, double, double, double, double)
{
    figure(lngFigAd, intMark);
}

// Does not go through figure, so repeated text callbacks for one figure are each passed on.
void clsEditFigure::CB_Text(bool&, long, long, long, long lngFigAd, short intMark, const std::string& text,
                            short intFontSize, double X1, double Y1, double X2, double Y2, double X3, double Y3,
                            double X4, double Y4)
{
    if (m_mode == Mode::Text)
        m_editString->gsEditText(lngFigAd, intMark, text, intFontSize, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

// Shared by CB_Dimension and CB_Drawer. For 603 it writes the dimension values while
// CB_VectorAtribute writes the line of the same figure; for 652 a figure with FID 3100 gets the
// single form and one with FID 2000 is left alone.
void clsEditFigure::dimension(long figAdd, double LType, double RType, double dPos, double dOut, double dAway)
{
    if (m_mode != Mode::Attribute)
        return;
    const short fid = fidOf(figAdd);
    if (fid < 3000 || fid > 3999)
        return;
    if (m_inputMode == 603)
        m_editAtribute->gsSetDimensionAtribute(figAdd, LType, RType, dPos, dOut, dAway);
    else if (m_inputMode >= 651 && m_inputMode <= 655)
        m_editAtribute->gsSetDimensionAtribute_Single(m_inputMode, figAdd, LType, RType, dPos, dOut, dAway);
}

void clsEditFigure::CB_Dimension(bool&, long, long, long, long lngFigAd, short, double, double, double, double,
                                 double LType, double RType, double dPos, double dOut, double dAway)
{
    dimension(lngFigAd, LType, RType, dPos, dOut, dAway);
}

// Only the last five values matter here; the coordinates before them are ignored.
void clsEditFigure::CB_Drawer(bool&, long, long, long, long lngFigAd, short, double, double, double, double, double,
                              double, double, double, double, double, double, double, double LType, double RType,
                              double dPos, double dOut, double dAway)
{
    dimension(lngFigAd, LType, RType, dPos, dOut, dAway);
}

} // namespace cadedit
