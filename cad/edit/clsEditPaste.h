#pragma once

// The two edit buffers of a drawing: the one-level undo buffer and the paste
// buffer, each a figure store of its own, with cut, copy, delete, the
// clipboard of drawings and the placing of the paste buffer.
//
// Undo is bound to the figures an edit changed: a push records each marked
// figure's identity (its store Index) beside a full copy of it (layer, key,
// points with Z, attributes), and a paste adds the figures it made. Undo
// removes exactly the recorded and made figures that still live and makes
// the copies again as they were; what is marked at that
// moment plays no part, and the drawing's current attributes stay as they
// are. A move of the marked figures records a lighter step: the old points
// and ranges of the figures it moved, put back in place by undo. Every
// member answers 0 or the number of the error that ended it.

#include "store/FigureEvents.h"
#include "store/StoreTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cadapi {
class CadRoot;
}
namespace cadstore {
class clsDataBase;
}

namespace cadedit {

class clsEditPaste
{
public:
    clsEditPaste();
    ~clsEditPaste();
    clsEditPaste(const clsEditPaste&) = delete;
    clsEditPaste& operator=(const clsEditPaste&) = delete;

    long gsClass_Terminate();
    // Attaching a root takes the drawing's scale denominator.
    void setClsRoot(cadapi::CadRoot* root);
    // The current stores; each is replaced at its next initialisation, so
    // fetch it anew every time.
    cadstore::clsDataBase& clsPasteBuffer() { return *m_paste; }
    cadstore::clsDataBase& clsUndoBuffer();
    // The figures the recorded step holds.
    long undoFigureCount();
    short intScaleRate() const { return m_scaleRate; }
    void setIntScaleRate(short v) { m_scaleRate = v; }
    short intPasteMode() const { return m_pasteMode; }

    long gsPushUndo();
    // Begins the step of a move: the move then records into shiftRecord()
    // what it changes, and undo puts that back in place.
    long gsPushUndoShift();
    // Begins the step of a paste: the paste that follows records the figures
    // it makes, which undo takes away; `withMarked` also records the marked
    // figures as a push does (a paste in place).
    long gsPushUndoPaste(bool withMarked = false);
    cadstore::ShiftRecord& shiftRecord() { return m_shift; }
    long gsUndo();
    long gsInitializeUndoBuffer();
    long gsDelete();
    long gsCut();
    long gsCopy();
    long gsAllCopyToClipBord();
    long gsInitializePasteBuffer();
    long msInitializePasteBuffer();
    // Arrays are 1-based: elements 1 and 2 are the corners of the box.
    long gsPaste(std::vector<double>& X, std::vector<double>& Y, double dblAngle);
    long gsPaste2();
    // The buffer fitted into the box with equal factors and drawn on the
    // current output device only; the drawing is not changed.
    long gsPasteDispOutputOnly(std::vector<double>& X, std::vector<double>& Y, double dblAngle);
    long gsScaleAndRotate(double dblXFactor, double dblYFactor, double dblAngle);
    // The paste buffer's figures, as they are stored, become the outline of
    // the paste rubber band.
    long gsRequestSetRB();

    // How many figures the last undo removed and made again (for tests and
    // the benchmark).
    long lastUndoRemoved() const { return m_lastRemoved; }

private:
    // One recorded figure of the undo step.
    struct UndoEntry
    {
        std::int32_t index = 0; // identity in the drawing
        long layer = 1, level = 1, place = 1;
        std::string key;
        short fill = 0;
        long bufferAdd = 0; // its copy in the undo buffer
    };
    struct Transform
    {
        double offX = 0, offY = 0, baseX = 0, baseY = 0, fx = 1, fy = 1, centX = 0, centY = 0, cx = 0, cy = 0,
               angle = 0;
    };
    using PointFn = std::function<void(double& x, double& y)>;

    // Watches the drawing after a push: a change of its figures outside the
    // edit run that took the step (a key edit, a point move, a tool word)
    // empties the undo buffer, since the step no longer fits the drawing.
    class StaleWatch : public cadstore::DataBaseEvents
    {
    public:
        explicit StaleWatch(clsEditPaste& owner) : m_owner(owner) {}
        void FiguresChanged() override;

    private:
        clsEditPaste& m_owner;
    };
    // Own changes of the drawing, which the watch lets pass.
    struct Quiet
    {
        int& depth;
        explicit Quiet(int& d) : depth(d) { ++depth; }
        ~Quiet() { --depth; }
    };

    void detachWatch();
    template <class F> long guarded(const char* name, F&& work);
    cadstore::clsDataBase& drawing();
    void notify(const char* what, const cadstore::clsDataBase& buffer);
    void notifyUndo();
    bool hasStep() const { return !m_undoEntries.empty() || !m_made.empty() || m_shiftStep; }
    // Adds the figures a paste made to the step begun for it.
    void msRecordMade(const std::vector<long>& made);
    void msRecordMarked(cadstore::clsDataBase& db);
    template <class Record> long beginStep(const char* name, Record&& record);
    void msInitializeUndoBuffer();
    void msPrepareReplay();
    void msReplayComplete();
    void msCopyMarkToPasteBuffer();
    void msCopyToClipBord(bool markOnly);
    void msDeleteMark();
    // Copies every figure of the paste buffer into the drawing, each passed
    // through `fn` when one is given; the drawing's current attributes and
    // layer come back afterwards.
    std::vector<long> msOutputBuffer(const PointFn& fn, bool mirrored);
    void msSetPasteTransform(std::vector<double>& X, std::vector<double>& Y, double A, double minX, double minY,
                             double maxX, double maxY);
    void msFitEqualFactors(const std::vector<double>& X, const std::vector<double>& Y);
    void msTransformPoint(double& x, double& y) const;

    cadapi::CadRoot* m_root = nullptr;
    std::unique_ptr<cadstore::clsDataBase> m_paste;
    std::unique_ptr<cadstore::clsDataBase> m_undo;
    std::vector<UndoEntry> m_undoEntries;
    // Identities of the figures the step's paste made, and whether the
    // step still waits for its paste.
    std::vector<std::int32_t> m_made;
    bool m_madeOpen = false;
    // The step of a move: its record and the figures marked when it began.
    cadstore::ShiftRecord m_shift;
    bool m_shiftStep = false;
    long m_shiftCount = 0;
    unsigned long long m_undoDrawing = 0; // serial of the drawing the step was recorded on
    short m_pasteMode = 0;
    short m_scaleRate = 1;
    Transform m_t;
    long m_lastRemoved = 0;
    StaleWatch m_watch{*this};
    cadstore::clsDataBase* m_watched = nullptr;
    long m_runLevel = 0; // busy depth of the edit run that pushed
    int m_quiet = 0;
};

// Every figure of a store in the order its copies are made: the layers from
// the root, child layers before their parent's figures, each layer's figures
// along its ring. `fn` gets the figure's address and its layer numbers.
void forEachFigure(cadstore::clsDataBase& db,
                   const std::function<void(long figAdd, long layer, long level, long place)>& fn);

// Moves a copied figure's points by `fn` in its store: coordinates only,
// never the angle or dimension values; an arc's angles follow their points,
// and a mirrored arc (`mirrored`) keeps its run by swapping start and end.
void transformFigurePoints(cadstore::clsDataBase& db, long figAdd,
                           const std::function<void(double& x, double& y)>& fn, bool mirrored);

} // namespace cadedit
