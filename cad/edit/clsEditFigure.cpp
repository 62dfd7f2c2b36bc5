/*
 * Turns an edit code into a kind of edit and applies it to the marked figures. A run opens an undo
 * step, erases the marks, gives the worker its parameters, measures the marked range and then asks
 * the root to walk the marked figures with this object as receiver. The callbacks do the work for
 * each figure and its points, and the completion callback draws the marks again. m_kind,
 * m_inputMode, m_lastFigure and the range members steer those callbacks, so they must be set
 * before the walk is requested. A plain move skips the callbacks and lets the store shift
 * everything in one pass.
 */
#include "edit/clsEditFigure.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/FigurePainter.h"
#include "api/Input.h"
#include "control/mod_LinkKey.h"
#include "edit/EditForms.h"
#include "edit/clsEditAtribute.h"
#include "edit/clsEditGroup.h"
#include "edit/clsEditKey.h"
#include "edit/clsEditMirror.h"
#include "edit/clsEditMove.h"
#include "edit/clsEditPaste.h"
#include "edit/clsEditRotate.h"
#include "edit/clsEditScale.h"
#include "edit/clsEditString.h"
#include "edit/clsSelectFigure.h"
#include "store/clsDataBase.h"

namespace cadedit {

namespace {

constexpr const char* kNothingMarked = "図形が選択されていません";
constexpr const char* kManyMarked = "図形が複数選択されています";
constexpr int kOkOnly = 0;

// Both ends count: 3000 and 3999 are dimensions, 2999 and 4000 are not.
bool isDimensionKind(short fid) { return fid >= 3000 && fid <= 3999; }

} // namespace

// All nine workers exist from here to the end of the object, which is why the methods below call
// them without null tests. They have no root until setClsRoot.
clsEditFigure::clsEditFigure()
    : m_atribute(std::make_unique<cadedit::clsEditAtribute>()), m_paste(std::make_unique<cadedit::clsEditPaste>()),
      m_move(std::make_unique<cadedit::clsEditMove>())
{
    // Made in this order, the scale worker after the rotate worker.
    m_rotate = std::make_unique<cadedit::clsEditRotate>();
    m_scale = std::make_unique<cadedit::clsEditScale>();
    m_mirror = std::make_unique<cadedit::clsEditMirror>();
    m_string = std::make_unique<cadedit::clsEditString>();
    m_key = std::make_unique<cadedit::clsEditKey>();
    m_group = std::make_unique<cadedit::clsEditGroup>();
}

// The end step may already have been called from outside, so it and the workers' own end steps
// must bear being run twice.
clsEditFigure::~clsEditFigure() { gsClass_Terminate(); }

// A new worker has to be added here and in gsClass_Terminate, or it would run without a root or
// keep an old one.
void clsEditFigure::setClsRoot(cadapi::CadRoot* root)
{
    m_root = root;
    m_atribute->setClsRoot(root);
    m_paste->setClsRoot(root);
    m_move->setClsRoot(root);
    m_scale->setClsRoot(root);
    m_rotate->setClsRoot(root);
    m_mirror->setClsRoot(root);
    m_string->setClsRoot(root);
    m_key->setClsRoot(root);
    m_group->setClsRoot(root);
}

void clsEditFigure::gsClass_Terminate()
{
    // The workers are told to end but are not freed; their unique_ptr members do that when this
    // object goes.
    m_atribute->gsClass_Terminate();
    m_paste->gsClass_Terminate();
    m_move->gsClass_Terminate();
    m_scale->gsClass_Terminate();
    m_rotate->gsClass_Terminate();
    m_mirror->gsClass_Terminate();
    m_string->gsClass_Terminate();
    m_key->gsClass_Terminate();
    m_group->gsClass_Terminate();
    m_root = nullptr;
}

// Gives the address of what the paste worker returns by reference. The worker keeps ownership, so
// the caller must not delete it.
cadstore::clsDataBase* clsEditFigure::clsPasteBuffer() { return &m_paste->clsPasteBuffer(); }

// Fills the owner attributes that clsEditAtribute copies at the start of an attribute run, so it
// has to come before that run. Without a root or an attribute object the earlier values stay.
void clsEditFigure::gsSetCuurentAtributeToMe()
{
    cadapi::Atribute* a = m_root ? m_root->clsAtribute() : nullptr;
    if (!a)
        return;
    m_lineColor = a->LineColor();
    m_lineStyle = a->lineStyle();
    m_lineWidth = static_cast<short>(a->LineWidth());
    m_paintForeColor = a->PaintForeColor();
    m_paintBackColor = a->PaintBackColor();
    m_paintStyle = a->PaintStyle();
    m_fontName = a->FontName();
    m_fontColor = a->FontColor();
    m_fontBold = a->FontBold();
    m_fontItalic = a->FontItalic();
    m_fontUnderLine = a->FontUnderLine();
    m_fontStrikethru = a->FontStrikethru();
    m_fontSize = a->FontSize();
    m_dimSType = a->Dimension_SType();
    m_dimEType = a->Dimension_EType();
    m_dimPos = a->Dimension_dPos();
    m_dimOut = a->Dimension_dOut();
    m_dimAway = a->Dimension_dAway();
    m_dimColor = a->Dimension_dColor();
}

// ---- the run ----

short clsEditFigure::gfNIDCheck(short intNID)
{
    // Tells what a point record's numbers mean, so that a worker can treat them accordingly: 1003
    // holds coordinates, 2002 lengths, 2003 angles, 4001 plain values. A number outside the lists,
    // such as 1006, gives -1.
    if ((intNID >= 1001 && intNID <= 1005) || intNID == 2001 || intNID == 2011 || intNID == 2013 ||
        intNID == 2014 || (intNID >= 3002 && intNID <= 3005) || intNID == 4501 || intNID == 4502 ||
        intNID == 4601 || intNID == 4602 || (intNID >= 5002 && intNID <= 5005) || (intNID >= 6002 && intNID <= 6005))
        return PointCoordinates;
    if (intNID == 2002)
        return PointLengths;
    if (intNID == 2003 || intNID == 2015)
        return PointAngles;
    if (intNID == 4001 || intNID == 4002)
        return PointValues;
    return -1;
}

// Maps an input code to its kind: 63 gives lining, 411 scale, 601 attributes. Key edit, key
// search, point move and group have no code here; their own methods set m_kind directly.
short clsEditFigure::mfEditKind(short m)
{
    if (m == 102)
        return KindMove;
    if (m == 411 || m == 402 || (m >= 412 && m <= 419))
        return KindScale;
    if (m >= 202 && m <= 205)
        return KindRotate;
    if (m == 302 || m == 303)
        return KindMirror;
    if ((m >= 61 && m <= 66) || (m >= 71 && m <= 79))
        return KindLining;
    if (m == 501)
        return KindText;
    // 601 to 603 change whole groups, the others a group or one value. 640 and 650 lie in the gaps
    // and give KindNone.
    if (m == 601 || m == 602 || m == 603 || (m >= 620 && m <= 623) || (m >= 630 && m <= 633) ||
        (m >= 641 && m <= 647) || (m >= 651 && m <= 656))
        return KindAtribute;
    return KindNone;
}

// Lining uses the move worker, since aligning a figure is a move by that figure's own distance.
// Text and attribute edits get null because they do not work point by point; callers must test for
// it.
EditOperation* clsEditFigure::mfEditWorker(short k)
{
    switch (k) {
    case KindMove:
    case KindLining: return m_move.get();
    case KindScale: return m_scale.get();
    case KindRotate: return m_rotate.get();
    case KindMirror: return m_mirror.get();
    default: return nullptr;
    }
}

// False also when no root is set, so after a true answer m_root can be used.
bool clsEditFigure::anyMarked() { return m_root && m_root->dataBase().FigureMarkCount() >= 1; }

// The input path passes true to reset the selection as well; the numeric variants pass false and
// leave it as it is.
void clsEditFigure::noMarkedFigure(bool reset)
{
    m_root->ui().MsgBox(kNothingMarked, kOkOnly, "");
    if (reset)
        selectionStep([](cadapi::CommandOwner* o) {
            if (auto* s = dynamic_cast<clsSelectFigure*>(o))
                s->gsSelectReset();
        });
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. Each casts the
// owner itself and does nothing if the slot holds another class.
void clsEditFigure::selectionStep(void (*step)(cadapi::CommandOwner*))
{
    if (cadapi::CommandOwner* o = m_root->commandOwner(cadapi::SlotSelectFigure))
        step(o);
}

void clsEditFigure::gsUserInputAppointment(short intMode)
{
    if (!m_root)
        return;
    // Stored before the run because lining and the attribute steps read the code again at every
    // figure.
    m_inputMode = intMode;
    // Up to three input points; those the input did not give repeat its last.
    std::vector<double> X, Y;
    if (cadapi::Input* in = m_root->clsInput())
        in->gfGetUserPoint(3, X, Y);
    // Slot 0 is filler and the points start at 1, so {0, 10, 40} becomes {0, 10, 40, 40}. A size
    // of 0 or 1 means no point was given, and the rest is filled with 0. Y is indexed with X's
    // size, so both must be equally long.
    const std::size_t given = X.size();
    X.resize(4, given > 1 ? X[given - 1] : 0.0);
    Y.resize(4, given > 1 ? Y[given - 1] : 0.0);
    if (intMode == 21) {
        // A paste is an edit like any other: undo takes its figures away.
        // The bracket bounds the run, so a later drawing ends the step.
        cadapi::BusyBracket busy(m_root);
        // The undo step is opened before the figures arrive. Paste is handled ahead of the mark
        // test, because it needs nothing marked, and ahead of mfEditKind, which does not know code
        // 21.
        m_paste->gsPushUndoPaste();
        m_paste->gsPaste(X, Y, 0);
        m_root->setSaveCheck(true);
        return;
    }
    const short kind = mfEditKind(intMode);
    m_kind = kind;
    if (kind == KindNone)
        return;
    // Tested after the kind, so an unknown code ends without a message.
    if (!anyMarked()) {
        noMarkedFigure(true);
        return;
    }
    msEditRun(intMode, X, Y);
}

// Runs an edit with points the caller worked out. It tests no marks and does not set m_inputMode;
// both are up to the caller. The result is -1 without a root and 0 otherwise, which says nothing
// about what was changed.
long clsEditFigure::editRun(short intKind, short intMode, std::vector<double>& X, std::vector<double>& Y)
{
    if (!m_root)
        return -1;
    m_kind = intKind;
    // Lengthens the caller's own vectors to four places and never shortens them. Missing places
    // become 0 here, not a repeat of the last point.
    X.resize(std::max<std::size_t>(X.size(), 4), 0.0);
    Y.resize(std::max<std::size_t>(Y.size(), 4), 0.0);
    msEditRun(intMode, X, Y);
    return 0;
}

// In these four the method fixes the kind; the code is passed on to the worker and not checked
// against it.
long clsEditFigure::gfEditMoveRun(short m, std::vector<double>& X, std::vector<double>& Y) { return editRun(KindMove, m, X, Y); }
long clsEditFigure::gfEditScaleRun(short m, std::vector<double>& X, std::vector<double>& Y) { return editRun(KindScale, m, X, Y); }
long clsEditFigure::gfEditRotateRun(short m, std::vector<double>& X, std::vector<double>& Y) { return editRun(KindRotate, m, X, Y); }
long clsEditFigure::gfEditMirrorRun(short m, std::vector<double>& X, std::vector<double>& Y) { return editRun(KindMirror, m, X, Y); }

void clsEditFigure::msEditRun(short intMode, std::vector<double>& X, std::vector<double>& Y)
{
    // The busy state ends on every path, also when a worker fails.
    cadapi::BusyBracket busy(m_root);
    // Such a move goes the short way through the store; with a target of 2 it takes the walk below
    // like the other kinds.
    if (m_kind == KindMove && m_move->TagetDB() != 2) {
        msMoveMarked(intMode, X, Y);
        return;
    }
    // The undo step must be opened while the figures still have their old state, and the marks
    // erased while the figures are still where the marks were drawn.
    gsPushUndo();
    m_root->outputFigure().gsPaintMarkErase();
    if (m_kind == KindText)
        m_string->gsSetParameter(intMode, X, Y);
    else if (m_kind == KindAtribute)
        m_atribute->gsSetParameter(intMode, X, Y);
    else if (EditOperation* worker = mfEditWorker(m_kind))
        worker->gsSetParameter(intMode, X, Y);
    else
        return;
    double maxZ = 0, minZ = 0;
    // Measured before anything moves, because lining aligns every figure to this range; measured
    // later, the edges would drift as figures move.
    m_root->dataBase().gfGetAllMarkRangeOfLayer(m_maxX, m_maxY, maxZ, m_minX, m_minY, minZ);
    m_centreX = m_minX + (m_maxX - m_minX) / 2;
    m_centreY = m_minY + (m_maxY - m_minY) / 2;
    // Zero stands for no figure yet. Without it, a run whose first figure was the last one of the
    // run before would skip it.
    m_lastFigure = 0;
    // From here the callbacks take over, so everything they read has been set above.
    m_root->gsRequestFigureMark(cadapi::CbEditFigure);
    m_root->setSaveCheck(true);
}

// A move of the drawing's marked figures: the same steps as the walk above
// (undo step, marks erased, range before the move, every marked figure of a
// shown layer moved, marks drawn), with the points moved by the store in one
// walk instead of one callback a point.
void clsEditFigure::msMoveMarked(short intMode, std::vector<double>& X, std::vector<double>& Y)
{
    m_root->setSaveCheck(true);
    // Opens the record that shiftRecord() hands to the store below, so it has to come before the
    // shift.
    m_paste->gsPushUndoShift();
    m_root->outputFigure().gsPaintMarkErase();
    m_move->gsSetParameter(intMode, X, Y);
    // The lists count from 1: slot 0 is filler, and the distance is read from d[1] and e[1].
    std::vector<double> d{0, 0}, e{0, 0};
    m_move->gsGetParameter(d, e);
    cadstore::FigureRange before;
    // No walk is requested in this method, so the receiver is set by hand.
    m_root->setIntCallBackClass(cadapi::CbEditFigure);
    // Figures on a layer whose display value is 0 or less are left where they are. The store also
    // fills in the range from before the shift, since afterwards it could no longer be measured.
    m_root->dataBase().gfShiftMarkFigures(
        d[1], e[1], [this](long layer) { return m_root->intLayerDisp(short(layer)) > 0; }, coordinateNids(),
        m_paste->shiftRecord(), before);
    m_maxX = before.MaxX, m_maxY = before.MaxY, m_minX = before.MinX, m_minY = before.MinY;
    m_centreX = m_minX + (m_maxX - m_minX) / 2;
    m_centreY = m_minY + (m_maxY - m_minY) / 2;
    m_lastFigure = 0;
    // Called directly, as this way does not pass through CB_CompletFigureMark.
    msEditEnd();
}

// Does the step that is due once per figure, whichever callback reports the figure first.
void clsEditFigure::msFigureEdit(long lngFigAd, short intMark)
{
    // One figure can be reported by several callbacks in a row: addresses 7, 7, 9 run the step for
    // 7 once and for 9 once. Just the last address is remembered, so this relies on a figure's
    // callbacks coming together. The attribute steps are called outside this test.
    if (lngFigAd == m_lastFigure)
        return;
    m_lastFigure = lngFigAd;
    cadstore::clsDataBase& db = m_root->dataBase();
    switch (m_kind) {
    case KindMove:
    case KindScale:
    case KindRotate:
    // Asks for the figure's points; they come back through CB_NumberDataOut, where the worker
    // calculates them.
    case KindMirror: db.gsSearchSelectFigureNumElements(lngFigAd); break;
    case KindLining: msLining(lngFigAd); break;
    case KindKeyEdit:
        if (cadapi::Atribute* a = m_root->clsAtribute())
            m_key->gsEditKey(lngFigAd, intMark, a->FigureKey());
        break;
    case KindKeySearch:
        if (const cadstore::clsFigure* f = db.Figure(lngFigAd))
            cadcontrol::mod_LinkKey::gsCheckFigureKey(f->Key.str());
        break;
    case KindPointMove: msPointMove(lngFigAd); break;
    default: break;
    }
}

// Works out one figure's own shift and sends its points through the move worker. Slot 1 stays 0
// and slot 2 takes the shift, so the way from the first point to the second is the distance.
void clsEditFigure::msLining(long lngFigAd)
{
    const cadstore::clsFigure* f = m_root->dataBase().Figure(lngFigAd);
    if (!f)
        return;
    std::vector<double> X(4, 0.0), Y(4, 0.0);
    switch (m_inputMode) {
    case 61: X[2] = m_minX - f->Xmin; break;
    // With a marked range from 0 to 100 the centre is 50; a figure from 10 to 30 has its centre at
    // 20 and moves by 30. The edge cases subtract the figure's edge from the range's edge in the
    // same way.
    case 62: X[2] = m_centreX - (f->Xmin + (f->Xmax - f->Xmin) / 2); break;
    case 63: X[2] = m_maxX - f->Xmax; break;
    case 64: Y[2] = m_maxY - f->Ymax; break;
    case 65: Y[2] = m_centreY - (f->Ymin + (f->Ymax - f->Ymin) / 2); break;
    case 66: Y[2] = m_minY - f->Ymin; break;
    default:
        // Grid words: the figure's own range goes onto the grid.
        if (m_inputMode >= 71 && m_inputMode <= 79)
            m_move->gsGetRoundMoveDistance(m_inputMode, f->Xmin, f->Ymin, f->Xmax, f->Ymax, X[2], Y[2]);
        break;
    }
    // Must be set anew for each figure before its points are requested, because the worker still
    // holds the previous figure's distance.
    m_move->gsSetParameter(m_inputMode, X, Y);
    m_root->dataBase().gsSearchSelectFigureNumElements(lngFigAd);
}

void clsEditFigure::msPointMove(long lngFigAd)
{
    cadstore::clsDataBase& db = m_root->dataBase();
    cadstore::clsFigure* f = db.Figure(lngFigAd);
    // An address below 1 means the figure has no points.
    if (!f || f->N_Node < 1)
        return;
    const long first = f->N_Node;
    long at = first;
    // The points form a ring that leads back to the first. Point 1 is the first node, so number 3
    // follows two links. A number beyond the end stops at the last node: 9 in a ring of four
    // changes the fourth. The upper limit ends the loop if the ring never closes.
    for (long count = 1; count < 100000; ++count) {
        const cadstore::clsNumber* n = db.Number(at);
        if (!n || count == m_pointNo || n->N_Next == first)
            break;
        at = n->N_Next;
    }
    cadstore::clsNumber* n = db.Number(at);
    // In the other kinds of point x and Y are lengths, angles or values, so a position must not be
    // written over them.
    if (!n || gfNIDCheck(n->NID) != PointCoordinates)
        return;
    n->x = m_pointX;
    n->Y = m_pointY;
    // The range only grows.
    f->Xmin = std::min(f->Xmin, m_pointX);
    // A corner moved from 50 in to 40 leaves Xmax at 50, while one moved out to 60 raises it to
    // 60.
    f->Xmax = std::max(f->Xmax, m_pointX);
    f->Ymin = std::min(f->Ymin, m_pointY);
    f->Ymax = std::max(f->Ymax, m_pointY);
}

// Counterpart of the erasing at the start of a run: the marks are drawn at the figures' new
// places, then the selection goes back to its own mode.
void clsEditFigure::msEditEnd()
{
    m_root->outputFigure().gsPaintMark();
    selectionStep([](cadapi::CommandOwner* o) {
        if (auto* s = dynamic_cast<clsSelectFigure*>(o))
            s->gsSelectModeSetting();
    });
}

// ---- callbacks ----

void clsEditFigure::CB_VectorAtribute(bool&, long, long, long, long lngFigAd, short intMark, long lngLineColor,
                                      short intLineType, short intLineWidth, long, long, short)
{
    // The step of the kind comes first; the attribute step after it returns at once unless an
    // attribute edit is running.
    msFigureEdit(lngFigAd, intMark);
    msVectorAtribute(lngFigAd, lngLineColor, intLineType, intLineWidth);
}

void clsEditFigure::CB_FontAtribute(bool&, long, long, long, long lngFigAd, short intMark, const std::string& fontName,
                                    long lngFontColor, short intFontBold, short intFontItalic, short intFontUnderLine,
                                    short intFontStrikethru, short intFontSize)
{
    msFigureEdit(lngFigAd, intMark);
    msFontAtribute(lngFigAd, fontName, lngFontColor, intFontBold, intFontItalic, intFontUnderLine,
                   intFontStrikethru, intFontSize);
}

void clsEditFigure::CB_Text(bool&, long, long, long, long lngFigAd, short intMark, const std::string& text,
                            short intFontSize, double X1, double Y1, double X2, double Y2, double X3, double Y3,
                            double X4, double Y4)
{
    msFigureEdit(lngFigAd, intMark);
    // Called for each text reported, even when msFigureEdit has already seen the figure through
    // another callback.
    if (m_kind == KindText)
        m_string->gsEditText(lngFigAd, intMark, text, intFontSize, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void clsEditFigure::CB_Dimension(bool&, long, long, long, long lngFigAd, short intMark, double, double, double,
                                 double, double LType, double RType, double dPos, double dOut, double dAway)
{
    msFigureEdit(lngFigAd, intMark);
    msDimensionAtribute(lngFigAd, LType, RType, dPos, dOut, dAway);
}

void clsEditFigure::CB_Drawer(bool&, long, long, long, long lngFigAd, short intMark, double, double, double, double,
                              double, double, double, double, double, double, double, double, double LType,
                              double RType, double dPos, double dOut, double dAway)
{
    msFigureEdit(lngFigAd, intMark);
    msDimensionAtribute(lngFigAd, LType, RType, dPos, dOut, dAway);
}

void clsEditFigure::CB_PictureFile(bool&, long, long, long, long lngFigAd, short intMark, const std::string&, double,
                                   double, double, double, double, double, double, double)
{
    // A picture reports no line, font or dimension values, so there is no attribute step after
    // this one.
    msFigureEdit(lngFigAd, intMark);
}

// Hands one point to the worker of the current kind, along with what its numbers mean. The worker
// takes references, but to copies made here, so just blnFlag gets back to the caller; new values
// must be stored by the worker itself.
void clsEditFigure::CB_NumberDataOut(bool& blnFlag, long, long, long, long, long lngNumAd, short intNID,
                                     const std::string& strKey, short intMark, double dblX, double dblY, double dblZ)
{
    // Null during text and attribute edits, whose points are left alone.
    EditOperation* worker = mfEditWorker(m_kind);
    if (!worker)
        return;
    long address = lngNumAd;
    short nid = intNID;
    std::string key = strKey;
    short mark = intMark;
    worker->gsCalculation(gfNIDCheck(intNID), address, nid, key, mark, dblX, dblY, dblZ, blnFlag);
}

void clsEditFigure::CB_CompletFigureMark()
{
    // A key search erases no marks, so it has none to draw again and leaves the selection mode as
    // it was.
    if (m_kind != KindKeySearch)
        msEditEnd();
}

void clsEditFigure::CB_CompletNumberMark() { msEditEnd(); }

// ---- attribute steps ----

bool clsEditFigure::isDimension(long lngFigAd)
{
    // A figure that is not found counts as no dimension, so the dimension codes pass it by.
    const cadstore::clsFigure* f = m_root->dataBase().Figure(lngFigAd);
    return f && isDimensionKind(f->FID);
}

void clsEditFigure::msVectorAtribute(long lngFigAd, long lngLineColor, short intLineType, short intLineWidth)
{
    if (m_kind != KindAtribute)
        return;
    const short m = m_inputMode;
    const bool dimension = isDimension(lngFigAd);
    // 601 reaches every kind of figure and writes both line and paint. 620 leaves dimensions out;
    // their line group goes with 603. A figure with FID 3100 is thus skipped by 620, but gets its
    // line values here and its dimension values in msDimensionAtribute under 603.
    if (m == 601) {
        m_atribute->gsSetLineAtribute(lngFigAd, lngLineColor, intLineType, intLineWidth);
        m_atribute->gsSetPaintAtribute(lngFigAd, m_paintForeColor, m_paintBackColor, m_paintStyle);
    } else if ((m == 620 && !dimension) || (m == 603 && dimension)) {
        m_atribute->gsSetLineAtribute(lngFigAd, lngLineColor, intLineType, intLineWidth);
    } else if (m == 630) {
        m_atribute->gsSetPaintAtribute(lngFigAd, m_paintForeColor, m_paintBackColor, m_paintStyle);
    } else if (m >= 631 && m <= 633) {
        m_atribute->gsSetPaintAtribute_Single(m, lngFigAd, m_paintForeColor, m_paintBackColor, m_paintStyle);
    } else if ((m >= 621 && m <= 623) || (m == 656 && dimension)) {
        m_atribute->gsSetLineAtribute_Single(m, lngFigAd, lngLineColor, intLineType, intLineWidth);
    }
}

void clsEditFigure::msFontAtribute(long lngFigAd, const std::string& fontName, long lngFontColor, short intFontBold,
                                   short intFontItalic, short intFontUnderLine, short intFontStrikethru,
                                   short intFontSize)
{
    if (m_kind != KindAtribute)
        return;
    // There is no dimension test here, so each figure that reports a font is changed. 641 to 647
    // must match the cases in clsEditAtribute, where the code picks the value.
    if (m_inputMode == 602)
        m_atribute->gsSetFontAtribute(lngFigAd, fontName, lngFontColor, intFontBold, intFontItalic,
                                      intFontUnderLine, intFontStrikethru, intFontSize);
    else if (m_inputMode >= 641 && m_inputMode <= 647)
        m_atribute->gsSetFontAtribute_Single(m_inputMode, lngFigAd, fontName, lngFontColor, intFontBold,
                                             intFontItalic, intFontUnderLine, intFontStrikethru, intFontSize);
}

void clsEditFigure::msDimensionAtribute(long lngFigAd, double LType, double RType, double dPos, double dOut,
                                        double dAway)
{
    // CB_Drawer comes here too, and a drawer whose FID lies outside the dimension range is left
    // alone.
    if (m_kind != KindAtribute || !isDimension(lngFigAd))
        return;
    // 656 is missing on purpose of the split: it changes the line colour and is handled in
    // msVectorAtribute.
    if (m_inputMode == 603)
        m_atribute->gsSetDimensionAtribute(lngFigAd, LType, RType, dPos, dOut, dAway);
    else if (m_inputMode >= 651 && m_inputMode <= 655)
        m_atribute->gsSetDimensionAtribute_Single(m_inputMode, lngFigAd, LType, RType, dPos, dOut, dAway);
}

// ---- buffers ----

void clsEditFigure::gsInitializePasteBuffer() { m_paste->gsInitializePasteBuffer(); }
void clsEditFigure::gsRequestSetRB() { m_paste->gsRequestSetRB(); }

void clsEditFigure::gsNormalFontSizeRevision(long lngFigAd)
{
    if (m_string)
        m_string->gsNormalFontSizeRevision(lngFigAd);
}

void clsEditFigure::gsPushUndo()
{
    // Sets the save mark together with the undo step, so the edits that start here need not do it
    // first. The plain move does not pass through here; it opens its own kind of step.
    m_root->setSaveCheck(true);
    m_paste->gsPushUndo();
}

// The buffer takes away exactly the figures its step recorded, so nothing
// marked later is deleted in their place.
void clsEditFigure::gsUndo() { m_paste->gsUndo(); }

void clsEditFigure::gsDelete()
{
    // The figures must be recorded while they are still in the drawing, so this comes before the
    // delete. The same order holds for gsCut.
    gsPushUndo();
    m_paste->gsDelete();
}

void clsEditFigure::gsCut()
{
    gsPushUndo();
    m_paste->gsCut();
}

// Copying leaves the drawing as it is, so it needs neither an undo step nor the save mark.
void clsEditFigure::gsCopy() { m_paste->gsCopy(); }

void clsEditFigure::gsPaste2()
{
    m_root->setSaveCheck(true);
    // As with input code 21, the step is opened before the new figures arrive.
    m_paste->gsPushUndoPaste(true);
    m_paste->gsPaste2();
}

void clsEditFigure::gsAllCopyToClipBord() { m_paste->gsAllCopyToClipBord(); }

// ---- numeric variants and windows ----

void clsEditFigure::gsMoveDialog()
{
    // The two mouse calls enclose the window. A new way out between them must still reach the
    // second one; the rotate and scale windows follow the same pattern.
    m_root->gsSetDefaultMouse();
    editForms().showEditMove(m_root);
    m_root->gsSetSystemMouse();
}

void clsEditFigure::gsRotateDialog()
{
    m_root->gsSetDefaultMouse();
    editForms().showEditRotate(m_root);
    m_root->gsSetSystemMouse();
}

void clsEditFigure::gsScaleDialog()
{
    m_root->gsSetDefaultMouse();
    editForms().showEditScale(m_root);
    m_root->gsSetSystemMouse();
}

// The points go straight to the scale in double precision, as the sample
// would turn them into single precision.
void clsEditFigure::gsScaleNum(double dblRate)
{
    if (!anyMarked()) {
        noMarkedFigure(false);
        return;
    }
    double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
    // Measured into local values, because the range members are not filled until msEditRun, and
    // the points are needed before that.
    m_root->dataBase().gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ);
    const double w = maxX - minX, h = maxY - minY, cx = minX + w / 2, cy = minY + h / 2;
    // Point 1 is the centre of the range, and the way to point 2 is the full size times the rate.
    // For x from 10 to 30 and a rate of 1.5 the points are 20 and 20 + 20 * 1.5 = 50.
    std::vector<double> X{0, cx, cx + w * dblRate, cx + w * dblRate}, Y{0, cy, cy + h * dblRate, cy + h * dblRate};
    // editRun does not set the input code, so it is set here to agree with the code that is
    // passed.
    m_inputMode = 411;
    gfEditScaleRun(411, X, Y);
}

void clsEditFigure::gsMovePaperCenter()
{
    if (!anyMarked()) {
        noMarkedFigure(false);
        return;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    m_root->convert().gsGetPaperWindowPort(x1, y1, x2, y2);
    const double px = x1 + (x2 - x1) / 2, py = y1 + (y2 - y1) / 2;
    double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
    m_root->dataBase().gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ);
    const double rx = minX + (maxX - minX) / 2, ry = minY + (maxY - minY) / 2;
    // The way from point 1 to point 2 is the move: a range centre at 30 and a paper from 0 to 200
    // give 30 and 100, a shift of 70.
    std::vector<double> X{0, rx, px, px}, Y{0, ry, py, py};
    m_inputMode = 102;
    gfEditMoveRun(102, X, Y);
}

void clsEditFigure::gsPointMove(short intNo, double dblX, double dblY)
{
    // Ends without a message, unlike the scale and paper centre commands.
    if (!anyMarked())
        return;
    // The walk calls back without these values, so they are kept in members for msPointMove. Every
    // marked figure gets its point of this number moved to the same place.
    m_pointNo = intNo;
    m_pointX = dblX;
    m_pointY = dblY;
    m_kind = KindPointMove;
    m_lastFigure = 0;
    m_root->gsRequestFigureMark(cadapi::CbEditFigure);
    m_root->setSaveCheck(true);
}

// ---- text, key and group ----

void clsEditFigure::gsSetEditString()
{
    m_root->setIntSubMode(3, 501);
    const double marked = m_root->dataBase().FigureMarkCount();
    if (marked == 0)
        return;
    // Text is edited in one figure at a time. With several marked the user is told and the marking
    // is cancelled; with none the method has already ended silently.
    if (marked > 1) {
        m_root->ui().MsgBox(kManyMarked, kOkOnly, "");
        selectionStep([](cadapi::CommandOwner* o) {
            if (auto* s = dynamic_cast<clsSelectFigure*>(o))
                s->gsSelectCancel();
        });
        // Set again so that the text mode holds whatever the cancel did to it.
        m_root->setIntSubMode(3, 501);
        return;
    }
    // Takes the usual input path, where 501 becomes KindText and gets its undo step and marks
    // handled.
    gsUserInputAppointment(501);
}

// The key itself is not passed along: msFigureEdit reads it from the attribute object at each
// marked figure.
void clsEditFigure::gsSetFigureKey()
{
    m_kind = KindKeyEdit;
    m_lastFigure = 0;
    m_root->gsRequestFigureMark(cadapi::CbEditFigure);
    m_root->setSaveCheck(true);
}

void clsEditFigure::gsSearchFigureKey()
{
    if (!m_root)
        return;
    m_kind = KindKeySearch;
    m_lastFigure = 0;
    // Goes over all figures, marked or not, and sets no save mark, since a search is not an edit.
    m_root->gsRequestFigureAll(cadapi::CbEditFigure);
}

void clsEditFigure::gsPack()
{
    // The group worker does the whole job. With this kind set, a figure or point callback to this
    // object finds no step and no worker, so an earlier edit cannot go on by accident.
    m_kind = KindGroup;
    m_group->gsPack();
}

void clsEditFigure::gsUnPack()
{
    m_kind = KindGroup;
    m_group->gsUnPack();
}

} // namespace cadedit
