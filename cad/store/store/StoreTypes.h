#pragma once

// Node records of the figure store and the services a store is given. Nodes
// name each other only by address (the index of their record in the pool of
// their kind); -1 means none.

#include "vb/Error.h"

#include <string>

namespace cadstore {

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
    std::string Key;
    long Index = 0;
    long Parent = 0;
    long F_Next = 0;
    long Prev = 0;
    long N_Node = 0;
    long C_Node = 0;
    double Value = 0;
    short FID = 0;
    short Fill = 0;
    double Xmax = 0, Ymax = 0, zmax = 0, Xmin = 0, Ymin = 0, zmin = 0;
    long LineColor = 0;
    short LineType = 0;
    float LineWidth = 0;
    long ForeColor = 0;
    long BackColor = 0;
    short Pattern = 0;
    long FontColor = 0;
    std::string FontName;
    short FontBold = 0, FontItalic = 0, FontStrikethru = 0, FontSize = 0, FontUnderLine = 0;
};

struct clsNumber
{
    short Mark = 0;
    long Parent = 0;
    long Prev = 0;
    long N_Next = 0;
    long Index = 0;
    std::string Key;
    short NID = 0;
    double x = 0, Y = 0, Z = 0;
};

struct clsCharacter
{
    short Mark = 0;
    long Parent = 0;
    long Prev = 0;
    long C_Next = 0;
    short CID = 0;
    std::string text;
    long Index = 0;
    std::string Key;
};

struct clsLayer
{
    short Mark = 0;
    long L_Prev = 0, L_Next = 0, L_Parent = 0, L_Child = 0;
    long Fig = 0;
    long Layer = 0, Level = 0, Place = 0;
    long Index = 0;
    std::string Key;
    std::string Name;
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
