#pragma once

// The words a load or a sketch choice tells the user about what of a DXF
// file the program does not show: entity kinds left out, by their user's
// name and count, and what was read in a simpler form.

#include <map>
#include <string>

namespace dxf {

// What of a DXF drawing is not kept as the file has it: entity kinds left out
// (by kind), what is read in a simpler form and what the stored sketch cannot
// hold (layers, blocks, dimension entities, ...), both by the user's words.
struct LeftOut
{
    std::map<std::string, long> notRead;
    std::map<std::string, long> simplified;
    std::map<std::string, long> notStored;
    bool empty() const { return notRead.empty() && simplified.empty() && notStored.empty(); }
};

// The words of the stored sketch's losses a reader counts in `notStored`, and
// those of the simpler forms a view shows that the same losses name again.
inline constexpr const char* kLayersNotStored = "画層（すべて画層「0」に）";
inline constexpr const char* kBlocksNotStored = "ブロック（図形に分解して）";
inline constexpr const char* kDimensionsNotStored = "寸法（DIMENSION：線と文字として）";
inline constexpr const char* kArrowKindsNotStored = "寸法の矢印の形（塗り潰し・開いた矢印を輪郭の矢印として）";
inline constexpr const char* kLineTypesNotStored = "線種（別の線種名で）";
inline constexpr const char* kTrueColoursNotStored = "トゥルーカラー（近い色番号の色に）";
inline constexpr const char* kDimensionsAsLines = "寸法（半径・直径・角度など：線と文字として）";
inline constexpr const char* kFilledArrowsAsOutlines = "寸法の塗りつぶし矢印（輪郭として）";

// The three listings of a notice of what a drawing does not keep, each a line
// a kind begun with a line end (empty when there is nothing to name), and the
// number of entities left out. Every notice of it (the sketch's choice, the
// editor's read, the question before a save) names each thing once and with
// one count: a dimension and its filled arrowheads are named as the stored
// sketch keeps them, not also as a view shows some of them.
struct LeftOutListings
{
    long notReadTotal = 0;
    std::string notRead, simplified, notStored;
};
LeftOutListings leftOutListings(const LeftOut& leftOut);

// "複数行文字（MTEXT）" for "MTEXT"; a kind without a name as it stands.
std::string kindName(const std::string& kind);

// The sum of the counts.
long entityTotal(const std::map<std::string, long>& counts);

// One line per kind, each begun with a line end: "\n複数行文字（MTEXT）　2個".
std::string kindListing(const std::map<std::string, long>& notRead);

// The same for simplifications, whose keys are already the user's words.
std::string simplificationListing(const std::map<std::string, long>& simplified);

} // namespace dxf
