/*
 * Marks figures in the drawing by point, box, key, layer or kind, and turns the marked set into
 * tool bar values and edit handles. Command words either act at once or set an input mode;
 * gsUserInputAppointment later turns the points entered into m_state and a box. msSelectRun then
 * requests the searchable layers, and the callbacks test each reported figure against m_state, the
 * box and the filter before marking it. A second group of callbacks collects attributes into m_c
 * for the tool bar. Handle tests work on the range of what is marked.
 */
#include "edit/clsSelectFigure.h"

#include "api/CadRoot.h"
#include "api/FigurePainter.h"
#include "api/Input.h"
#include "control/clsCadMain.h"
#include "edit/EditForms.h"
#include "edit/clsEditFigure.h"
#include "geometry/mod_Geometry2D.h"
#include "store/clsDataBase.h"
#include "vb/Error.h"

#include <cmath>
#include <cstdlib>

namespace cadedit {

namespace G = mod_Geometry2D;

namespace {

// Numbers travel to the host with one leading blank when not negative.
std::string number(long v)
{
    return v < 0 ? std::to_string(v) : " " + std::to_string(v);
}

// Strips blanks at both ends but no other white space; a string of blanks alone becomes empty.
std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The filter entry that governs a figure kind; 0 for kinds outside the table.
short entryOf(short fid)
{
    switch (fid) {
    case 1001: return 1;
    case 1002: return 2;
    case 1003: return 3;
    case 1004: return 4;
    case 1005: return 5;
    case 1006: return 6;
    case 1501: case 1511: return 7;
    case 1502: case 1503: case 1512: case 1513: return 8;
    case 1504: case 1514: return 9;
    case 1505: case 1506: case 1515: case 1516: return 10;
    case 2001: return 11;
    case 3001: return 12;
    case 3501: return 13;
    case 4001: return 14;
    case 5001: return 15;
    default: return 0;
    }
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
short roundShort(double v) { return short(G::roundHalfEven(v)); }

// Clears a flag when the scope ends, however it ends.
struct FlagScope
{
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

} // namespace

// Entry 0 is the master switch that lets every kind through; entries 1 to 15 are the kinds
// numbered by entryOf.
short clsSelectFigure::intSelFigure(short index) const
{
    if (index < 0 || index > 15)
        throw vb::Error(vb::ErrSubscript, "clsSelectFigure", "Subscript out of range");
    return m_selFigure[size_t(index)];
}

void clsSelectFigure::setIntSelFigure(short index, short value)
{
    if (index < 0 || index > 15)
        throw vb::Error(vb::ErrSubscript, "clsSelectFigure", "Subscript out of range");
    m_selFigure[size_t(index)] = value;
}

// ---- words ----

long clsSelectFigure::gfSendCommand(short intCount, std::vector<std::string>& astrKey)
{
    // The count picks the word table: one word, a word with a key, or a word with key and layer.
    // Selecting words answer the number of marked figures, other known words 0, and -1 means the
    // word is not one of this class.
    if (astrKey.empty())
        return -1;
    std::string caption;
    if (intCount == 1)
        return mfSingle(astrKey[0], true, caption);
    if (intCount == 2)
        return mfDouble(astrKey, true);
    return mfPlural(intCount, astrKey, true);
}

// Runs the word through the same table with run off, so nothing is selected or changed. Words
// without a caption of their own give an empty name.
std::string clsSelectFigure::gfGetCommandName(const std::string& astrKey)
{
    std::string caption;
    mfSingle(astrKey, false, caption);
    return caption;
}

// Each branch sets the caption before it looks at run, which lets gfGetCommandName share the
// table. Words that merely choose an input mode fall through to the sub codes below.
long clsSelectFigure::mfSingle(const std::string& w, bool run, std::string& caption)
{
    auto marked = [&] { return markedCount(); };
    short sub = 0;
    if (w == "SelectFigure") {
        caption = "図形選択";
        if (!run)
            return 0;
        gsSelectFigure();
        return marked();
    }
    if (w == "SelectRun") {
        caption = "図形選択";
        if (!run)
            return 0;
        gsSelectModeSetting();
        return marked();
    }
    if (w == "SelectAll") {
        caption = "全て選択";
        if (!run)
            return 0;
        gsSelectAll();
        return marked();
    }
    if (w == "SelectCancel") {
        caption = "選択解除";
        if (run)
            gsSelectCancel();
        return 0;
    }
    if (w == "SelectInputInit") {
        caption = "入力初期化";
        if (run)
            gsSelectInputInit();
        return 0;
    }
    if (w == "SelectReset") {
        caption = "リセット";
        if (run)
            gsSelectReset();
        return 0;
    }
    if (w == "SelectTypeDetail") {
        if (run && m_root)
            editForms().frmSelectFigureType(*m_root);
        return 0;
    }
    if (w == "SelectPoint")
        sub = 1;
    else if (w == "SelectRegion")
        sub = 11;
    else if (w == "SelectFullRegion")
        sub = 10;
    else if (w == "SelectTypePerfect")
        sub = 100;
    else if (w == "SelectTypePart")
        sub = 101;
    else
        return -1;
    // The sub codes are the ones that gsSetCursor and gsUserInputAppointment switch on, so a new
    // code has to be added in all three places.
    if (run && m_root)
        m_root->gsInputMode(1, sub);
    return 0;
}

long clsSelectFigure::mfDouble(std::vector<std::string>& words, bool run)
{
    if (words.size() < 2 || words[0] != "SelectKey")
        return -1;
    if (!run)
        return 0;
    gsSelectKey(words[1]);
    return markedCount();
}

long clsSelectFigure::mfPlural(short count, std::vector<std::string>& words, bool run)
{
    if (count < 3 || words.size() < 3 || words[0] != "SelectKeyAndLayer")
        return -1;
    if (!run)
        return 0;
    // The layer comes as text: "2.5" becomes 2, and text that is no number becomes 0, which
    // gsSelectKeyAndLayer treats as a layer that marks nothing.
    const double layer = std::atof(words[2].c_str());
    gsSelectKeyAndLayer(words[1], long(G::roundHalfEven(layer)));
    return markedCount();
}

long clsSelectFigure::markedCount()
{
    return m_root && m_root->clsDataBase() ? long(G::roundHalfEven(m_root->clsDataBase()->FigureMarkCount())) : 0;
}

// When the root is not the control, or it has no keyboard object, Shift counts as not pressed.
bool clsSelectFigure::shiftKey()
{
    // The keyboard object owns no command group: the control's root gives it
    // by its slot.
    auto* main = dynamic_cast<cadcontrol::clsCadMain*>(m_root);
    auto* keys = main ? dynamic_cast<cadapi::KeyComand*>(main->slot(cadapi::SlotKeyComand)) : nullptr;
    return keys && keys->ShiftKey();
}

// ---- modes ----

void clsSelectFigure::gsSetCursor(short intMode)
{
    cadapi::Input* input = m_root ? m_root->clsInput() : nullptr;
    if (!input)
        return;
    // Point mode gets rubber band type 1, the region modes and the two combined modes type 3, and
    // other modes -1.
    switch (intMode) {
    case 1: input->setIntRbType(1); break;
    case 10:
    case 11:
    case 100:
    case 101: input->setIntRbType(3); break;
    default: input->setIntRbType(-1); break;
    }
    input->setMouseType(0);
}

void clsSelectFigure::gsSelectModeSetting()
{
    if (!m_root)
        return;
    // Sub mode 101 is kept so that a user selecting by part stays in that mode; every other sub
    // mode becomes 100.
    const short sub = m_root->intSubMode(1) == 101 ? 101 : 100;
    m_root->gsContinuInputMode(1, sub);
}

// The caller must hold a root. Without a clsEditFigure in the slot no step is pushed.
void clsSelectFigure::pushUndo()
{
    if (auto* edit = dynamic_cast<clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure)))
        edit->gsPushUndo();
}

void clsSelectFigure::gsSelectCancel()
{
    if (!m_root)
        return;
    // The running process is reset before the marks change. The handles are erased while the marks
    // still stand, and the undo push comes last, when no marked figure is left for it to record.
    m_root->gsProcessReset();
    cadapi::BusyBracket busy(m_root);
    if (cadapi::FigurePainter* painter = m_root->clsOutputFigure())
        painter->gsPaintHandleErase();
    m_root->clsDataBase()->gsSetMarkAll(0);
    gsSetToolBarFormat();
    pushUndo();
}

void clsSelectFigure::gsSelectInputInit()
{
    gsSelectCancel();
    if (cadapi::Input* input = m_root ? m_root->clsInput() : nullptr)
        input->gsUserCancel();
}

// Marks and pending input are cleared first; the select mode is then entered anew, keeping sub
// mode 101 if it was set.
void clsSelectFigure::gsSelectReset()
{
    gsSelectInputInit();
    gsSelectModeSetting();
}

void clsSelectFigure::gsSelectFigure()
{
    gsSelectReset();
}

void clsSelectFigure::gsSelectAll()
{
    if (!m_root)
        return;
    cadstore::clsDataBase& db = *m_root->clsDataBase();
    db.gsSetMarkAll(0);
    short searchable = 0;
    for (short layer = 1; layer <= 16; ++layer)
        if (m_root->intLayerSearch(layer) > 0)
            ++searchable;
    // With the master switch on no kind has to be tested, so whole layers are marked directly.
    // Otherwise a run in state 4 takes each figure through mfFigureFiltered.
    if (m_selFigure[0] != 0) {
        // Marking the whole store at once is right only when all 16 layers are searchable; with
        // one layer closed, the others are marked one by one.
        if (searchable == 16) {
            db.gsSetMarkAll(1);
        } else {
            for (short layer = 1; layer <= 16; ++layer)
                if (m_root->intLayerSearch(layer) > 0)
                    db.gsSetMarkLayerAll(layer, 1);
        }
    } else {
        m_state = 4;
        msSelectRun(1, 16);
    }
    gsSetToolBarFormat();
    if (cadapi::FigurePainter* painter = m_root->clsOutputFigure())
        painter->gsPaintAll();
}

// The key filter is replaced for one run and put back on both ways out, since later point and box
// selections use the same m_strKey. An empty key switches the key test off, so every figure that
// passes the kind filter is marked.
void clsSelectFigure::gsSelectKey(const std::string& key)
{
    const std::string kept = m_strKey;
    m_strKey = key;
    m_state = 4;
    try {
        msSelectRun(1, 16);
    } catch (...) {
        m_strKey = kept;
        throw;
    }
    m_strKey = kept;
}

// A layer outside 1 to 16 has no searchable flag to set: every layer is
// left unsearchable for the run, so nothing is marked, and every flag comes
// back as it was however the run ends.
void clsSelectFigure::gsSelectKeyAndLayer(const std::string& key, long layer)
{
    if (!m_root)
        return;
    std::array<short, 17> kept{};
    // Saves and clears the flags in one pass, before Restore exists to bring them back. Element 0
    // is unused, as layers count from 1.
    for (short l = 1; l <= 16; ++l) {
        kept[size_t(l)] = m_root->intLayerSearch(l);
        m_root->setIntLayerSearch(l, 0);
    }
    struct Restore
    {
        cadapi::CadRoot* root;
        std::array<short, 17>& kept;
        ~Restore()
        {
            for (short l = 1; l <= 16; ++l)
                root->setIntLayerSearch(l, kept[size_t(l)]);
        }
    } restore{m_root, kept};
    // For layer 3 flag 3 alone is set, and msSelectRun skips the other 15.
    if (layer >= 1 && layer <= 16)
        m_root->setIntLayerSearch(short(layer), 1);
    gsSelectKey(key);
}

void clsSelectFigure::gsUserInputAppointment(short intMode)
{
    // Input that arrives while a selection run is going on is dropped, since it would overwrite
    // the state and box that the callbacks are reading.
    if (m_busy || !m_root)
        return;
    // States 1 to 3 are final: point, wholly inside the box, touching the box. States 10 and 11
    // are open until the points are known and then become 2 or 3 for a drag, or 1 for a click.
    switch (intMode) {
    case 1: m_state = 1; break;
    case 10: m_state = 2; break;
    case 11: m_state = 3; break;
    case 100: m_state = 10; break;
    case 101: m_state = 11; break;
    default: m_state = -1; return;
    }
    cadapi::BusyBracket busy(m_root);
    // Three elements because the two points sit at 1 and 2.
    std::vector<double> X(3), Y(3);
    cadapi::Input* input = m_root->clsInput();
    if (input)
        input->gfGetUserPoint(2, X, Y);
    const double x1 = X[1], y1 = Y[1], x2 = X[2], y2 = Y[2];
    if (m_state == 10 || m_state == 11) {
        // A single point cannot span a box, so it is a click.
        if (!input || input->Count() == 1) {
            m_state = 1;
        } else {
            const double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
            // A drag must cover at least 3 dots. At 0.5 drawing units per dot a distance of 1.4 is
            // a click, while 1.5 is a box.
            if (3 * m_root->convert().dblWordPerDot() <= d)
                m_state = m_state == 10 ? 2 : 3;
            else
                m_state = 1;
        }
    }
    // In point state the minimum corner doubles as the clicked point, which the outline callbacks
    // read from m_minX and m_minY. Otherwise the corners are sorted, so the box may be drawn in
    // any direction.
    if (m_state == 1) {
        m_minX = m_maxX = x1;
        m_minY = m_maxY = y1;
    } else {
        m_minX = std::min(x1, x2);
        m_maxX = std::max(x1, x2);
        m_minY = std::min(y1, y2);
        m_maxY = std::max(y1, y2);
    }
    msSelectRun(1, 16);
    gsSetToolBarFormat();
}

// ---- the selection run ----

void clsSelectFigure::msSelectRun(long first, long last)
{
    cadstore::clsDataBase& db = *m_root->clsDataBase();
    cadapi::FigurePainter* painter = m_root->clsOutputFigure();
    // Shift is read once, so that the whole run either adds to the marks or replaces them even if
    // the key is released meanwhile.
    m_additive = shiftKey();
    if (!m_additive) {
        if (painter)
            painter->gsPaintHandleErase();
        db.gsSetMarkAll(0);
    }
    // A point may miss an outline by up to 4 dots, whatever the zoom.
    m_tolerance = 4 * m_root->convert().dblWordPerDot();
    {
        // The busy flag covers the layer requests and is cleared before the marks are painted.
        FlagScope busy(m_busy);
        // The best values are reset once for the run and not for each layer, so the nearest or
        // smallest figure wins across all searchable layers.
        m_candidate = -1;
        m_bestDistance = 1e30;
        m_bestArea = 1e30;
        m_edgeHit = false;
        for (long layer = first; layer <= last; ++layer) {
            if (m_root->intLayerSearch(short(layer)) <= 0)
                continue;
            // The outline callbacks answer in state 1 and CB_RangeOutAll in states 2 to 4, so the
            // request must fit the state. In any other state nothing is requested.
            if (m_state == 1)
                m_root->gsRequestCoordinateLayer(cadapi::CbSelectFigure, layer);
            else if (m_state >= 2 && m_state <= 4)
                m_root->gsRequestRangeLayer(cadapi::CbSelectFigure, layer);
        }
    }
    if (painter)
        painter->gsPaintMark();
}

// True means the figure is left out. A figure no longer in the store is left out, and a key that
// differs rules a figure out even with the master switch on.
bool clsSelectFigure::mfFigureFiltered(long figAdd)
{
    const cadstore::clsFigure* f = m_root->clsDataBase()->Figure(figAdd);
    if (!f)
        return true;
    if (!m_strKey.empty() && trimmed(f->Key.str()) != trimmed(m_strKey))
        return true;
    if (m_selFigure[0] != 0)
        return false;
    // Kind 1512 looks at entry 8. A kind outside the table gives entry 0 and is left out here, so
    // it can be selected only while the master switch is on.
    const short entry = entryOf(f->FID);
    return entry == 0 || m_selFigure[size_t(entry)] == 0;
}

// Takes a figure whose outline lies near the point. The first hit closes msAreaCandidate for the
// rest of the run, and as m_bestDistance is still 1e30 then, it also replaces an area marked
// earlier. Without Shift an outline therefore beats an area in whichever order they come.
void clsSelectFigure::msEdgeCandidate(long figAdd, double distance)
{
    if (distance > m_tolerance)
        return;
    m_edgeHit = true;
    cadstore::clsDataBase& db = *m_root->clsDataBase();
    if (m_additive) {
        db.gsSetMarkFigure(figAdd, 1);
        return;
    }
    // On equal distances the later figure wins: distances 2, 1 and 1 leave the third one marked.
    // The previous candidate loses its mark, so a run without Shift ends with at most one figure.
    if (distance <= m_bestDistance) {
        m_bestDistance = distance;
        if (m_candidate > 0)
            db.gsSetMarkFigure(m_candidate, 0);
        m_candidate = figAdd;
        db.gsSetMarkFigure(figAdd, 1);
    }
}

// Among areas around the point the smallest wins, which lets a small figure inside a larger one be
// picked: areas 100 and then 20 leave the second marked. With Shift, every area reported before an
// outline hit is marked.
void clsSelectFigure::msAreaCandidate(long figAdd, double area)
{
    if (m_edgeHit)
        return;
    cadstore::clsDataBase& db = *m_root->clsDataBase();
    if (m_additive) {
        db.gsSetMarkFigure(figAdd, 1);
        return;
    }
    if (area <= m_bestArea) {
        m_bestArea = area;
        if (m_candidate > 0)
            db.gsSetMarkFigure(m_candidate, 0);
        m_candidate = figAdd;
        db.gsSetMarkFigure(figAdd, 1);
    }
}

void clsSelectFigure::CB_LineTypeOut(bool&, long, long, long, long lngFigAd, short intFID, long lngCnt,
                                     const std::vector<double>& X, const std::vector<double>& Y,
                                     const std::vector<double>&, const std::vector<short>&, const std::vector<long>&)
{
    // The coordinate arrays count from 1, so they must be longer than the point count.
    if (m_state != 1 || mfFigureFiltered(lngFigAd) || lngCnt < 1 || long(X.size()) <= lngCnt ||
        long(Y.size()) <= lngCnt)
        return;
    const cadstore::clsFigure* f = m_root->clsDataBase()->Figure(lngFigAd);
    // Kinds 2001, 4001 and 5001 are hit by their inside in any case; kinds 1004 to 1006 only when
    // they carry a pattern, otherwise by their outline.
    const bool area = intFID == 2001 || intFID == 4001 || intFID == 5001 ||
                      (intFID >= 1004 && intFID <= 1006 && f && f->Pattern != 0);
    const G::Point2D p{m_minX, m_minY};
    if (area) {
        // The geometry functions take a short count, so a longer outline is tested by its first
        // 32767 points.
        const short n = short(std::min<long>(lngCnt, 32767));
        if (G::gfPointInPolygon(p.X, p.Y, n, X, Y) >= 0)
            // The size, whichever way the outline runs.
            msAreaCandidate(lngFigAd, std::fabs(G::gfPolygonArea(n, X, Y)));
        return;
    }
    // A single point (a marker) is as near as its point is.
    double d = G::gfDistance(p, {X[1], Y[1]});
    // The first segment replaces the distance to the starting point, and the later ones can only
    // lower it.
    for (long i = 1; i < lngCnt; ++i) {
        const double s = G::gfDistancePointToSegment(p, {X[size_t(i)], Y[size_t(i)]}, {X[size_t(i + 1)], Y[size_t(i + 1)]});
        d = i == 1 ? s : std::min(d, s);
    }
    msEdgeCandidate(lngFigAd, d);
}

void clsSelectFigure::CB_EXCircleTypeOut(bool&, long, long, long, long lngFigAd, short intFID, double dblXc,
                                         double dblYc, double, short, long, double dblX_Rx, double dblY_Rx, double,
                                         short, long, double dblX_Ry, double dblY_Ry, double, short, long,
                                         double dblSangle, double dblEangle, short, long)
{
    if (m_state != 1 || mfFigureFiltered(lngFigAd))
        return;
    double rx, ry, rot;
    G::gfEllipseAxes(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry, rx, ry, rot);
    const cadstore::clsFigure* f = m_root->clsDataBase()->Figure(lngFigAd);
    // The closed kinds fall into two groups: four whose angles are set to 0 below and four that
    // keep them and get the sector flag. A pattern counts only on closed kinds.
    const bool closed = intFID == 1501 || intFID == 1511 || intFID == 1503 || intFID == 1513 || intFID == 1504 ||
                        intFID == 1514 || intFID == 1506 || intFID == 1516;
    const bool filled = closed && f && f->Pattern != 0;
    double s = dblSangle, e = dblEangle;
    if (intFID == 1501 || intFID == 1504 || intFID == 1511 || intFID == 1514)
        s = e = 0;
    const short sector = (intFID == 1503 || intFID == 1506 || intFID == 1513 || intFID == 1516) ? 1 : 0;
    const G::Point2D p{m_minX, m_minY}, c{dblXc, dblYc};
    // A hit inside a filled figure enters the edge contest with distance 0. It thus closes the
    // area contest, and only another figure at distance 0 that comes later can take its place.
    if (filled) {
        if (G::gfPointInEllipse(p, c, {rx, ry}, roundShort(rot)) >= 0)
            msEdgeCandidate(lngFigAd, 0);
        return;
    }
    G::Point2D work;
    // The angles are passed as whole degrees, rounded half to even.
    msEdgeCandidate(lngFigAd, G::gfDistancePointToArc(p, c, {rx, ry}, work, roundShort(s), roundShort(e),
                                                      roundShort(rot), sector));
}

void clsSelectFigure::CB_RangeOutAll(bool&, long, long, long, long lngFigAd, short, double dblXMax, double dblYMax,
                                     double, double dblXMin, double dblYMin, double)
{
    if (m_state < 2 || m_state > 4 || mfFigureFiltered(lngFigAd))
        return;
    bool mark = false;
    // Wholly inside is strict: with a box from 0 to 10, a range from 1 to 5 is marked while one
    // from 0 to 5 touches the border and is not.
    if (m_state == 2)
        mark = m_minX < dblXMin && dblXMin < m_maxX && m_minX < dblXMax && dblXMax < m_maxX && m_minY < dblYMin &&
               dblYMin < m_maxY && m_minY < dblYMax && dblYMax < m_maxY;
    else if (m_state == 3)
        mark = m_minX <= dblXMax && m_maxX >= dblXMin && m_minY <= dblYMax && m_maxY >= dblYMin;
    else
        mark = true;
    if (mark)
        m_root->clsDataBase()->gsSetMarkFigure(lngFigAd, 1);
}

// ---- handles ----

short clsSelectFigure::gsTestEditMode(double X, double Y)
{
    // With Shift held there are no handles, which leaves the click free to add to the selection.
    if (!m_root || markedCount() < 1 || shiftKey())
        return -1;
    double maxX, maxY, maxZ, minX, minY, minZ;
    if (m_root->clsDataBase()->gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ) < 0)
        return -1;
    const double midX = minX + (maxX - minX) / 2, midY = minY + (maxY - minY) / 2;
    cadapi::FigurePainter* painter = m_root->clsOutputFigure();
    // h is the reach to each side of a handle's centre: twice the painter's handle size, or 4 dots
    // without a painter.
    const double h = 2 * (painter ? painter->gsGetCheckHandleSize() : 2 * m_root->convert().dblWordPerDot());
    struct Handle
    {
        double x, y;
        short code;
    };
    // Each code is the scale mode whose base lies opposite the handle: the left top handle gives
    // 413, which clsEditScale scales about the right bottom corner. The first match wins, so on a
    // range of no extent, where all eight coincide, its centre gives 413.
    const Handle handles[8] = {{minX, maxY, 413}, {midX, maxY, 417}, {maxX, maxY, 412}, {minX, midY, 419},
                               {maxX, midY, 418}, {minX, minY, 415}, {midX, minY, 416}, {maxX, minY, 414}};
    for (const Handle& k : handles)
        if (k.x - h <= X && X <= k.x + h && k.y - h <= Y && Y <= k.y + h)
            return k.code;
    // Tested after the handles, since this area overlaps them; the range widened by h starts a
    // move.
    if (minX - h <= X && X <= maxX + h && minY - h <= Y && Y <= maxY + h)
        return 102;
    return -1;
}

// Handles work in input mode 1, and in mode 3 while its sub mode is 403.
bool clsSelectFigure::mfEditModeAllowed()
{
    if (!m_root)
        return false;
    return m_root->intInputmode() == 1 || (m_root->intInputmode() == 3 && m_root->intCurSubMode() == 403);
}

namespace {
// The scale words name the side or corner that stays fixed, not the handle that is held. A null
// result tells gsTestAndSetEditMode to send no command.
const char* wordOf(short code)
{
    switch (code) {
    case 413: return "EditScaleRightBottom";
    case 417: return "EditScaleCenterBottom";
    case 412: return "EditScaleLeftBottom";
    case 419: return "EditScaleRightCenter";
    case 418: return "EditScaleLeftCenter";
    case 415: return "EditScaleRightTop";
    case 416: return "EditScaleCenterTop";
    case 414: return "EditScaleLeftTop";
    case 102: return "EditMovePos";
    default: return nullptr;
    }
}

// Handles facing each other across the range share a pointer, as they move along the same line.
// Off the selection the result is 0.
long pointerOf(short code)
{
    switch (code) {
    case 413:
    case 414: return 8;
    case 417:
    case 416: return 7;
    case 412:
    case 415: return 6;
    case 419:
    case 418: return 9;
    case 102: return 3101;
    default: return 0;
    }
}
} // namespace

// Starts the edit that belongs to the handle under the point by sending its word through the root,
// and answers the code, or -1 when nothing was hit.
long clsSelectFigure::gsTestAndSetEditMode(double X, double Y)
{
    if (!mfEditModeAllowed())
        return -1;
    const short code = gsTestEditMode(X, Y);
    if (const char* word = wordOf(code)) {
        std::vector<std::string> words{word};
        m_root->gfSendCommandPlural(1, words);
    }
    return code;
}

// Uses the same test as gsTestAndSetEditMode, so the pointer shown agrees with the edit a press
// would start.
short clsSelectFigure::gsTestAndCursorEditMode(double X, double Y)
{
    if (!mfEditModeAllowed())
        return -1;
    const short code = gsTestEditMode(X, Y);
    if (cadapi::Input* input = m_root->clsInput())
        input->setMouseType(pointerOf(code));
    return code;
}

// ---- format tool bar ----

void clsSelectFigure::gsSetToolBarFormat()
{
    if (!m_root)
        return;
    // With nothing marked there are no values to collect, so the tool bar is reframed and
    // refreshed and msSyncAttributes is skipped.
    if (markedCount() == 0) {
        m_root->gsRaiseRequestCommand("SetFormatToolBarSetFrame3D", "");
        m_root->gsRaiseRequestCommand("RefreshFormatToolBar", "");
        return;
    }
    m_root->gsRaiseRequestCommand("SetFormatToolBarSetFrameFlat", "");
    msSyncAttributes();
}

void clsSelectFigure::msSyncAttributes()
{
    // Cleared before each collection; otherwise groups found for an earlier selection would be
    // sent again.
    m_c.group = {};
    m_c.first = false;
    m_c.figure = 0;
    // The callbacks fill m_c during this request, and the sends below read it straight afterwards.
    // Group 1 stands for line values, 2 for fill, 3 for font and 4 for dimension values.
    m_root->gsRequestFigureMark(cadapi::CbSelectFigure);
    auto send = [&](const char* what, const std::string& value) { m_root->gsRaiseRequestCommand(what, value); };
    if (m_c.group[1]) {
        send("SetFormatToolBarSetLineColor", number(m_c.lineColor));
        send("SetFormatToolBarSetLineWidth", number(m_c.lineWidth));
        send("SetFormatToolBarSetLineStyle", number(m_c.lineType));
    }
    if (m_c.group[2]) {
        send("SetFormatToolBarSetForeColor", number(m_c.foreColor));
        send("SetFormatToolBarSetBackColor", number(m_c.backColor));
        send("SetFormatToolBarSetFillStyle", number(m_c.fillStyle));
    }
    if (m_c.group[3]) {
        // The font name is text and goes as it is, without the leading blank that number adds.
        send("SetFormatToolBarSetFontName", m_c.fontName);
        send("SetFormatToolBarSetFontColor", number(m_c.fontColor));
        send("SetFormatToolBarSetFontBold", number(m_c.bold));
        send("SetFormatToolBarSetFontSize", number(m_c.fontSize));
    }
    if (m_c.group[4]) {
        send("SetFormatToolBarSetDimArrowTypeS", number(m_c.sType));
        send("SetFormatToolBarSetDimArrowTypeE", number(m_c.eType));
        send("SetFormatToolBarSetDimDispType", number(m_c.dPos));
        send("SetFormatToolBarSetDimDispAway", number(m_c.dAway));
        send("SetFormatToolBarSetDimDispOut", number(m_c.dOut));
        send("SetFormatToolBarSetDimColor", number(m_c.dimColour));
    }
}

// The store goes on after a collector asks it to stop, so the collectors
// keep to the first figure that brought attributes by their own flag.
void clsSelectFigure::CB_VectorAtribute(bool& blnFlag, long, long, long, long lngFigAd, short, long lngLineColor,
                                        short intLineType, short intLineWidth, long lngForeColor, long lngBackColor,
                                        short intStyle)
{
    // Once a figure has been taken, others are ignored, while further reports about that same
    // figure still add to m_c.
    if (m_c.first && m_c.figure != lngFigAd)
        return;
    m_c.first = true;
    m_c.figure = lngFigAd;
    m_c.lineColor = lngLineColor;
    m_c.lineType = intLineType;
    m_c.lineWidth = intLineWidth;
    m_c.foreColor = lngForeColor;
    m_c.backColor = lngBackColor;
    m_c.fillStyle = intStyle;
    blnFlag = true;
    const cadstore::clsFigure* f = m_root->clsDataBase()->Figure(lngFigAd);
    const short fid = f ? f->FID : 0;
    // For these kinds groups 1 and 2 stay off, so the bar's line and fill values are left alone.
    // The colour waits in dimColour until CB_Drawer sets group 4.
    if (fid == 3001 || fid == 3002 || fid == 3003 || fid == 3501) {
        // A dimension's line colour is its own dimension colour.
        m_c.dimColour = lngLineColor;
        return;
    }
    m_c.group[1] = m_c.group[2] = true;
}

void clsSelectFigure::CB_FontAtribute(bool& blnFlag, long, long, long, long lngFigAd, short,
                                      const std::string& fontName, long lngFontColor, short intFontBold,
                                      short intFontItalic, short intFontUnderLine, short intFontStrikethru,
                                      short intFontSize)
{
    if (m_c.first && m_c.figure != lngFigAd)
        return;
    // Dimensions and leaders come with the root's font defaults, which are
    // not theirs to show.
    const cadstore::clsFigure* f = m_root->clsDataBase()->Figure(lngFigAd);
    if (f && f->FID >= 3000 && f->FID <= 3999)
        return;
    // Claims the figure if CB_VectorAtribute has not done so already; a figure reported to both
    // callbacks fills the line, fill and font groups together.
    m_c.first = true;
    m_c.figure = lngFigAd;
    m_c.fontName = fontName;
    m_c.fontColor = lngFontColor;
    m_c.bold = intFontBold;
    m_c.italic = intFontItalic;
    m_c.underline = intFontUnderLine;
    m_c.strike = intFontStrikethru;
    m_c.fontSize = intFontSize;
    blnFlag = true;
    m_c.group[3] = true;
}

void clsSelectFigure::CB_Drawer(bool&, long, long, long, long lngFigAd, short, double, double, double, double,
                                double, double, double, double, double, double, double, double, double LType,
                                double RType, double dPos, double dOut, double dAway)
{
    // Dimension values are taken only for the figure already claimed by an attribute callback, so
    // the attributes must be reported before this call.
    if (!m_c.first || m_c.figure != lngFigAd)
        return;
    m_c.sType = roundShort(LType);
    m_c.eType = roundShort(RType);
    m_c.dPos = roundShort(dPos);
    m_c.dOut = roundShort(dOut);
    m_c.dAway = roundShort(dAway);
    m_c.group[4] = true;
}

} // namespace cadedit
