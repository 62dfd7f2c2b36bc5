/*
 * Keeps a private paste store and a single undo step beside the drawing, and moves figures between
 * them. Cut and copy fill the store from the marked figures; a paste copies them back and runs
 * their points through the transform in m_t, which has to be set first. An undo step is opened
 * before an edit, takes in the figures a paste makes, and is spent by one gsUndo. A watch on the
 * drawing drops the step when figures change from elsewhere. Errors inside the gs operations come
 * back as numbers through guarded.
 */
#include "edit/clsEditPaste.h"

#include "api/OutputDispatcher.h"
#include "edit/EditOperation.h"
#include "edit/PasteDisplay.h"

#include "api/CadRoot.h"
#include "api/FigurePainter.h"
#include "engine/clsInput.h"
#include "gdi/DrawingClipboard.h"
#include "geometry/mod_Geometry2D.h"
#include "output/OutputPages.h"
#include "output/clsOutput.h"
#include "store/clsDataBase.h"
#include "vb/Error.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <unistd.h>

namespace cadedit {

namespace G = mod_Geometry2D;
using cadstore::clsDataBase;

namespace {

// How many leading points of a figure are coordinates; the rest of its ring
// holds angles or dimension values.
long coordinateCount(short fid)
{
    // For arcs the fourth node carries the two end angles in its x and Y, so it must never go
    // through a point transform.
    switch (fid) {
    case cadstore::FidArc:
    case cadstore::FidShutArc:
    case cadstore::FidEllipseArc:
    case cadstore::FidShutEllipseArc: return 3;
    case cadstore::FidDimension: return 2;
    case cadstore::FidDrawer: return 4;
    default: return -1; // all
    }
}

// Relies on 3 being the count of the arc kinds alone; another kind given 3 points above would be
// treated as an arc.
bool isArc(short fid) { return coordinateCount(fid) == 3; }

double normalised(double deg)
{
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 below, while 360
    // becomes 0.
    double d = std::fmod(deg, 360.0);
    if (d < 0)
        d += 360.0;
    return d;
}

// A private folder in the system's temporary folder, removed with its
// contents when it goes.
struct ScratchFolder
{
    std::filesystem::path path;
    ScratchFolder()
    {
        std::string t = (std::filesystem::temp_directory_path() / "velkan-clip-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, which is why a changeable
        // string is passed. If it fails, path stays empty and the user of the folder has to test
        // for that.
        if (::mkdtemp(t.data()))
            path = t;
    }
    ~ScratchFolder()
    {
        // The error code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

// The drawing's current layer and attributes, given back when the scope
// ends: figures made again carry their own.
class KeepCurrentAttributes
{
public:
    // Holds a reference, so the store must outlive this object. The values are read at
    // construction, which means it has to be made before the first attribute is changed.
    explicit KeepCurrentAttributes(clsDataBase& db)
        : m_db(db), m_layer(db.currentLayerNo()), m_level(db.currentLevelNo()), m_place(db.currentPlaceNo()),
          m_line(db.currentLine()), m_font(db.currentFont()), m_dimColour(db.currentDimensionColor()),
          m_dim(db.currentDimension())
    {
    }
    ~KeepCurrentAttributes()
    {
        m_db.gsSetLayerAttribute(m_layer, m_level, m_place);
        m_db.gsSetLineAttribute(m_line.LineColor, m_line.LineType, m_line.LineWidth);
        m_db.gsSetFillAttribute(m_line.ForeColor, m_line.BackColor, m_line.Pattern);
        m_db.gsSetFontAttribute(m_font.FontName, m_font.FontColor, m_font.FontBold, m_font.FontItalic,
                                m_font.FontStrikethru, m_font.FontSize, m_font.FontUnderLine);
        m_db.gsSetDimensionAttribute(m_dimColour, short(m_dim[0]), short(m_dim[1]), short(m_dim[2]), short(m_dim[3]),
                                     short(m_dim[4]));
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    KeepCurrentAttributes(const KeepCurrentAttributes&) = delete;
    KeepCurrentAttributes& operator=(const KeepCurrentAttributes&) = delete;

private:
    clsDataBase& m_db;
    long m_layer, m_level, m_place;
    cadstore::LineAttr m_line;
    cadstore::FontAttr m_font;
    long m_dimColour;
    std::array<double, 5> m_dim;
};

} // namespace

// Walks the layer tree depth first: the child ring of a layer comes before its own figures, and fn
// gets the figure's address with the layer, level and place it was found under.
void forEachFigure(clsDataBase& db, const std::function<void(long, long, long, long)>& fn)
{
    cadstore::clsLayerCtrl* lay = db.LayerCtrl();
    cadstore::clsFigureCtrl* fig = db.FigureCtrl();
    if (!lay || !fig)
        return;
    // Caps the steps round one ring, so links that never lead back to the start cannot loop for
    // ever. The figure loop below has a similar cap.
    const long bound = lay->Count() + 1;
    std::function<void(long)> ring = [&](long start) {
        long at = start;
        for (long n = 0; n < bound && at > 0; ++n) {
            const cadstore::clsLayer* l = lay->Node(at);
            if (!l)
                return;
            if (l->L_Child > 0)
                ring(l->L_Child);
            const long layer = l->Layer, level = l->Level, place = l->Place;
            const long head = l->Fig;
            if (head > 0) {
                long f = head;
                for (long k = 0; k <= fig->Count(); ++k) {
                    const cadstore::clsFigure* node = fig->Node(f);
                    if (!node)
                        break;
                    // The link is read before fn runs, because fn may change the figure.
                    const long next = node->F_Next;
                    fn(f, layer, level, place);
                    if (next == head || next < 1)
                        break;
                    f = next;
                }
            }
            // The layer is looked up again instead of using l, since fn may have changed the store
            // in the meantime.
            at = lay->Node(at) ? lay->Node(at)->L_Next : 0;
            if (at == start)
                return;
        }
    };
    ring(db.RootLayer());
}

// Runs fn over the coordinate points of one figure and writes them back in place. Arcs need more:
// their end angles are relative to an axis that fn may turn or mirror, so they are worked out
// afresh from the moved end points.
void transformFigurePoints(clsDataBase& db, long figAdd, const std::function<void(double&, double&)>& fn,
                           bool mirrored)
{
    const cadstore::clsFigure* f = db.Figure(figAdd);
    if (!f || f->N_Node <= 0)
        return;
    const short fid = f->FID;
    const long coords = coordinateCount(fid);
    // The addresses are collected before anything is written. The ring ends where it meets the
    // first node again, and the count of used nodes limits a ring that does not close.
    std::vector<long> nodes;
    for (long p = f->N_Node, k = 0; p > 0 && k <= db.NumberCtrl()->UsedCount(); ++k) {
        nodes.push_back(p);
        p = db.Number(p)->N_Next;
        if (p == f->N_Node)
            break;
    }
    // A figure with fewer nodes than its kind expects is handled as far as its nodes go.
    const long last = coords < 0 ? long(nodes.size()) : std::min<long>(coords, long(nodes.size()));

    // An arc's ends before the move, as points on its curve.
    G::Point2D ends[2];
    const bool arc = isArc(fid) && nodes.size() >= 4;
    bool full = false;
    if (arc) {
        const cadstore::clsNumber &c = *db.Number(nodes[0]), &l = *db.Number(nodes[1]), &s = *db.Number(nodes[2]),
                                  &g = *db.Number(nodes[3]);
        // Two zero angles mean a full turn. It has no separate ends, so its angles are left as
        // they are at the end.
        full = g.x == 0 && g.Y == 0;
        double r1, r2, rot;
        // The ends must be taken now, from the old centre and axes, because the loop below
        // overwrites those nodes.
        G::gfEllipseAxes(c.x, c.Y, l.x, l.Y, s.x, s.Y, r1, r2, rot);
        ends[0] = G::gfEllipsePoint({c.x, c.Y}, r1, r2, rot, g.x);
        ends[1] = G::gfEllipsePoint({c.x, c.Y}, r1, r2, rot, g.Y);
        fn(ends[0].X, ends[0].Y);
        fn(ends[1].X, ends[1].Y);
    }
    for (long i = 0; i < last; ++i) {
        // Taken as a copy, so that the key, mark and Z can be handed back unchanged while the node
        // itself is rewritten.
        cadstore::clsNumber n = *db.Number(nodes[size_t(i)]);
        double x = n.x, y = n.Y;
        fn(x, y);
        db.gfRenewNumberData(nodes[size_t(i)], n.Key.str(), n.Mark, x, y, n.Z);
    }
    if (arc && !full) {
        // Angles count from the first axis: each end's direction from the new
        // centre less the new axis direction. A mirror turns the run round.
        const cadstore::clsNumber &c = *db.Number(nodes[0]), &l = *db.Number(nodes[1]);
        // Take a quarter circle from 0 to 90 degrees with its axis end at (10, 0), mirrored left
        // to right. The axis now points to 180, the old start gives 180 - 180 = 0 and the old end
        // gives 90 - 180 = -90, so 270. Swapped, the run goes from 270 to 0, again a quarter.
        const double axis = std::atan2(l.Y - c.Y, l.x - c.x);
        auto angleOf = [&](const G::Point2D& p) {
            return normalised(G::gfRadToDeg(std::atan2(p.Y - c.Y, p.X - c.x) - axis));
        };
        double sa = angleOf(ends[0]), ea = angleOf(ends[1]);
        if (mirrored)
            std::swap(sa, ea);
        const cadstore::clsNumber g = *db.Number(nodes[3]);
        db.gfRenewNumberData(nodes[3], g.Key.str(), g.Mark, sa, ea, g.Z);
    }
}

clsEditPaste::clsEditPaste()
{
    // The methods below use m_paste without testing it, so a store has to exist from the start;
    // later it is replaced by a new one and not set to null.
    m_paste = std::make_unique<clsDataBase>();
}

clsEditPaste::~clsEditPaste()
{
    // The drawing may hold a pointer to m_watch, which dies with this object.
    detachWatch();
}

// The watched drawing may be gone (a load or new drawing replaces it): only
// the root's current one is told to forget the watch.
void clsEditPaste::detachWatch()
{
    // The old pointer is merely compared until the root is seen to hold that same drawing; it may
    // no longer point to anything.
    if (m_watched && m_root && m_root->clsDataBase() == m_watched)
        m_watched->removeListener(&m_watch);
    m_watched = nullptr;
}

// Drops the recorded step once the drawing has changed under it, since putting old figures back
// would then mix two states.
void clsEditPaste::StaleWatch::FiguresChanged()
{
    clsEditPaste& o = m_owner;
    // m_quiet is raised while this class changes the drawing itself, so its own edits do not cost
    // the step.
    if (o.m_quiet > 0 || !o.hasStep() || !o.m_root)
        return;
    // A change at or above the level noted by beginStep counts as part of the operation that
    // recorded the step. Recorded at level 1, the step survives changes at 1 or 2 and is dropped
    // by one at 0.
    if (o.m_root->processCount() >= o.m_runLevel)
        return;
    o.msInitializeUndoBuffer();
    o.notifyUndo();
}

long clsEditPaste::gsClass_Terminate()
{
    // Has to come before the root is cleared, because detachWatch reaches the drawing through it.
    detachWatch();
    m_root = nullptr;
    msInitializeUndoBuffer();
    return 0;
}

void clsEditPaste::setClsRoot(cadapi::CadRoot* root)
{
    m_root = root;
    // The rate is copied at this moment. A null root leaves the former rate in place.
    if (m_root)
        m_scaleRate = m_root->convert().intScaleRate();
}

// An error ends the operation and becomes its status.
template <class F> long clsEditPaste::guarded(const char*, F&& work)
{
    try {
        work();
        return 0;
    } catch (const vb::Error& e) {
        // A numberless error becomes 5, since returning 0 would read as success.
        return e.number() != 0 ? e.number() : 5;
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so it has to be caught before the general case
        // below.
        return 7;
    } catch (const std::exception&) {
        return 5;
    }
}

clsDataBase& clsEditPaste::drawing()
{
    // Callers that have passed this test may use m_root without testing it again, as gsUndo does
    // for the painter.
    if (!m_root || !m_root->clsDataBase())
        throw vb::Error(91, "clsEditPaste", "Object variable or With block variable not set");
    return *m_root->clsDataBase();
}

void clsEditPaste::notify(const char* what, const clsDataBase& buffer)
{
    if (m_root)
        m_root->gsRaiseRequestCommand(what, std::to_string(buffer.FigureCount()));
}

// ---- undo ----

// The copy store is made when a step first needs it: a move's step records
// no copies, and a store of its own is costly to make for every step.
clsDataBase& clsEditPaste::clsUndoBuffer()
{
    if (!m_undo)
        m_undo = std::make_unique<clsDataBase>();
    return *m_undo;
}

long clsEditPaste::undoFigureCount()
{
    // A shift step answers from its own count, so no copy store is made just for the asking. Any
    // other step adds both parts: 3 copied figures and 2 made ones give 5.
    return m_shiftStep ? m_shiftCount : clsUndoBuffer().FigureCount() + static_cast<long>(m_made.size());
}

void clsEditPaste::notifyUndo()
{
    if (m_root)
        m_root->gsRaiseRequestCommand("UndoBufferChanged", std::to_string(undoFigureCount()));
}

// Clears both kinds of step at once, so nothing of an earlier one can leak into the next. The
// watch is not taken off here; beginStep and gsClass_Terminate do that themselves.
void clsEditPaste::msInitializeUndoBuffer()
{
    m_undo.reset();
    m_undoEntries.clear();
    m_made.clear();
    m_madeOpen = false;
    m_shift.figures.clear();
    m_shift.xy.clear();
    m_shiftStep = false;
    m_shiftCount = 0;
    m_undoDrawing = 0;
}

long clsEditPaste::gsInitializeUndoBuffer()
{
    return guarded("gsInitializeUndoBuffer", [&] {
        msInitializeUndoBuffer();
        notifyUndo();
    });
}

// What both kinds of step share: the buffer emptied, the step recorded by
// `record`, the watch on the drawing and the request.
template <class Record> long clsEditPaste::beginStep(const char* name, Record&& record)
{
    // Read before the busy bracket opens, so it is the level of the caller and not of this method.
    const long runLevel = m_root ? m_root->processCount() : 0;
    return guarded(name, [&] {
        cadapi::BusyBracket busy(m_root);
        clsDataBase& db = drawing();
        // The old watch and step go before the new one is recorded. If record throws, the drawing
        // number stays 0 and no new watch is set.
        detachWatch();
        msInitializeUndoBuffer();
        record(db);
        m_undoDrawing = db.serial();
        m_runLevel = runLevel;
        // Added after the recording, so nothing that record does can reach the watch.
        db.addListener(&m_watch);
        m_watched = &db;
        notifyUndo();
    });
}

// Notes just the kind of step and the number of marked figures, without copying any. gsUndo gives
// back whatever m_shift holds by then.
long clsEditPaste::gsPushUndoShift()
{
    return beginStep("gsPushUndoShift", [&](clsDataBase& db) {
        m_shiftStep = true;
        m_shiftCount = static_cast<long>(db.FigureMarkCount());
    });
}

// To be called before the paste, whose figures do not exist yet. With withMarked the marked
// figures are copied as well, so one undo both removes the pasted figures and brings back the
// earlier ones.
long clsEditPaste::gsPushUndoPaste(bool withMarked)
{
    return beginStep("gsPushUndoPaste", [&](clsDataBase& db) {
        if (withMarked)
            msRecordMarked(db);
        m_madeOpen = true;
    });
}

void clsEditPaste::msRecordMade(const std::vector<long>& made)
{
    if (!m_madeOpen)
        return;
    // Closed before the drawing is compared, so each opened step takes in one paste at most, even
    // when that paste went to another drawing.
    m_madeOpen = false;
    clsDataBase& db = drawing();
    if (m_undoDrawing != db.serial())
        return;
    // The Index is kept and not the address, because gsUndo finds the figures again by their
    // Index.
    for (long f : made)
        if (const cadstore::clsFigure* fig = db.Figure(f))
            m_made.push_back(fig->Index);
    notifyUndo();
}

void clsEditPaste::msRecordMarked(clsDataBase& db)
{
    clsDataBase& buffer = clsUndoBuffer();
    buffer.gsSetMarkMode(1);
    m_undoEntries.reserve(static_cast<std::size_t>(db.FigureMarkCount()));
    forEachFigure(db, [&](long f, long layer, long level, long place) {
        const cadstore::clsFigure* fig = db.Figure(f);
        // Figures without a mark play no part in the edit and are passed over.
        if (!fig || fig->Mark <= 0)
            return;
        // The entry holds what gsUndo needs besides the copy's own style: where the figure lay,
        // its key and its fill.
        UndoEntry e;
        e.index = fig->Index;
        e.layer = layer;
        e.level = level;
        e.place = place;
        e.key = fig->Key.str();
        e.fill = fig->Fill;
        e.bufferAdd = db.gfCopyFigureTo(f, buffer);
        // A figure whose copy failed gets no entry, so the entries neither have it deleted nor try
        // to put it back.
        if (e.bufferAdd > 0)
            m_undoEntries.push_back(std::move(e));
    });
    buffer.gsSetMarkMode(0);
}

long clsEditPaste::gsPushUndo()
{
    return beginStep("gsPushUndo", [&](clsDataBase& db) { msRecordMarked(db); });
}

// Takes back the recorded step, in place for a shift, otherwise by deleting the figures it touched
// and copying the recorded ones in again. There is no way forward again, as the step is thrown
// away at the end.
long clsEditPaste::gsUndo()
{
    return guarded("gsUndo", [&] {
        Quiet quiet(m_quiet);
        cadapi::BusyBracket busy(m_root);
        clsDataBase& db = drawing();
        cadapi::FigurePainter* painter = m_root->clsOutputFigure();
        if (painter)
            painter->gsPaintHandleErase();
        // The deletion further down works through the marks, so the user's marks must go first or
        // those figures would be deleted too.
        db.gsSetMarkAll(0);
        m_lastRemoved = 0;
        // A step recorded on another drawing (one loaded or begun since) has
        // nothing to give back here.
        const bool inPlace = m_undoDrawing == db.serial() && m_shiftStep;
        if (inPlace) {
            // A move's step: the moved figures' points and ranges go back in
            // place, so the figures keep their places in the drawing.
            m_lastRemoved = db.gfUnshiftFigures(m_shift, coordinateNids());
        } else if (m_undoDrawing == db.serial() && (!m_undoEntries.empty() || !m_made.empty())) {
            // Serves as a set of the Index values to remove: the recorded figures as they now
            // stand, and those a paste made.
            std::unordered_map<std::int32_t, bool> recorded;
            recorded.reserve((m_undoEntries.size() + m_made.size()) * 2);
            for (const UndoEntry& e : m_undoEntries)
                recorded.emplace(e.index, true);
            for (std::int32_t made : m_made)
                recorded.emplace(made, true);
            // Figures already deleted by the edit are simply not met here. After a cut the walk
            // finds none, m_lastRemoved stays 0 and the recorded copies are still put back.
            forEachFigure(db, [&](long f, long, long, long) {
                const cadstore::clsFigure* fig = db.Figure(f);
                if (fig && recorded.count(fig->Index)) {
                    db.gsSetMarkFigure(f, 1);
                    ++m_lastRemoved;
                }
            });
            if (m_lastRemoved > 0) {
                if (painter)
                    painter->gsPaintMarkErase();
                for (long layer = 1; layer <= 16; ++layer)
                    db.gsDeleteMarkFigureAll(layer);
            }
            // Begins after the deletion and lasts through the copying, which changes the current
            // layer for each entry.
            KeepCurrentAttributes keep(db);
            db.gsSetMarkMode(0);
            for (const UndoEntry& e : m_undoEntries) {
                long layer = e.layer, level = e.level, place = e.place;
                // This is where the saved position is used, so it has to come before the copy is
                // made.
                db.gsSetLayerAttribute(layer, level, place);
                const long made = m_undo ? m_undo->gfCopyFigureTo(e.bufferAdd, db) : 0;
                const cadstore::clsFigure* src = m_undo ? m_undo->Figure(e.bufferAdd) : nullptr;
                // The key and fill come from the entry, the line, colour and font values from the
                // copy in the undo store.
                if (made > 0 && src)
                    db.gfRenewFigureAllData(made, e.key, 0, src->LineColor, src->LineType, src->LineWidth,
                                            src->ForeColor, src->BackColor, src->Pattern, e.fill, src->FontName,
                                            src->FontColor, src->FontBold, src->FontItalic, src->FontStrikethru,
                                            src->FontSize, src->FontUnderLine);
            }
        }
        if (inPlace)
            db.gsSetMarkMode(0); // nothing was marked again since the marks went above
        else
            msReplayComplete();
        if (painter)
            painter->gsPaintAll();
        // Done even if the step belonged to another drawing, so a second call finds nothing to
        // undo.
        msInitializeUndoBuffer();
        notifyUndo();
    });
}

// ---- paste buffer, cut, copy, delete ----

long clsEditPaste::msInitializePasteBuffer()
{
    // Empties the buffer without the request that gsInitializePasteBuffer sends.
    return guarded("msInitializePasteBuffer", [&] { m_paste = std::make_unique<clsDataBase>(); });
}

long clsEditPaste::gsInitializePasteBuffer()
{
    return guarded("gsInitializePasteBuffer", [&] {
        m_paste = std::make_unique<clsDataBase>();
        notify("PasteBufferChanged", *m_paste);
    });
}

void clsEditPaste::msCopyMarkToPasteBuffer()
{
    // A new store each time, so a copy replaces the former contents and does not add to them. The
    // request goes out last, when the count is final.
    m_paste = std::make_unique<clsDataBase>();
    m_paste->gsSetMarkMode(1);
    drawing().gfCopyMarkFigureToPaste(*m_paste);
    notify("PasteBufferChanged", *m_paste);
}

// The metafile is written into a private scratch folder, read back and
// removed: the program folder never sees it.
void clsEditPaste::msCopyToClipBord(bool markOnly)
{
    // Emptied at the start, so a failure further down leaves the clipboard empty and not with an
    // older drawing.
    gdi::clearDrawingClipboard();
    // A missing root, a missing output and an output of another type all end as null here.
    auto* output = dynamic_cast<cadoutput::clsOutput*>(m_root ? m_root->clsOutput() : nullptr);
    if (!output)
        return;
    ScratchFolder scratch;
    if (scratch.path.empty())
        return;
    const std::string file = (scratch.path / "drawing.emf").string();
    const long r = markOnly ? cadoutput::mod_MetaFile::gfMakeMetaFileMark(*m_root, *output, file)
                            : cadoutput::mod_MetaFile::gfMakeMetaFileAll(*m_root, *output, file);
    // A negative result means that no metafile was made. The scratch folder is still removed on
    // the way out.
    if (r < 0)
        return;
    std::ifstream in(file, std::ios::binary);
    // The whole file is read into memory here, because the folder goes when the method returns.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gdi::putDrawingOnClipboard(bytes);
}

void clsEditPaste::msDeleteMark()
{
    clsDataBase& db = drawing();
    // The marked figures are wiped from the screen while they still exist; after the deletion
    // there would be nothing left to tell what to wipe.
    if (cadapi::FigurePainter* painter = m_root->clsOutputFigure())
        painter->gsPaintMarkErase();
    for (long layer = 1; layer <= 16; ++layer)
        db.gsDeleteMarkFigureAll(layer);
}

long clsEditPaste::gsDelete()
{
    return guarded("gsDelete", [&] {
        // Keeps the watch from dropping a step that was recorded for this deletion.
        Quiet quiet(m_quiet);
        cadapi::BusyBracket busy(m_root);
        msDeleteMark();
    });
}

long clsEditPaste::gsCut()
{
    return guarded("gsCut", [&] {
        Quiet quiet(m_quiet);
        cadapi::BusyBracket busy(m_root);
        if (cadapi::FigurePainter* painter = m_root ? m_root->clsOutputFigure() : nullptr)
            painter->gsPaintMarkErase();
        // Both copies come before the deletion, and an error thrown by either skips it, so the
        // figures stay in the drawing. A quiet return from msCopyToClipBord does not stop the cut,
        // as the paste buffer still receives the figures.
        msCopyToClipBord(true);
        msCopyMarkToPasteBuffer();
        for (long layer = 1; layer <= 16; ++layer)
            drawing().gsDeleteMarkFigureAll(layer);
    });
}

long clsEditPaste::gsCopy()
{
    return guarded("gsCopy", [&] {
        cadapi::BusyBracket busy(m_root);
        msCopyToClipBord(true);
        msCopyMarkToPasteBuffer();
    });
}

long clsEditPaste::gsAllCopyToClipBord()
{
    return guarded("gsAllCopyToClipBord", [&] {
        cadapi::BusyBracket busy(m_root);
        // Goes to the system clipboard alone; the paste buffer keeps what it held.
        msCopyToClipBord(false);
    });
}

// ---- placing the paste buffer ----

void clsEditPaste::msPrepareReplay()
{
    clsDataBase& db = drawing();
    if (cadapi::FigurePainter* painter = m_root->clsOutputFigure())
        painter->gsPaintHandleErase();
    // Marks are cleared so that the old selection does not mix with the figures about to be
    // placed.
    db.gsSetMarkAll(0);
}

void clsEditPaste::msReplayComplete()
{
    clsDataBase& db = drawing();
    db.gsSetMarkMode(0);
    if (cadapi::FigurePainter* painter = m_root->clsOutputFigure())
        painter->gsPaintHandleErase();
    db.gsSetMarkAll(0);
}

// Copies the whole paste buffer into the drawing and returns the new addresses, which msRecordMade
// needs for undo. An empty fn leaves the points where they were.
std::vector<long> clsEditPaste::msOutputBuffer(const PointFn& fn, bool mirrored)
{
    clsDataBase& db = drawing();
    // The figures carry their own attributes; the user's stay current.
    KeepCurrentAttributes keep(db);
    long layer = m_root->intLayerMake(0), level = 0, place = 1;
    db.gsSetLayerAttribute(layer, level, place);
    db.gsSetMarkMode(0);
    std::vector<long> figures, made;
    // Addresses are gathered first, so the copying does not run in the middle of the walk.
    forEachFigure(*m_paste, [&](long f, long, long, long) { figures.push_back(f); });
    made.reserve(figures.size());
    for (long f : figures) {
        const long add = m_paste->gfCopyFigureTo(f, db);
        // A figure that cannot be copied is left out, and the rest are still placed.
        if (add <= 0)
            continue;
        made.push_back(add);
        if (fn)
            transformFigurePoints(db, add, fn, mirrored);
    }
    return made;
}

// Derives m_t from the target box and the range of the buffer. Slots 1 and 2 of X and Y are
// opposite corners of the box, and both lists are changed when the box is turned.
void clsEditPaste::msSetPasteTransform(std::vector<double>& X, std::vector<double>& Y, double A, double minX,
                                       double minY, double maxX, double maxY)
{
    if (X.size() < 3 || Y.size() < 3)
        throw vb::Error(vb::ErrSubscript, "clsEditPaste", "Subscript out of range");
    m_t = Transform{};
    m_t.cx = X[1] + (X[2] - X[1]) / 2;
    m_t.cy = Y[1] + (Y[2] - Y[1]) / 2;
    // The corners arrive turned with the box. Turning them back by A gives the upright box, in
    // which width and height can be compared with the range.
    if (std::fabs(A) > 0.1) {
        G::gsRotatePointXY(m_t.cx, m_t.cy, -A, X[1], Y[1]);
        G::gsRotatePointXY(m_t.cx, m_t.cy, -A, X[2], Y[2]);
    }
    // With a range from 0 to 10 and a box from 20 to 50, the offset is 20 and the factor 3. A
    // point at 5 moves to 25 and is scaled about 20 to 35, the middle of the box.
    m_t.offX = X[1] - minX;
    m_t.offY = Y[1] - minY;
    const double w = maxX - minX, h = maxY - minY;
    m_t.baseX = X[1];
    m_t.baseY = Y[1];
    // A vertical line has no width to divide by, so that axis keeps its size.
    m_t.fx = w == 0 ? 1 : (X[2] - X[1]) / w;
    m_t.fy = h == 0 ? 1 : (Y[2] - Y[1]) / h;
    // A box with hardly any extent, such as a click without a drag, would squash the figures to
    // nothing; below this limit the axis falls back to its own size.
    const double least = m_root && m_root->intInputmode() == 3 ? 0.05 : 0.0000001;
    if (std::fabs(m_t.fx) < least)
        m_t.fx = 1;
    if (std::fabs(m_t.fy) < least)
        m_t.fy = 1;
    if (m_pasteMode == 4)
        msFitEqualFactors(X, Y);
    m_t.angle = A;
    // Two negative factors already amount to a half turn, so turning by about 180 as well would
    // bring the figures back to where they began.
    if (m_t.fx < 0 && m_t.fy < 0 && A > 179 && A < 181)
        m_t.angle = 0;
}

// The preview keeps the buffer's proportions: the larger factor comes down
// to the smaller, keeping its sign, and the figures are centred on that
// axis in the room the box leaves. The room is taken from the factors'
// sizes, so a box drawn leftwards or downwards (a mirrored preview) is
// centred too.
void clsEditPaste::msFitEqualFactors(const std::vector<double>& X, const std::vector<double>& Y)
{
    // With factors 2 and 4 and a box 40 high, fy comes down to 2. The figures then fill 20 of the
    // 40, and centY = 40 * (1 - 2 / 4) / 2 = 10 leaves equal room on both sides. Equal factors
    // change nothing.
    const double ax = std::fabs(m_t.fx), ay = std::fabs(m_t.fy);
    const double signX = m_t.fx >= 0 ? 1 : -1, signY = m_t.fy >= 0 ? 1 : -1;
    if (ay > ax) {
        m_t.centY = (Y[2] - Y[1]) * (1 - ax / ay) / 2;
        m_t.fy = ax * signY;
    } else if (ay < ax) {
        m_t.centX = (X[2] - X[1]) * (1 - ay / ax) / 2;
        m_t.fx = ay * signX;
    }
}

// The order matters: the offset brings the range to the base corner, scaling works about that
// corner, and the turn comes last, because the factors were measured in the upright box.
void clsEditPaste::msTransformPoint(double& x, double& y) const
{
    x += m_t.offX;
    y += m_t.offY;
    const G::Point2D s = G::gfScalePointAbout({x, y}, {m_t.baseX, m_t.baseY}, {m_t.fx, m_t.fy});
    x = s.X + m_t.centX;
    y = s.Y + m_t.centY;
    if (m_t.angle != 0) {
        const G::Point2D r = G::gfRotatePointAbout({x, y}, {m_t.cx, m_t.cy}, m_t.angle);
        x = r.X;
        y = r.Y;
    }
}

long clsEditPaste::gsPaste(std::vector<double>& X, std::vector<double>& Y, double dblAngle)
{
    return guarded("gsPaste", [&] {
        Quiet quiet(m_quiet);
        cadapi::BusyBracket busy(m_root);
        msPrepareReplay();
        m_pasteMode = 1;
        double maxX, maxY, maxZ, minX, minY, minZ;
        // An empty buffer or a range that cannot be found skips the placing, but the marks and the
        // screen are still put in order below.
        if (m_paste->FigureCount() > 0 &&
            m_paste->gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ) == 0) {
            msSetPasteTransform(X, Y, dblAngle, minX, minY, maxX, maxY);
            // One negative factor is a mirror and two are a half turn, so the sign of the product
            // tells whether arcs need their ends swapped.
            msRecordMade(msOutputBuffer([this](double& x, double& y) { msTransformPoint(x, y); },
                                        m_t.fx * m_t.fy < 0));
        }
        // Closes the step even when nothing was placed, so that a later paste cannot add its
        // figures to it.
        m_madeOpen = false;
        msReplayComplete();
        if (cadapi::FigurePainter* painter = m_root->clsOutputFigure())
            painter->gsPaintAll();
    });
}

// The preview works on a copy of the buffer, placed as a paste would place
// it and drawn from there: the drawing, its marks, layers and current
// attributes stay as they are.
long clsEditPaste::gsPasteDispOutputOnly(std::vector<double>& X, std::vector<double>& Y, double dblAngle)
{
    return guarded("gsPasteDispOutputOnly", [&] {
        cadapi::BusyBracket busy(m_root);
        // Set before the transform is worked out, since mode 4 is what makes it use equal factors.
        m_pasteMode = 4;
        double maxX, maxY, maxZ, minX, minY, minZ;
        if (m_paste->FigureCount() == 0 ||
            m_paste->gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ) != 0)
            return;
        msSetPasteTransform(X, Y, dblAngle, minX, minY, maxX, maxY);
        cadapi::OutputDispatcher* out = m_root->clsOutput();
        if (!out)
            return;
        // Dimension values read as the buffer's own lengths; a mirrored
        // preview still measures positive lengths.
        out->setDblScale(1 / std::fabs(m_t.fx));
        clsDataBase placed;
        const auto fn = [this](double& x, double& y) { msTransformPoint(x, y); };
        forEachFigure(*m_paste, [&](long f, long, long, long) {
            const long made = m_paste->gfCopyFigureTo(f, placed);
            if (made > 0)
                transformFigurePoints(placed, made, fn, m_t.fx * m_t.fy < 0);
        });
        // Listens while the placed copy puts out its figures and works with the drawing's output.
        // It is destroyed before placed, so it has to be taken off the listener list first.
        PasteDisplay display(*out);
        placed.addListener(&display);
        placed.gsOutputAllFigure();
        placed.removeListener(&display);
    });
}

long clsEditPaste::gsPaste2()
{
    return guarded("gsPaste2", [&] {
        Quiet quiet(m_quiet);
        cadapi::BusyBracket busy(m_root);
        msPrepareReplay();
        m_pasteMode = 5;
        // No point function is given, so the figures land on the coordinates they were copied
        // from. Recording also closes an open step, even with an empty buffer.
        msRecordMade(msOutputBuffer({}, false));
        msReplayComplete();
        if (cadapi::FigurePainter* painter = m_root->clsOutputFigure())
            painter->gsPaintAll();
    });
}

// Gives the input's rubber band the outline of each buffered figure, so the band shows the shapes
// that a paste would place. Neither the buffer nor the drawing is changed.
long clsEditPaste::gsRequestSetRB()
{
    return guarded("gsRequestSetRB", [&] {
        auto* input = dynamic_cast<cadengine::clsInput*>(m_root ? m_root->clsInput() : nullptr);
        if (!input)
            return;
        m_pasteMode = 2;
        cadengine::clsRBFreeFigure& band = input->clsRB().freeFigure();
        clsDataBase& buffer = *m_paste;
        forEachFigure(buffer, [&](long f, long, long, long) {
            const cadstore::clsFigure& fig = *buffer.Figure(f);
            // The filler in slot 0 makes the points count from 1, as the band's lists and the
            // calls below expect.
            std::vector<double> x{0}, y{0};
            for (long p = fig.N_Node, k = 0; p > 0 && k <= buffer.NumberCtrl()->UsedCount(); ++k) {
                const cadstore::clsNumber& n = *buffer.Number(p);
                x.push_back(n.x);
                y.push_back(n.Y);
                p = n.N_Next;
                if (p == fig.N_Node)
                    break;
            }
            // The filler is not a point, so a polygon with 5 corners has lists of 6 and a count of
            // 5.
            const size_t count = x.size() - 1;
            // A figure with too few points yields 0 for the missing ones and never reads past the
            // list.
            auto at = [&](size_t i, bool ys) { return i < x.size() ? (ys ? y[i] : x[i]) : 0.0; };
            switch (fig.FID) {
            case cadstore::FidMarker: band.CB_RBSetMarker(at(1, false), at(1, true)); break;
            // A dimension is drawn as the plain line between its first two points; its remaining
            // values are not coordinates.
            case cadstore::FidLine:
            case cadstore::FidDimension:
                band.CB_RBSetLine(at(1, false), at(1, true), at(2, false), at(2, true));
                break;
            case cadstore::FidPolyLine:
            case cadstore::FidPolygon: band.CB_RBSetPoly(long(count), x, y); break;
            case cadstore::FidTriangle:
                band.CB_RBSetTriangle(at(1, false), at(1, true), at(2, false), at(2, true), at(3, false), at(3, true));
                break;
            case cadstore::FidCircle:
            case cadstore::FidEllipse:
                band.CB_RBSetEllipse(at(1, false), at(1, true), at(2, false), at(2, true), at(3, false), at(3, true));
                break;
            case cadstore::FidArc:
            case cadstore::FidEllipseArc:
                // The fourth pair is the start and end angle, not a position.
                band.CB_RBSetEllipseArc(at(1, false), at(1, true), at(2, false), at(2, true), at(3, false),
                                        at(3, true), at(4, false), at(4, true));
                break;
            case cadstore::FidShutArc:
            case cadstore::FidShutEllipseArc:
                band.CB_RBSetEllipsePolyArc(at(1, false), at(1, true), at(2, false), at(2, true), at(3, false),
                                            at(3, true), at(4, false), at(4, true));
                break;
            case cadstore::FidDrawer:
                band.CB_RBSetDrawer(at(1, false), at(1, true), at(2, false), at(2, true), at(3, false), at(3, true),
                                    at(4, false), at(4, true));
                break;
            default: // rectangles, texts, pictures and references by their four corners
                band.CB_RBSetRegion(at(1, false), at(1, true), at(2, false), at(2, true), at(3, false), at(3, true),
                                    at(4, false), at(4, true));
                break;
            }
        });
    });
}

// Changes the paste buffer itself, so calls add up: scaling by 2 twice gives 4 times the size. An
// empty buffer is left as it is and still returns 0.
long clsEditPaste::gsScaleAndRotate(double sx, double sy, double A)
{
    return guarded("gsScaleAndRotate", [&] {
        double maxX, maxY, maxZ, minX, minY, minZ;
        if (m_paste->FigureCount() == 0 || m_paste->gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ) != 0)
            return;
        m_pasteMode = 3;
        // Angles up to 0.1 either way count as no turn.
        const bool rotate = std::fabs(A) > 0.1;
        const G::Point2D base{minX, minY};
        const G::Point2D centre{minX + sx * (maxX - minX), minY + sy * (maxY - minY)};
        const auto fn = [&](double& x, double& y) {
            // Scaled about the lowest corner of the range first and turned afterwards, so the
            // factors act along the figures' own axes.
            G::Point2D p = G::gfScalePointAbout({x, y}, base, {sx, sy});
            if (rotate)
                p = G::gfRotatePointAbout(p, centre, A);
            x = p.X;
            y = p.Y;
        };
        std::vector<long> figures;
        // The list is complete before any point is rewritten, so the walk never meets half-changed
        // figures.
        forEachFigure(*m_paste, [&](long f, long, long, long) { figures.push_back(f); });
        // As in gsPaste, a single negative factor mirrors the figures and their arc ends must be
        // swapped.
        for (long f : figures)
            transformFigurePoints(*m_paste, f, fn, sx * sy < 0);
    });
}

} // namespace cadedit
