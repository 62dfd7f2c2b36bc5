/*
 * Carries out the command words of the Tool group. A word is looked up in the tables below and
 * ends in a scale, snap or grid setting, a window from toolForms(), or a run of clsLineFrame; the
 * same lookup with sending switched off just yields the caption. The batch run for database
 * references works by callback instead: gfEditDataBaseRun puts its parameters into members and
 * requests the marked figures, and the CB_ methods read those members while they rewrite each
 * figure. The first figure of a run fixes the corner offsets that later ones may take over, so the
 * figures depend on their order. Work on the drawing goes through root(), which throws as long as
 * no CadRoot is set.
 */
#include "tools/clsTool.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/Display.h"
#include "api/FigurePainter.h"
#include "api/Input.h"
#include "api/OutputDispatcher.h"
#include "control/mod_FileCharacter.h"
#include "control/mod_SelCommand.h"
#include "store/clsDataBase.h"
#include "tools/ToolForms.h"
#include "tools/clsLineFrame.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Variant.h"

#include <string_view>

namespace cadfiles {

namespace {

// One row of the scale table or the snap table. In the first, scale 0 asks the user for a value;
// in the second, scale holds the snap interval and 0 switches snapping off.
struct ScaleWord
{
    std::string_view word, caption;
    short scale;
};

// The scale words; "ToolScale1Set/50" is spelt so on purpose, hosts send it.
constexpr ScaleWord kScaleWords[] = {
    {"ToolScaleSet1/1", "縮尺 1/1", 1},       {"ToolScaleSet1/10", "縮尺 1/10", 10},
    {"ToolScaleSet1/20", "縮尺 1/20", 20},    {"ToolScale1Set/50", "縮尺 1/50", 50},
    {"ToolScaleSet1/100", "縮尺 1/100", 100}, {"ToolScaleSet1/200", "縮尺 1/200", 200},
    {"ToolScaleSetFree", "縮尺 任意", 0},
};

constexpr ScaleWord kSnapWords[] = {
    {"ToolSnapOff", "スナップ OFF", 0},   {"ToolSnap1_", "スナップ  1", 1},  {"ToolSnap2_", "スナップ  2", 2},
    {"ToolSnap3_", "スナップ  3", 3},     {"ToolSnap4_", "スナップ  4", 4},  {"ToolSnap5_", "スナップ  5", 5},
    {"ToolSnap10_", "スナップ 10", 10},
};

// A word that is neither a scale nor a snap setting. With changes set, the drawing is flagged for
// the save check after the word has run.
struct Word
{
    std::string_view word, caption;
    bool changes;
};

// A new row here also needs its branch in mfSingle; without one the word is accepted, does nothing
// and answers 0.
constexpr Word kWords[] = {
    {"ToolSetGridDialog", "グリッド", false},
    {"ToolGetGridInterval", "グリッド間隔取得", false},
    {"ToolGetSnapSwitch", "スナップフラグ取得", false},
    {"ToolGetSnapInterval", "スナップ間隔取得", false},
    {"ToolSetLayer", "レイヤ設定", true},
    {"ToolMoveLayer", "レイヤ移動", true},
    {"ToolRefreshLayer", "", false},
    {"ToolKeyLink", "ハイパーリンク", true},
    {"ToolSetPaper", "作図紙指定", false},
    {"ToolEditDBFile", "DB参照編集", false},
    {"ToolViewDBFile", "DB参照表示", false},
    {"ToolSummaryOfRepetitionLine", "重複線の整理", true},
    {"ToolLineToPoly", "単線の多角形化", true},
    {"ToolRoundingByScale", "縮尺率による丸め", true},
    {"ToolDBFrameRound", "交点吸着", true},
};

// The arrow pointer while a window or a run works; the control's own after.
class PointerFrame
{
public:
    explicit PointerFrame(cadapi::CadRoot& root) : m_root(root) { m_root.gsSetDefaultMouse(); }
    ~PointerFrame()
    {
        // An exception leaving a destructor ends the program, at the latest when another one is
        // already unwinding the stack, so it stops here.
        try {
            m_root.gsSetSystemMouse();
        } catch (...) {
            // The pointer comes back with the next mode change.
        }
    }
    // A copy would switch the pointer back a second time, and possibly while the window is still
    // open.
    PointerFrame(const PointerFrame&) = delete;
    PointerFrame& operator=(const PointerFrame&) = delete;

private:
    cadapi::CadRoot& m_root;
};

std::string numberText(double v) { return vb::CStr(vb::Variant(v)); }

void setSource(const char* proc) { mod_SelCommand::gsSetErrorSource("clsTool", proc); }

} // namespace

cadapi::CadRoot& clsTool::root()
{
    if (!m_root)
        throw vb::Error(91, "clsTool", "Object variable or With block variable not set");
    return *m_root;
}

void clsTool::send(std::vector<std::string> words)
{
    // The count is taken before the list is padded to 17 entries, so the receiver learns how many
    // words are real; the rest are empty strings.
    const auto n = static_cast<short>(words.size());
    words.resize(17);
    root().gfSendCommandPlural(n, words);
}

void clsTool::paintAll()
{
    if (cadapi::FigurePainter* painter = root().clsOutputFigure())
        painter->gsPaintAll();
}

long clsTool::gfSendCommand(short intCount, std::vector<std::string>& strKey)
{
    // A list shorter than intCount yields empty words instead of a read past its end.
    auto w = [&](std::size_t i) { return i < strKey.size() ? strKey[i] : std::string(); };
    std::string caption;
    if (intCount == 1)
        return mfSingle(w(0), true, caption);
    if (intCount == 2)
        return mfPlural(w(0), w(1));
    return 0;
}

std::string clsTool::gfGetCommandName(const std::string& astrKey)
{
    std::string caption;
    // With sending off, mfSingle returns before it touches root(), so captions are available
    // without a CadRoot. An unknown word leaves the caption empty.
    mfSingle(astrKey, false, caption);
    return caption;
}

long clsTool::mfSingle(const std::string& word, bool blnSend, std::string& strName)
{
    for (const ScaleWord& s : kScaleWords) {
        if (word != s.word)
            continue;
        strName = s.caption;
        if (blnSend)
            gsSetScale(s.scale);
        // Scale and snap words answer -1 both when sent and when merely looked up, the same number
        // as an unknown word. What sets them apart is strName, which an unknown word leaves
        // untouched.
        return -1;
    }
    for (const ScaleWord& s : kSnapWords) {
        if (word != s.word)
            continue;
        strName = s.caption;
        if (blnSend)
            gsSetSnap(s.scale != 0, s.scale);
        return -1;
    }
    const Word* found = nullptr;
    for (const Word& w : kWords)
        if (word == w.word)
            found = &w;
    if (!found)
        return -1;
    strName = found->caption;
    if (!blnSend)
        return 0;
    // Stays 0 for words that act; the three query words put their value here. For the snap switch
    // that is -1 for on and 0 for off.
    long answer = 0;
    cadapi::Convert* convert = root().clsConvert();
    const std::string_view w = found->word;
    if (w == "ToolSetGridDialog")
        gsSetGrid();
    else if (w == "ToolGetGridInterval")
        answer = vb::CLng(vb::Variant(convert->dblGridX()));
    else if (w == "ToolGetSnapSwitch")
        answer = convert->Snap() ? -1 : 0;
    else if (w == "ToolGetSnapInterval")
        answer = convert->intSnapX();
    else if (w == "ToolSetLayer")
        gsSetLayer();
    else if (w == "ToolMoveLayer")
        gsMoveLayer();
    else if (w == "ToolRefreshLayer")
        gsRefreshLayer();
    else if (w == "ToolKeyLink")
        gsSetKey();
    else if (w == "ToolSetPaper")
        gsSetPaper();
    else if (w == "ToolEditDBFile")
        mfEditDataBase();
    else if (w == "ToolViewDBFile")
        mfViewDataBase();
    else if (w == "ToolSummaryOfRepetitionLine")
        clsLineFrame().gsDataCompaction(root());
    else if (w == "ToolLineToPoly")
        clsLineFrame().gsLineToPolyCompaction(root());
    else if (w == "ToolRoundingByScale")
        clsLineFrame().gfRoundingByScale(root());
    else if (w == "ToolDBFrameRound")
        clsLineFrame().gsIntersectionAbsorption(root());
    // Reached after the branch has returned normally; a run that throws does not set the flag
    // here.
    if (found->changes)
        root().setSaveCheck(true);
    return answer;
}

long clsTool::mfPlural(const std::string& word, const std::string& text)
{
    setSource("mfPlural");
    // A text that does not start with a number gives 0, which switches snapping off or sets the
    // interval to 0.
    const double value = vb::Val(text);
    cadapi::Convert* convert = root().clsConvert();
    if (word == "ToolSetGridInterval") {
        // The grid never falls below one unit (a text that is no number too).
        const double grid = value >= 1 ? value : 1;
        convert->setDblGridX(grid);
        // Reads X back instead of using grid again, so both directions agree even if the setter
        // adjusts the value. The snap interval below is handled the same way.
        convert->setDblGridY(convert->dblGridX());
    } else if (word == "ToolSetSnapSwitch") {
        convert->setSnap(value != 0 ? -1 : 0);
    } else if (word == "ToolSetSnapInterval") {
        convert->setIntSnapX(vb::CInt(vb::Variant(value)));
        convert->setIntSnapY(convert->intSnapX());
    } else if (word == "ToolDBTextForm") {
        if (cadapi::OutputDispatcher* out = root().clsOutput())
            out->setIntDbTextFormat(vb::CInt(vb::Variant(value)));
    } else {
        // An unknown word leaves before the save check is set, so it does not make the drawing
        // count as changed.
        return -1;
    }
    root().setSaveCheck(true);
    return 0;
}

void clsTool::gsSetCursor(short)
{
    if (cadapi::Input* input = root().clsInput()) {
        input->setIntRbType(-1);
        input->setMouseType(0);
    }
}

// ---- settings ----

void clsTool::gsSetScale(short intNewScale)
{
    setSource("gsSetScale");
    PointerFrame frame(root());
    cadapi::Convert* convert = root().clsConvert();
    // Read before anything changes: the window gets it as its start value, and msApplyScale needs
    // it for the ratio.
    const short old = convert->intScaleRate();
    if (intNewScale == 0) {
        intNewScale = toolForms().dlgScale(root(), old);
        // 0 from the window means no choice was made, so everything stays as it was.
        if (intNewScale == 0)
            return;
    }
    cadstore::clsDataBase* db = root().clsDataBase();
    bool rescale = false;
    // An empty drawing takes the new scale without a question, as there are no figures to rescale.
    if (db && db->FigureCount() >= 1) {
        if (intNewScale == old)
            return;
        const std::string warning = intNewScale < old
                                        ? "図面縮尺を小さくすると作図図形が用紙の外にはみ出す場合があります。"
                                        : "図面縮尺を大きくすると作図図形が用紙の左下に小さく表示されます。";
        std::string question = "作図されている図形の縮尺も変更しますか？";
        // Blanks up to the warning's length, counted in characters.
        const auto chars = [](const std::string& s) {
            long n = 0;
            // Counts UTF-8 characters by leaving out continuation bytes, which have the bits 10 at
            // the top: a kanji of three bytes counts as one. Counting bytes would pad the question
            // wrongly.
            for (unsigned char c : s)
                n += (c & 0xC0) != 0x80;
            return n;
        };
        // The lower limit of 0 matters because a negative difference would become a huge unsigned
        // length.
        question.append(static_cast<std::size_t>(std::max(0L, chars(warning) - chars(question))), ' ');
        // Style 3 offers Yes, No and Cancel. Cancel (2) leaves the scale alone, Yes (6) rescales
        // the figures as well, and No sets the new scale but keeps the figures' coordinates.
        const int answer = root().ui().MsgBox(warning + "\r\r" + question, 3, "図面縮尺変更確認");
        if (answer == 2)
            return;
        rescale = answer == 6;
    }
    msApplyScale(old, intNewScale, rescale);
    paintAll();
}

void clsTool::msApplyScale(short oldScale, short newScale, bool rescale)
{
    cadapi::Convert* convert = root().clsConvert();
    convert->setIntScaleRate(newScale);
    convert->gsAutoGrid();
    // An old scale of 0 has no ratio, so the figures are left as they are and the division below
    // is avoided.
    if (!rescale || oldScale == 0)
        return;
    // In per cent: going from 50 to 100 gives 200. The cast comes before the division, as 50 / 100
    // in whole numbers would be 0.
    const double rate = static_cast<double>(newScale) / oldScale * 100;
    // The order counts: the mask goes on before the figures change and comes off last, and
    // everything must be selected before the scale command, with the marks cleared once the move
    // is done.
    send({"DispMask", "True"});
    send({"SelectAll"});
    send({"EditScaleRate", numberText(rate)});
    send({"EditMovePaperCenter"});
    send({"DataBaseMarkOff"});
    send({"DispMask", "False"});
}

void clsTool::gsSetSnap(bool blnSnap, short intSnap)
{
    cadapi::Convert* convert = root().clsConvert();
    convert->setSnap(blnSnap ? -1 : 0);
    // Switching off through ToolSnapOff also sets the interval to 0, whereas ToolSetSnapSwitch in
    // mfPlural leaves the interval alone.
    convert->setIntSnapX(intSnap);
    convert->setIntSnapY(intSnap);
}

void clsTool::gsSetGrid()
{
    setSource("gsSetGrid");
    PointerFrame frame(root());
    // The windows report a change by a positive answer; anything else skips the repaint.
    if (toolForms().dlgGrid(root()) > 0)
        paintAll();
}

void clsTool::gsSetLayer()
{
    setSource("gsSetLayer");
    PointerFrame frame(root());
    if (toolForms().dlgLayer(root()) > 0)
        cancelSelectionAndPaint();
}

void clsTool::gsMoveLayer()
{
    setSource("gsMoveLayer");
    PointerFrame frame(root());
    if (toolForms().frmLayerMove(root()) > 0)
        cancelSelectionAndPaint();
}

void clsTool::cancelSelectionAndPaint()
{
    // The selection is dropped before the repaint, so the figures are not drawn as selected under
    // their new layer settings.
    send({"SelectCancel"});
    paintAll();
}

void clsTool::gsSetPaper()
{
    setSource("gsSetPaper");
    PointerFrame frame(root());
    cadapi::Convert* convert = root().clsConvert();
    const short paper = toolForms().dlgPaper(root(), convert->PaperType());
    // A negative answer means no choice; 0 is a valid paper type, unlike in the scale window.
    if (paper < 0)
        return;
    convert->setPaperType(paper);
    if (cadapi::Display* display = root().clsDisplay())
        display->gsZoomPaper();
}

void clsTool::gsRefreshLayer() { PointerFrame frame(root()); }

void clsTool::gsSetKey()
{
    setSource("gsSetKey");
    PointerFrame frame(root());
    toolForms().keyLink(root());
}

void clsTool::mfEditDataBase() { toolForms().editDbReference(root()); }

void clsTool::mfViewDataBase() { toolForms().viewDbReference(root(), "", ""); }

// ---- database-reference batch run ----

void clsTool::gfEditDataBaseRun(short intRefType, const std::string& strTable, const std::string& strField,
                                const std::string& strWhere, long lngClm, long lngRow, bool blnClmRowSwap,
                                long lngFontHeight, long lngFontScale, long lngArrange, long lngFigScale,
                                long lngFigWidth, long lngFigHeight)
{
    setSource("gfEditDataBaseRun");
    PointerFrame frame(root());
    // The callbacks receive nothing but the figure's own data, so the parameters must be in the
    // members before the request below.
    m_refType = intRefType;
    m_table = strTable;
    m_field = strField;
    m_where = strWhere;
    m_clm = lngClm;
    m_row = lngRow;
    m_clmRowSwap = blnClmRowSwap;
    m_fontHeight = lngFontHeight;
    m_fontScale = lngFontScale;
    m_arrange = lngArrange;
    m_figScale = lngFigScale;
    m_figWidth = lngFigWidth;
    m_figHeight = lngFigHeight;
    // Must be reset before the request, or this run would reuse the offsets of the previous one.
    m_firstDone = false;
    root().gsRequestFigureMark(cadapi::CbTool);
}

void clsTool::msFitShape(Corners& x, Corners& y)
{
    // The first figure of the run sets the pattern: the offsets of its corners 2 to 4 from corner
    // 1. Slot 0 of the arrays is a filler, so indexes match corner numbers.
    if (!m_firstDone) {
        m_firstDone = true;
        m_dx[1] = m_dy[1] = 0;
        for (int k = 2; k <= 4; ++k) {
            m_dx[k] = x[k] - x[1];
            m_dy[k] = y[k] - y[1];
        }
        // A given width or height replaces the measured offsets by those of an upright rectangle:
        // width 300 and height 100 give (300, 0), (300, 100) and (0, 100). With just one given,
        // the other axis keeps the first figure's offsets.
        if (m_figWidth > 0) {
            m_dx[2] = m_figWidth;
            m_dx[3] = m_dx[2];
            m_dx[4] = 0;
        }
        if (m_figHeight > 0) {
            m_dy[2] = 0;
            m_dy[3] = m_figHeight;
            m_dy[4] = m_dy[3];
        }
    }
    // At 0 the figures keep their own corners, even if a width or height was passed.
    if (m_figScale == 0)
        return;
    // Corner 1 stays where it is, so each figure keeps its place. With the offsets above, a figure
    // at (50, 20) gets (350, 20), (350, 120) and (50, 120).
    for (int k = 2; k <= 4; ++k) {
        x[k] = x[1] + m_dx[k];
        y[k] = y[1] + m_dy[k];
    }
}

void clsTool::msRenewCorners(long figure, const Corners& x, const Corners& y)
{
    cadstore::clsDataBase* db = root().clsDataBase();
    const cadstore::clsFigure* f = db ? db->Figure(figure) : nullptr;
    if (!f)
        return;
    // The chain starts at corner 1, which is not rewritten; each round steps to the next record
    // before writing it. A broken chain ends the work there, with the earlier corners already
    // renewed.
    long at = f->N_Node;
    for (int k = 2; k <= 4; ++k) {
        const cadstore::clsNumber* p = db->Number(at);
        if (!p)
            return;
        at = p->N_Next;
        const cadstore::clsNumber* q = db->Number(at);
        if (!q)
            return;
        db->gfRenewNumberData(at, q->Key.str(), q->Mark, x[k], y[k], q->Z);
    }
}

void clsTool::msFitAndRenew(long figure, double x1, double y1, double x2, double y2, double x3, double y3,
                            double x4, double y4)
{
    Corners x{0, x1, x2, x3, x4}, y{0, y1, y2, y3, y4};
    msFitShape(x, y);
    msRenewCorners(figure, x, y);
}

void clsTool::CB_Quadrangle(bool&, long, long, long, long lngFigAd, short, double x1, double y1, double x2,
                            double y2, double x3, double y3, double x4, double y4, long)
{
    msFitAndRenew(lngFigAd, x1, y1, x2, y2, x3, y3, x4, y4);
}

void clsTool::CB_Text(bool&, long, long, long, long lngFigAd, short, const std::string&, short, double x1,
                      double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    msFitAndRenew(lngFigAd, x1, y1, x2, y2, x3, y3, x4, y4);
}

void clsTool::CB_PictureFile(bool&, long, long, long, long lngFigAd, short, const std::string&, double x1,
                             double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    msFitAndRenew(lngFigAd, x1, y1, x2, y2, x3, y3, x4, y4);
}

void clsTool::CB_DataBaseFile(bool&, long, long, long, long lngFigAd, short, const std::string&,
                              const std::string& strTableName, const std::string& strFieldName,
                              const std::string& strSearch, const std::string& strClmNo,
                              const std::string& strRowNo, double x1, double y1, double x2, double y2, double x3,
                              double y3, double x4, double y4)
{
    // The corners are fitted first, because the font height further down overrides the fitted
    // heights.
    Corners x{0, x1, x2, x3, x4}, y{0, y1, y2, y3, y4};
    msFitShape(x, y);
    using cadcontrol::mod_FileCharacter::gsSplitComma;
    long ns = 0, nc = 0, nr = 0;
    std::vector<std::string> s, c, r;
    gsSplitComma(strSearch, ns, 4, s);
    gsSplitComma(strClmNo, nc, 1, c);
    gsSplitComma(strRowNo, nr, 1, r);
    // The items count from 1, so index 4 needs five slots even if the search text has fewer parts.
    if (s.size() < 5)
        s.resize(5);
    // An empty parameter keeps the figure's own name, so one run can change the table and leave
    // the fields alone.
    const std::string table = m_table.empty() ? strTableName : m_table;
    const std::string field = m_field.empty() ? strFieldName : m_field;
    // Negative means keep, since 0 is a valid value here.
    if (m_refType >= 0)
        s[1] = numberText(m_refType);
    if (m_clmRowSwap) {
        // The old column must be saved, as it is overwritten before the row is computed. Column 2
        // and row 5 with offsets 1 and 0 become column 6 and row 2.
        const std::string oldC = c[1];
        c[1] = numberText(vb::Val(r[1]) + m_clm);
        r[1] = numberText(vb::Val(oldC) + m_row);
    } else {
        // The parameters are offsets and not positions: column 2 with m_clm 3 becomes 5. Further
        // items in the lists are written back as they were.
        c[1] = numberText(vb::Val(c[1]) + m_clm);
        r[1] = numberText(vb::Val(r[1]) + m_row);
    }
    // Read after m_refType has been applied, so a newly set value decides whether the font
    // settings below take effect.
    const double kind = vb::Val(s[1]);
    const bool takesFont = kind == 0 || kind == 3 || kind == 6 || kind == 8;
    if (m_fontScale > 0 && takesFont)
        s[3] = numberText(m_fontScale);
    // A shorter search text is filled up to four items, so that a font scale put into s[3] is
    // written out too. This must come before the arrangement is set, or the 0 would overwrite it.
    if (ns < 4) {
        ns = 4;
        s[4] = "0";
    }
    if (m_arrange >= 0 && takesFont)
        s[4] = numberText(m_arrange);
    if (!m_where.empty())
        s[2] = m_where;
    if (m_fontHeight > 0) {
        // The height is multiplied by the drawing scale: 5 at 1/50 gives 250. Corners 4 and 3 are
        // then set that far above corners 1 and 2, replacing what msFitShape left there.
        const long h = vb::CLng(vb::Variant(static_cast<double>(m_fontHeight) * root().clsConvert()->intScaleRate()));
        y[4] = y[1] + h;
        y[3] = y[2] + h;
    }
    const auto join = [](const std::vector<std::string>& items, long count) {
        std::string out;
        // Skips slot 0, so items 1 to 3 holding a, b and c give "a,b,c"; a count of 0 gives an
        // empty text.
        for (long i = 1; i <= count; ++i)
            out += (i > 1 ? "," : "") + items[static_cast<std::size_t>(i)];
        return out;
    };
    // The order must match the figure's character chain, since the loop below assigns the texts
    // purely by position.
    const std::string texts[5] = {table, field, join(s, ns), join(c, nc), join(r, nr)};
    cadstore::clsDataBase* db = root().clsDataBase();
    if (const cadstore::clsFigure* f = db ? db->Figure(lngFigAd) : nullptr) {
        // The first character record is stepped over and keeps its text; the five texts go into
        // the records after it. If the chain ends early, the remaining texts are dropped and the
        // corners are still renewed.
        long at = f->C_Node;
        for (const std::string& text : texts) {
            const cadstore::clsCharacter* ch = db->Character(at);
            if (!ch)
                break;
            at = ch->C_Next;
            const cadstore::clsCharacter* next = db->Character(at);
            if (!next)
                break;
            db->gfRenewCharacterData(at, next->Key.str(), next->Mark, text);
        }
    }
    msRenewCorners(lngFigAd, x, y);
}

} // namespace cadfiles
