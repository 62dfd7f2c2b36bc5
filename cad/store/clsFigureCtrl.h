#pragma once

// Figure store of one figure database: creates, marks and deletes figure nodes,
// keeps the figure count and the marked-figure counts, and measures the whole
// drawing. Linking into layers and making points and texts is the insertion
// worker's job.

#include "store/clsDominate.h"

namespace cadstore {

class FigureCtrlEvents
{
public:
    virtual ~FigureCtrlEvents() = default;
    virtual void CountChange() {}
    virtual void MarkChangeBefore(long add, short mark) {}
    virtual void MarkChangeAfter(long add, short mark) {}
    virtual void MarkChangeOutput(long add, short mark) {}
    virtual void MarkChangeRange(long parentLayerNo, double maxX, double maxY, double maxZ,
                                 double minX, double minY, double minZ) {}
    virtual void MarkChangeRangeCls(long parentLayerNo, double maxX, double maxY, double maxZ,
                                    double minX, double minY, double minZ) {}
    virtual void DeleteBefore(long add) {}
    virtual void DeleteAfter(long add) {}
    virtual void DirectionMenuCheck() {}
};

struct FigureCreate
{
    short intMark = 0;
    std::string strKey;
    long lngNumber = -1;
    long lngChara = -1;
    short intFID = 0;
    double dblXMax = 0, dblYMax = 0, dblZMax = 0, dblXMin = 0, dblYMin = 0, dblZMin = 0;
    double dblArea = 0;
    long LineColor = 0;
    short LineType = 0;
    float LineWidth = 0;
    long ForeColor = 0, BackColor = 0;
    short Pattern = 0;
    std::string FontName;
    long FontColor = 0;
    short FontBold = 0, FontItalic = 0, FontStrikethru = 0, FontSize = 0, FontUnderLine = 0;
};

class clsFigureCtrl : private PoolEvents
{
public:
    static constexpr long kInitialSize = 1000;

    explicit clsFigureCtrl(MessageSink* messages = nullptr);

    void setEvents(FigureCtrlEvents* events) { m_events = events; }

    // Address of the new figure (a ring of itself), 0 when the pool refused it.
    long Create(const FigureCreate& f);
    void NodeJoint(long branchAdd, long nodeAdd, long parent);
    void BranchJoint(long branchAdd, long branchReduce, long parent);
    void Delete(long lngAdd);
    void SetMark(long add, short mark);
    void RemakeMarkRange();
    void gsClass_Terminate();

    clsFigure* Node(long address) { return m_pool.Data(address); }
    long Count() const { return m_count; }
    long First() const { return m_first; }
    long Last() const { return m_last; }
    double MarkCount() const { return m_markCount; }
    double NumMarkCount() const { return m_numMarkCount; }
    double StrMarkCount() const { return m_strMarkCount; }
    void gsGetExtMinMax(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ);

    // Highest address ever formatted (the bound of an address scan).
    long MaxSize() const { return m_pool.MaxSize(); }
    clsDominate<clsFigure>& MemCtrl() { return m_pool; }

private:
    void UsedSizeChange() override;
    clsFigure& node(long address);
    void countMark(short fid, int delta);

    clsDominate<clsFigure> m_pool;
    FigureCtrlEvents* m_events = nullptr;
    MessageSink* m_messages = nullptr;
    long m_count = 0;
    long m_first = 0;
    long m_last = 0;
    double m_counter = 0;
    double m_markCount = 0;
    double m_numMarkCount = 0;
    double m_strMarkCount = 0;
};

// Memory for a drawing of about `figures` figures made ready ahead of its
// reading (see clsDominate::keepRoom); safe on any thread.
void keepRoomForFigures(long figures);

} // namespace cadstore
