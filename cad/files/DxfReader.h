#pragma once

// Reads a DXF file (release 12 and 14 entities) into a figure store. The
// caller hands a fresh store and puts it in place of the open drawing only
// when the read answers kDxfReadOk, so a damaged file never leaves half a
// drawing behind.

#include "dxf/LeftOut.h"
#include "store/clsDataBase.h"

#include <cstdint>
#include <map>
#include <string>

namespace cadfiles {

inline constexpr long kDxfReadOk = 0;
// A group-code line that is no number, or a section the file does not end.
inline constexpr long kDxfReadDamaged = -1;
// Blocks inserted into one another deeper than kDxfMaxInsertDepth (a block
// that inserts itself, directly or through others), or inserts that would
// make more than kDxfMaxInsertedEntities figures.
inline constexpr long kDxfReadNestingTooDeep = -2;
inline constexpr int kDxfMaxInsertDepth = 16;
inline constexpr long kDxfMaxInsertedEntities = 1000000;
// Nor more inserted figures than this many for every byte of the file: a
// small file of blocks inserting one another by tens asks for millions. Two
// a byte keeps a file of tens of kilobytes read within a tenth of a second
// (a figure takes about 1.5 microseconds to make).
inline constexpr long kDxfInsertedPerByte = 2;

// The words of the kinds a read counts in `notStored` and `notRead`.
inline constexpr const char* kDxfHiddenAttributes = "ATTRIB-HIDDEN";
inline constexpr const char* kDxfLayers = dxf::kLayersNotStored;
inline constexpr const char* kDxfBlocks = dxf::kBlocksNotStored;
inline constexpr const char* kDxfDimensions = dxf::kDimensionsNotStored;
inline constexpr const char* kDxfArrowKinds = dxf::kArrowKindsNotStored;
inline constexpr const char* kDxfLineTypes = dxf::kLineTypesNotStored;
// The load's word for the dimensions it draws as lines and texts; the save
// question names every dimension under kDxfDimensions instead.
inline constexpr const char* kDxfDimensionsAsLines = dxf::kDimensionsAsLines;
inline constexpr const char* kDxfFilledArrowsAsOutlines = dxf::kFilledArrowsAsOutlines;

struct DxfReadResult
{
    long status = kDxfReadOk; // above, or the error number of a failed open
    long figures = 0;
    // Figures the store could not take; the read goes on without them.
    long refused = 0;
    // Entities of kinds the reader makes no figure of (MTEXT, HATCH, ...),
    // counted by kind, so the load can tell the user what is missing.
    std::map<std::string, long> notRead;
    // What was read in a simpler form (a radius dimension as lines and a
    // text, a polyline's width dropped, ...), counted by the words the load
    // tells the user.
    std::map<std::string, long> simplified;
    // What the drawing holds that the stored sketch cannot (it is written as
    // release 12 on the one layer "0", with no blocks and no dimension
    // entities): layers, blocks, dimension entities, arrow kinds and line
    // types, counted by the words the save question names them with.
    std::map<std::string, long> notStored;
    // Extents of the figures made, the origin always inside.
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    // Extents of the figures alone (drawn: any figure was made), wherever
    // they lie: what a drawing smaller than the paper is shown fitted to.
    bool drawn = false;
    double drawnMaxX = 0, drawnMaxY = 0, drawnMinX = 0, drawnMinY = 0;
    // Scale denominator that fits the extents with the origin on the paper,
    // 1..32767.
    short scaleRate = 1;
    // The paper (lying paper code) and scale a file this program wrote
    // carries in its header (its application "QX-DRW", $LIMMAX the paper's
    // size times $LTSCALE); -1 and 0 for any other file.
    short storedPaper = -1;
    short storedScale = 0;
};

// Where a read stands, for a busy window: the text of the section begun and
// the 1-based position of the next byte to be read.
class DxfReadProgress
{
public:
    virtual ~DxfReadProgress() = default;
    virtual void section(const std::string& message, std::uint64_t position) = 0;
    virtual void pair(std::uint64_t position) = 0;
};

// Reads path into db, which should be empty; every figure goes to layer 1.
// paperType is the drawing's paper code, for fitting the scale. progress,
// when given, hears "ブロック読み込み" and "エンティティ読み込み" as those
// sections begin and every pair read.
DxfReadResult gfReadDXFFile(const std::string& path, cadstore::clsDataBase& db, short paperType = 4,
                            DxfReadProgress* progress = nullptr);

// The scale denominator that fits the extents of a read, the origin inside,
// on the paper: the paper lies from the origin, so it covers every figure
// (a sketch drawn on the paper comes back at its scale).
short gfGetDXFFitScale(const DxfReadResult& read, short paperType);

// The scale that fits the figures alone on the paper exactly, for the
// screen only, where they are smaller than the paper at 1:1 (below 1: a
// small drawing, or one far from the origin whose paper scale gives lines
// wider than itself); 0 otherwise.
double gfGetDXFViewScale(const DxfReadResult& read, short paperType);

} // namespace cadfiles
