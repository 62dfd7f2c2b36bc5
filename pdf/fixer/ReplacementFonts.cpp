/*
 * Builds the text of the three PDF objects that stand in for one simple TrueType font: a Type0
 * font, its CID font and its descriptor. A face name is first turned into a choice of three face
 * sets, one for each object, and each set then selects the name, encoding, widths or metrics
 * written into that object. The objects refer to each other by consecutive numbers, but each text
 * starts at " 0 obj", because the caller writes the number in front. No state is kept between
 * calls.
 */
#include "ReplacementFonts.h"

#include "writer/IpaWidths.h"
#include "writer/WidthList.h"

#include <string_view>
#include <vector>

namespace ReplacementFonts {
namespace {

using pdfwidths::widthList;
using pdfwidths::widthTail;

// Proportional half-width CIDs the IPA face lacks take the half width; the
// full-width kana ranges take the full width.
constexpr int kHalfFallback = 500;
constexpr int kFullFallback = 1000;

// In a PDF name, # and two hex digits stand for one byte, so these names are written in plain
// ASCII.
const char* const kNamePG = "#82l#82r#82o#83S#83V#83b#83N";
const char* const kNamePM = "#82l#82r#82o#96#BE#92#A9";
const char* const kNameG = "#82l#82r#83S#83V#83b#83N";
const char* const kNameM = "#82l#82r#96#BE#92#A9";

// SYS has no name of its own and shares PG's, though its widths and metrics differ. The vertical
// sets put "@" before the horizontal name.
std::string pdfName(FaceSet s)
{
    switch (s) {
    case FaceSet::PG:
    case FaceSet::SYS: return kNamePG;
    case FaceSet::PM: return kNamePM;
    case FaceSet::G: return kNameG;
    case FaceSet::M: return kNameM;
    case FaceSet::UI: return "MSUIGothic";
    case FaceSet::VPG: return std::string("@") + kNamePG;
    case FaceSet::VPM: return std::string("@") + kNamePM;
    }
    return kNamePG;
}

// Only the two vertical sets get a -V encoding. A vertical face that `choose` maps to G or M is
// therefore encoded as horizontal text.
const char* encoding(FaceSet s)
{
    switch (s) {
    case FaceSet::VPG:
    case FaceSet::VPM: return "90msp-RKSJ-V";
    case FaceSet::G:
    case FaceSet::M: return "90ms-RKSJ-H";
    default: return "90msp-RKSJ-H";
    }
}

// The eight literal widths belong to CIDs 1 to 8, the start of the range of 94 that the table
// covers.
std::string pGothic1To94()
{
    return widthList(1, {305, 219, 500, 500, 500, 500, 594, 203}, ipa::kPGothicCid1To94, 94,
                     kHalfFallback);
}

// The opening ends in "[" after CID 842 and nothing here closes it, so `widthTail` has to supply
// the bracket. The range is 1010 - 842 + 1 = 169 widths; `known` holds those of its first CIDs, as
// with UI's 636 and 816 for 842 and 843.
std::string kanaLine(const char* opening, std::initializer_list<int> known, const short* ipa842)
{
    return std::string(opening) + ' ' + widthTail(known, ipa842, 1010 - 842 + 1, kFullFallback);
}

// A width array mixes two forms: "first last width" and "first [ widths ]". Here CIDs 636 to 637
// are 664 wide, 639 to 640 are 500, and 646 and 648 are 500 each; 638 is not named and keeps the
// default width.
const char* const kFullWidthPunctuationP =
    "636 637 664 639 640 500 646 [ 500 ] 648 [ 500 ]";

// Each string becomes one line inside the CID font's /W array, so it must hold whole entries. CIDs
// that no entry covers take the /DW of 1000 that `objects` writes. An empty result would leave all
// glyphs at that width.
std::vector<std::string> widthLines(FaceSet s)
{
    switch (s) {
    case FaceSet::G:
    case FaceSet::M: return {"231 389 500", "631 631 500"};
    case FaceSet::VPG:
    case FaceSet::SYS:
        return {pGothic1To94(),
                widthList(326, {441, 441, 441, 441, 441, 441, 547, 523}, ipa::kPGothicCid326To389, 64,
                          kHalfFallback),
                "631 631 414"};
    case FaceSet::PG:
        // The list opens at CID 332 while the table starts at 326, hence the offset of 332 - 326 =
        // 6 and the count of 389 - 332 + 1 = 58.
        return {pGothic1To94(),
                " 327 330 441 332 [ " +
                    widthTail({546, 523}, ipa::kPGothicCid326To389 + 6, 389 - 332 + 1, kHalfFallback),
                std::string("631 631 414 ") + kFullWidthPunctuationP,
                kanaLine("651 652 746 780 789 683 842 [", {}, ipa::kPGothicCid842To1010)};
    case FaceSet::PM:
        return {widthList(1, {305, 305, 461, 500, 500, 500, 613, 305}, ipa::kPMinchoCid1To94, 94,
                          kHalfFallback),
                widthList(326, {437, 437, 437, 437, 437, 437, 574, 527}, ipa::kPMinchoCid326To389, 64,
                          kHalfFallback),
                std::string("631 631 500 ") + kFullWidthPunctuationP,
                kanaLine("651 [ 648 800 ] 780 789 621 842 [", {}, ipa::kPMinchoCid842To1010)};
    case FaceSet::UI:
        return {pGothic1To94(),
                widthList(326, {441, 441, 441, 441, 441, 441, 546, 523}, ipa::kPGothicCid326To389, 64,
                          kHalfFallback),
                std::string("631 631 414 ") + kFullWidthPunctuationP,
                kanaLine("651 652 746 780 789 683 842 [", {636, 816}, ipa::kPGothicCid842To1010)};
    case FaceSet::VPM: break; // never a descendant font
    }
    return {};
}

// Metrics in thousandths of the font size. `stem` is written as both /StemV and /StemH, and
// `capAscent` as both /CapHeight and /Ascent, so changing either alters two entries.
struct Descriptor
{
    int flags;
    const char* bbox;
    int missingWidth, stem, capAscent, xHeight, descent, maxWidth, avgWidth;
    const char* panose;
};

// G and M have flags 39, which is 38 plus the lowest bit, PDF's mark for a fixed-pitch font.
Descriptor descriptor(FaceSet s)
{
    switch (s) {
    case FaceSet::VPG: return {38, "-150 -167 1100 833", 417, 76, 833, 583, -167, 1000, 417, "0801020B0600000000000000"};
    case FaceSet::VPM: return {38, "-150 -167 1100 833", 417, 76, 833, 583, -167, 1000, 417, "010502020600000000000000"};
    case FaceSet::G: return {39, "-150 -167 1100 833", 500, 91, 833, 583, -167, 1000, 500, "0801020B0609000000000000"};
    case FaceSet::M: return {39, "-150 -167 1100 833", 500, 91, 833, 583, -167, 1000, 500, "010502020609000000000000"};
    case FaceSet::PG: return {4, "-250 -132 884 868", 500, 76, 868, 607, -132, 1000, 421, "0801020B0600000000000000"};
    case FaceSet::PM: return {38, "-150 -167 1100 833", 417, 76, 833, 583, -167, 1000, 417, "010502020600000000000000"};
    case FaceSet::UI: return {38, "-150 -158 1100 842", 421, 76, 842, 589, -158, 1000, 421, "0801020B0600000000000000"};
    case FaceSet::SYS: return {38, "-150 -167 1100 833", 444, 81, 833, 583, -167, 1000, 444, "0801020B0600000000000000"};
    }
    // Reached only by a value outside the enumeration; PG has its own case, so the call goes one
    // level deep.
    return descriptor(FaceSet::PG);
}

// The last line also gets its CR LF. Texts can thus be appended to one another, and the next
// object's number starts on a new line.
std::string joinLines(std::initializer_list<std::string> lines)
{
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::string str(long v) { return std::to_string(v); }

bool contains(std::string_view hay, std::string_view needle)
{
    return hay.find(needle) != std::string_view::npos;
}

// The horizontal sets in the order the default face picks them.
bool horizontalSet(const std::string& name, FaceSet& out)
{
    struct Row { const char* name; FaceSet set; };
    // Names are compared whole, as UTF-8, so a spelling with other spacing or character widths
    // does not match. `out` is left untouched when nothing matches, and the caller must then set
    // it.
    static const Row rows[] = {
        {"ＭＳＰゴシック", FaceSet::PG}, {"ＭＳＰ明朝", FaceSet::PM}, {"ＭＳゴシック", FaceSet::G},
        {"ＭＳ明朝", FaceSet::M},       {"MSUIGothic", FaceSet::UI}, {"System", FaceSet::SYS},
        {"FixedSys", FaceSet::SYS},
    };
    for (const auto& r : rows) {
        if (name == r.name) {
            out = r.set;
            return true;
        }
    }
    return false;
}

} // namespace

// Picks the face set for each of the three objects. Vertical names, those with a leading "@", are
// settled first. VPM is never chosen for the CID font, for which `widthLines` has no widths; VPG
// takes that place.
Choice choose(const std::string& faceName, const std::string& defaultFace)
{
    const std::string def = defaultFace.empty() ? "ＭＳＰゴシック" : defaultFace;
    if (!faceName.empty() && faceName[0] == '@') {
        if (faceName == "@ＭＳＰゴシック") return {FaceSet::VPG, FaceSet::VPG, FaceSet::VPG};
        if (faceName == "@ＭＳＰ明朝") return {FaceSet::VPM, FaceSet::VPG, FaceSet::VPM};
        if (faceName == "@ＭＳゴシック" || faceName == "@MSUIGothic")
            return {FaceSet::G, FaceSet::G, FaceSet::G};
        if (faceName == "@ＭＳ明朝") return {FaceSet::M, FaceSet::M, FaceSet::M};
        // An unlisted vertical face follows the default face by a substring test: "ＭＳゴシック" gives
        // VPG, while "ＭＳ明朝" and also "MSUIGothic", which lacks the Japanese word, give VPM.
        const FaceSet v = contains(def, "ゴシック") ? FaceSet::VPG : FaceSet::VPM;
        return {v, FaceSet::VPG, v};
    }
    FaceSet s;
    // The order matters: a listed face wins, the default is tried only after that fails, and PG
    // remains when neither is listed. An unlisted or empty face with default "ＭＳ明朝" gives M for
    // all three objects.
    if (!horizontalSet(faceName, s) && !horizontalSet(def, s))
        s = FaceSet::PG;
    return {s, s, s};
}

// The caller must number the three results k, k + 1 and k + 2 in the order returned, as the
// references inside rely on it. `j` counts fonts from zero: k = 5 and j = 0 give /F1, a descendant
// "6 0 R" and a descriptor "7 0 R". `suffix` is copied as it stands, including its comma, so its
// length adds to each object's size.
std::array<std::string, 3> objects(const Choice& c, long k, long j, const std::string& suffix, long toUnicode)
{
    std::string type0 = joinLines({" 0 obj", "<<", "/Type /Font", "/Subtype /Type0",
                                   "/Name /F" + str(j + 1), "/BaseFont /" + pdfName(c.type0) + suffix,
                                   "/DescendantFonts [ " + str(k + 1) + " 0 R ]",
                                   std::string("/Encoding /") + encoding(c.type0)});
    // Zero means no character map. The number is written as given, so it must already be the one
    // the map has in the rewritten file.
    if (toUnicode > 0)
        type0 += "/ToUnicode " + str(toUnicode) + " 0 R\r\n";
    type0 += joinLines({">>", "endobj"});

    std::string cid = joinLines({" 0 obj", "<<", "/Type /Font", "/Subtype /CIDFontType2",
                                 "/BaseFont /" + pdfName(c.cidFont) + suffix,
                                 "/WinCharSet 128/FontDescriptor " + str(k + 2) + " 0 R",
                                 "/CIDSystemInfo", "<<", "/Registry(Adobe)", "/Ordering(Japan1)",
                                 "/Supplement 2", ">>", "/DW 1000", "/W ["});
    // The "/W [" opened above stays open across these lines and is closed by the "]" that follows
    // them.
    for (const auto& line : widthLines(c.cidFont))
        cid += line + "\r\n";
    cid += joinLines({"]", ">>", "endobj"});

    const Descriptor d = descriptor(c.descriptor);
    std::string desc = joinLines({" 0 obj", "<<", "/Type /FontDescriptor",
                                  "/FontName /" + pdfName(c.descriptor) + suffix,
                                  "/Flags " + str(d.flags), std::string("/FontBBox [ ") + d.bbox + " ]",
                                  "/MissingWidth " + str(d.missingWidth), "/StemV " + str(d.stem),
                                  "/StemH " + str(d.stem), "/ItalicAngle 0", "/CapHeight " + str(d.capAscent),
                                  "/XHeight " + str(d.xHeight), "/Ascent " + str(d.capAscent),
                                  "/Descent " + str(d.descent), "/Leading 0", "/MaxWidth " + str(d.maxWidth),
                                  "/AvgWidth " + str(d.avgWidth), "/Style",
                                  std::string("<< /Panose <") + d.panose + "> >>", ">>", "endobj"});
    return {std::move(type0), std::move(cid), std::move(desc)};
}

} // namespace ReplacementFonts
