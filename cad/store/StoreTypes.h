#pragma once

// Node records of the figure store and the services a store is given. Nodes
// name each other only by address (the index of their record in the pool of
// their kind); -1 means none.

#include "vb/Error.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace cadstore {

// A Long of the stored nodes: 32 bits, as in the drawing files.
using Long = std::int32_t;

// A node's key: most nodes have none, so an empty key costs one pointer, not
// a whole string, in every point of a long polyline.
class NodeKey
{
public:
    NodeKey() = default;
    NodeKey(const std::string& s) { assign(s); }
    NodeKey(const char* s) { assign(s); }
    NodeKey(const NodeKey& o) { assign(o.str()); }
    NodeKey(NodeKey&&) noexcept = default;
    NodeKey& operator=(const NodeKey& o)
    {
        if (this != &o)
            assign(o.str());
        return *this;
    }
    NodeKey& operator=(NodeKey&&) noexcept = default;
    NodeKey& operator=(const std::string& s)
    {
        assign(s);
        return *this;
    }

    const std::string& str() const { return m_text ? *m_text : none(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return !m_text; }

    friend bool operator==(const NodeKey& a, const NodeKey& b) { return a.str() == b.str(); }
    friend bool operator==(const NodeKey& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const NodeKey& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& os, const NodeKey& k) { return os << k.str(); }

private:
    static const std::string& none()
    {
        static const std::string kNone;
        return kNone;
    }
    void assign(const std::string& s)
    {
        if (s.empty())
            m_text.reset();
        else
            m_text = std::make_unique<std::string>(s);
    }

    std::unique_ptr<std::string> m_text;
};

// Run-time error of a lookup at an address that holds no node.
inline constexpr long kErrObjectNotSet = 91;

[[noreturn]] inline void raiseNoNode(const char* source)
{
    throw vb::Error(kErrObjectNotSet, source, "Object variable or With block variable not set");
}

// Figure kinds.
enum Fid : short {
    FidMarker = 1001, FidLine = 1002, FidPolyLine = 1003, FidTriangle = 1004, FidRect = 1005,
    FidPolygon = 1006, FidCircle = 1511, FidArc = 1512, FidShutArc = 1513, FidEllipse = 1514,
    FidEllipseArc = 1515, FidShutEllipseArc = 1516, FidText = 2001, FidText2 = 2002,
    FidDimension = 3001, FidDrawer = 3501, FidPicture = 4001, FidDataBase = 5001,
};

struct clsFigure
{
    short Mark = 0;
    NodeKey Key;
    Long Index = 0;
    Long Parent = 0;
    Long F_Next = 0;
    Long Prev = 0;
    Long N_Node = 0;
    Long C_Node = 0;
    double Value = 0;
    short FID = 0;
    short Fill = 0;
    double Xmax = 0, Ymax = 0, zmax = 0, Xmin = 0, Ymin = 0, zmin = 0;
    Long LineColor = 0;
    short LineType = 0;
    float LineWidth = 0;
    Long ForeColor = 0;
    Long BackColor = 0;
    short Pattern = 0;
    Long FontColor = 0;
    std::string FontName;
    short FontBold = 0, FontItalic = 0, FontStrikethru = 0, FontSize = 0, FontUnderLine = 0;
};

// Fields packed so a point and its pool links fill one cache line.
struct clsNumber
{
    short Mark = 0;
    short NID = 0;
    Long Parent = 0;
    Long Prev = 0;
    Long N_Next = 0;
    Long Index = 0;
    NodeKey Key;
    double x = 0, Y = 0, Z = 0;
};

struct clsCharacter
{
    short Mark = 0;
    Long Parent = 0;
    Long Prev = 0;
    Long C_Next = 0;
    short CID = 0;
    std::string text;
    Long Index = 0;
    NodeKey Key;
};

struct clsLayer
{
    short Mark = 0;
    Long L_Prev = 0, L_Next = 0, L_Parent = 0, L_Child = 0;
    Long Fig = 0;
    Long Layer = 0, Level = 0, Place = 0;
    Long Index = 0;
    NodeKey Key;
    std::string Name;
};

// The range of the marked figures as the range walk gathers it: from
// -1e15/1e15, widened by every figure whose mark is not 0. `found` says
// whether every bound was reached.
struct MarkRange
{
    double maxX = -1e15, maxY = -1e15, maxZ = -1e15, minX = 1e15, minY = 1e15, minZ = 1e15;

    void widen(const clsFigure& fig)
    {
        if (fig.Mark == 0)
            return;
        if (!(maxX >= fig.Xmax)) maxX = fig.Xmax;
        if (!(maxY >= fig.Ymax)) maxY = fig.Ymax;
        if (!(maxZ >= fig.zmax)) maxZ = fig.zmax;
        if (minX > fig.Xmin) minX = fig.Xmin;
        if (minY > fig.Ymin) minY = fig.Ymin;
        if (minZ > fig.zmin) minZ = fig.zmin;
    }
    bool found() const
    {
        return maxX != -1e15 && maxY != -1e15 && maxZ != -1e15 && minX != 1e15 && minY != 1e15 && minZ != 1e15;
    }
};

// Node roles (NIDs) whose x and Y are coordinates, as the edit operations
// class them.
using NidSet = std::bitset<8192>;

// What a shift of the marked figures changed, kept so that it can be put
// back exactly: each figure's identity and range as they were, and the old
// x and Y of every point the shift moved, figure by figure in ring order.
struct ShiftRecord
{
    struct Figure
    {
        Long address = 0, index = 0;
        Long points = 0; // x, Y pairs of this figure in `xy`
        double range[6]{}; // Xmax, Ymax, zmax, Xmin, Ymin, zmin
    };
    std::vector<Figure> figures;
    std::vector<double> xy;
};

// Message boxes of the store (pool-link failures, load and save failures).
// The control shows them; tests record them.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    // icon: 0 none, 48 exclamation; an empty title means the control's default.
    virtual void showMessage(const std::string& text, const std::string& title, int icon) = 0;
};

// Progress of the running busy display (the engine root's
// gsDuringProcessChangeBar).
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void gsDuringProcessChangeBar(long value) = 0;
};

} // namespace cadstore
