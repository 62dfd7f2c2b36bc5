#pragma once

// The control's own drawing file (".QXC") and parts file (".prs"): a text part
// of CP932 items, each ended by CR LF (the Header and Paper sections), then
// the Data section of binary figure records, one framed record per point and
// per text of every figure. Both files share the layout; the bytes are fixed.
// Building works on a whole file in memory; reading checks every item and
// frame and fills a fresh store, so a damaged file is refused whole.

#include "store/clsDataBase.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace cadfiles {

// The drawing settings the Paper section carries.
struct QxcLayer
{
    std::string name;
    short make = 0, disp = 1, search = 1;
};

struct QxcSettings
{
    short paperType = 4;
    long paperWidth = 297, paperHeight = 210; // millimetres, written only
    short scaleRate = 1;
    double gridX = 10, gridY = 10;
    short snapX = 1, snapY = 1;
    short unitType = 0, precision = 0;
    // Entries 1..16 are the layers; entry 0 takes a "=name" value without
    // a number, as the layer table of the root does.
    std::array<QxcLayer, 17> layers{};
    // Which entries the file set (a file need not carry every key).
    std::array<bool, 17> layerSeen{};
    bool paperTypeSeen = false, scaleSeen = false, gridXSeen = false, gridYSeen = false;
    bool snapXSeen = false, snapYSeen = false, unitSeen = false, precisionSeen = false;
};

inline constexpr char kQxcDiscriminate[] = "MIRO KESTA CAD DATA";

// Statuses of a read.
inline constexpr long kQxcReadOk = 0;
inline constexpr long kQxcReadNotQxc = -1;     // the first items are no drawing file head
inline constexpr long kQxcReadForeign = -2;    // Discriminate names another kind of file
inline constexpr long kQxcReadDamaged = -3;    // an item, a number or a frame is broken
inline constexpr long kQxcReadBadFigure = -4;  // a figure has fewer points than its kind needs

// The version text the files carry: the control's own version, or the text a
// test fixed with setVersionTextForTests.
std::string gfGetVersionText();
void setVersionTextForTests(const std::string& text);

// Hears how far a read or a write has come, for the busy window's bar: the
// reader after every record with the byte position reached, the writer at
// every step from a layer to the next with the steps taken in that ring.
using QxcProgress = std::function<void(long)>;

// Figure records of the drawing whose top layer ring starts at root,
// appended to out. Texts longer than 65535 CP932 bytes are cut at a whole
// character (the record holds a 16-bit length). Store errors raise vb::Error.
void gfWriteQxcRecords(std::string& out, const cadstore::StoreSet& stores, long root,
                       const QxcProgress& progress = {});

// The whole file.
std::string gfBuildQXC(const QxcSettings& settings, const cadstore::StoreSet& stores, long root,
                       const QxcProgress& progress = {});
// The same, the store writing its records (its gfSaveData) into the file:
// an error that reaches the store is told with its message (when it has a
// message sink) and raised as vb::Error.
std::string gfBuildQXC(const QxcSettings& settings, cadstore::clsDataBase& db, const QxcProgress& progress = {});

// Reads figure records from data[pos..] to the end into db (a fresh store);
// answers a status, kQxcReadOk when every record was whole. The figures get
// the mark given (parts arrive marked). A figure the store refuses is left
// out and counted in `refused`; the read goes on with the next one.
long gfReadQxcRecords(std::string_view data, std::size_t pos, cadstore::clsDataBase& db, short mark = 0,
                      long* refused = nullptr, const QxcProgress& progress = {});

// Reads a whole file into db and settings: the store reads the figure
// records (its gfLoadData), so an error that reaches it (a figure with fewer
// points than its kind uses) is told with its message when it has a message
// sink. Nothing outside them changes.
struct QxcReadResult
{
    long status = kQxcReadOk;
    std::string version;
    long figures = 0;
    long refused = 0; // figures the store could not take, left out
};
QxcReadResult gfParseQXC(std::string_view bytes, cadstore::clsDataBase& db, QxcSettings& settings,
                         short mark = 0, const QxcProgress& progress = {});

// The layer value of a LayerName/LayerMake/... key: n "=" value. Answers n
// (capped at 16, 0 without a number) and leaves the value in `value`;
// -1 when the number is no number.
long gfSplitLayerValue(std::string& value);

} // namespace cadfiles
