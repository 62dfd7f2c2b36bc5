#pragma once

// Working types of the thumbnail DXF reader, record clearing, the flipped y
// of the picture and the fitting of the picture's scale to what was drawn.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dxfthumb/DxfPicture.h"

namespace modDXFMain {

// The pairs of one entity, block header or table entry.
struct DxfGroupRecord
{
    std::string entityType;
    std::string text;   // group 1, CP932 bytes as read
    std::string name;   // group 2
    long pointCount = 0;
    long firstPoint = 1;
    std::int16_t penStyle = 0;
    std::vector<double> x; // points 1 .. pointCount at indexes 0 .. pointCount-1
    std::vector<double> y;
    std::array<double, 9> real40{}; // groups 40-48
    std::array<double, 9> real50{}; // groups 50-58
    std::array<std::int16_t, 9> int70{}; // groups 70-78

    // Point i (1-based); a point the record lacks is a subscript error.
    double X(long i) const;
    double Y(long i) const;
    void setPoint(long i, double px, double py);
    void addPoint(double px, double py);
};

struct DxfBlockRecord
{
    bool headerTaken = false;
    std::string name;
    double baseX = 0;
    double baseY = 0;
    std::vector<DxfGroupRecord> entities; // the entity count is entities.size()
};

struct DxfBlockTable
{
    std::vector<DxfBlockRecord> blocks; // blocks 1 .. count at indexes 0 .. count-1
};

struct DxfExtents
{
    double maxX = -1e20;
    double maxY = -1e20;
    double minX = 1e20;
    double minY = 1e20;
};

void gsClearGroupRecord(DxfGroupRecord& record);
void gsResetExtents(DxfExtents& extents);
double gfFlipY(const dxfthumb::DxfPicture& picture, double y);
void gsFitDrawingScale(dxfthumb::DxfPicture& picture, const DxfExtents& extents);

// The reader's message boxes (OK button only). The default shows a message
// box; tests and hosts that script their dialogs replace it.
enum class MessageIcon { Error, Exclamation };
using MessageHandler =
    std::function<void(const std::string& text, const std::string& title, MessageIcon icon)>;
// Returns the handler that was set before.
MessageHandler gsSetMessageHandler(MessageHandler handler);
void gsShowMessage(const std::string& text, const std::string& title, MessageIcon icon);

// What one read works on.
struct DxfReadState
{
    short fileNo = 0;
    dxfthumb::DxfPicture* picture = nullptr;
    DxfGroupRecord record;
    DxfBlockTable blocks;
    DxfExtents extents;
};

} // namespace modDXFMain
