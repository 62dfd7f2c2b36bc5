/*
 * Writes each font as up to three numbered PDF objects, in the order descriptor, descendant, font
 * dictionary. gfCreateFont drives the private writers and stops at the first nonzero result. The
 * font type decides the links: a Type0 dictionary points to the descendant, which points to the
 * descriptor, while a TrueType dictionary points to the descriptor itself and carries its own
 * widths. Slots a type has no use for get a placeholder. lngToUnicodeObjNo has to be set before
 * the call, since both the Type1 and the Type0 path read it.
 */
#include "clsPDFFont.h"

#include "IpaWidths.h"
#include "WidthList.h"
#include "clsPDFCreate.h"
#include "clsPDFRoot.h"
#include "vb/Error.h"

#include <array>

namespace {

// Runs f and turns a vb::Error into its number, so the writers can report failure as a return
// value. Other exception types pass through, and nothing f did before the throw is undone.
template <typename F>
long step(F&& f)
{
    try {
        f();
        return 0;
    } catch (const vb::Error& e) {
        return e.number();
    }
}

// Every name other than these two counts as Japanese and goes through gfStrToCode before it is
// written as a PDF name.
bool isJapanese(const std::string& name) { return name != "Century" && name != "Helvetica"; }

// The lengths are in thousandths of the font size. bbox is ready-made text because it is written
// unchanged.
struct DescriptorValues
{
    int flags;
    const char* bbox;
    int missingWidth, stemV, stemH, italicAngle, capHeight, xHeight, ascent, descent, leading, maxWidth,
        avgWidth;
};

// Names are compared exactly, spelled without a space. Any name not listed falls to the last row,
// so the lookup has no failure case.
DescriptorValues descriptorValues(const std::string& name)
{
    if (name == "Century")
        return {34, "-250 -216 1199 1100", 493, 84, 84, 0, 986, 750, 986, -216, 202, 999, 464};
    if (name == "ＭＳＰゴシック")
        return {6, "-100 -141 1100 1000", 430, 76, 76, 0, 859, 500, 859, -141, 0, 742, 418};
    if (name == "ＭＳＰ明朝")
        return {6, "-100 -141 1100 1000", 430, 75, 75, 0, 859, 500, 859, -141, 0, 871, 410};
    return {7, "-100 -141 1100 1000", 430, 91, 91, 0, 859, 500, 859, -141, 0, 1000, 500};
}

// Undefined codes of the Latin font and codes the IPA face has no glyph for.
constexpr int kUndefinedWidth = 750;

// Builds the table in layers, and the order matters because later steps overwrite earlier ones:
// IPA widths first, then three undefined codes, then the fixed rows. Code 48 ends as 556 from row
// 3 and code 130 as 204 from the last row, while code 65 keeps what the first loop gave it.
std::array<int, 256> makeCenturyWidths()
{
    static const int known[5][16] = {
        {1000, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750},
        {750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750},
        {278, 296, 389, 556, 556, 833, 815, 204, 333, 333, 500, 606, 278, 333, 278, 278},
        {556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 606, 606, 606, 444},
        {750, 750, 204, 556, 389, 1000, 500, 500, 333, 1000, 630, 259, 1000, 750, 611, 750},
    };
    std::array<int, 256> w{};
    for (int c = 0; c < 256; ++c) {
        const int fromIpa = ipa::kPMinchoWinAnsi[c];
        w[c] = fromIpa < 0 ? kUndefinedWidth : fromIpa;
    }
    for (int c : {127, 144, 157})
        w[c] = kUndefinedWidth;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 16; ++i)
            w[row * 16 + i] = known[row][i];
    // The fifth row does not continue the other four: it belongs to codes 128 to 143, hence its
    // own loop.
    for (int i = 0; i < 16; ++i)
        w[128 + i] = known[4][i];
    return w;
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// pointer but do not own it.
const int* clsPDFFont::centuryWidths()
{
    static const std::array<int, 256> widths = makeCenturyWidths();
    return widths.data();
}

long clsPDFFont::gfCreateFont(const std::string& strSubType, const std::string& strFontName, int intFontNumber,
                              const long lngSelfObjNo[4])
{
    long r = mfSaveFontHeaderDescriptor(strSubType, strFontName, lngSelfObjNo[1]);
    if (r != 0)
        return r;
    if (strSubType == "Type0")
        r = mfSaveCIDFonts(strFontName, lngSelfObjNo[2], lngSelfObjNo[1]);
    else
        r = mfSavePlaceholder(lngSelfObjNo[2], "CIDFonts Not SUBTYPE_TYPE0");
    if (r != 0)
        return r;
    // The dictionary refers to the descendant for Type0 and to the descriptor otherwise; the Type1
    // branch writes no reference at all.
    return mfSaveFontHeader(strSubType, strFontName, intFontNumber, lngSelfObjNo[3],
                            strSubType == "Type0" ? lngSelfObjNo[2] : lngSelfObjNo[1]);
}

// The percent sign makes the text a PDF comment, so the line adds no entry to the object.
long clsPDFFont::mfSavePlaceholder(long objNo, const char* comment)
{
    return step([&] {
        clsParent->cgfStartObject_Block(objNo);
        clsParent->cgsPutAuto(std::string("%") + comment);
        clsParent->cgsEndObject_Block();
    });
}

long clsPDFFont::mfSaveFontHeaderDescriptor(const std::string& subType, const std::string& fontName, long objNo)
{
    if (subType == "Type1")
        // The number may have gone to the character map, written at close.
        return objNo == lngToUnicodeObjNo ? 0 : mfSavePlaceholder(objNo, "FontHeaderDescriptor SUBTYPE_TYPE1");
    const bool japanese = isJapanese(fontName);
    const DescriptorValues v = descriptorValues(fontName);
    // /BaseFont is made with the same mode 2 conversion, which keeps the two names equal. A
    // full-width Ｍ, 82 6C in Shift-JIS, becomes #82l.
    const std::string name = japanese ? clsParent->clsRoot->gfStrToCode(fontName, 2) : fontName;
    return step([&] {
        auto& p = *clsParent;
        p.cgfStartObject_Block(objNo);
        p.cgsPutAuto("/Type /FontDescriptor");
        p.cgsPutAuto("/FontName /" + name);
        p.cgsPutAuto("/Flags " + std::to_string(v.flags));
        p.cgsPutAuto(std::string("/FontBBox [ ") + v.bbox + " ]");
        const std::pair<const char*, int> keys[] = {
            {"/MissingWidth ", v.missingWidth}, {"/StemV ", v.stemV},       {"/StemH ", v.stemH},
            {"/ItalicAngle ", v.italicAngle},   {"/CapHeight ", v.capHeight}, {"/XHeight ", v.xHeight},
            {"/Ascent ", v.ascent},             {"/Descent ", v.descent},   {"/Leading ", v.leading},
            {"/MaxWidth ", v.maxWidth},         {"/AvgWidth ", v.avgWidth},
        };
        // Each key ends in a space, so key and value join directly, as in /StemV 84 for Century.
        for (const auto& [key, value] : keys)
            p.cgsPutAuto(key + std::to_string(value));
        if (japanese) {
            p.cgsPutAuto("/Style");
            p.cgsPutAuto(" << /Panose <000000400000000000000000> >>");
        }
        p.cgsEndObject_Block();
    });
}

// The fixed strings use the /W form of first CID, last CID, width: 231 389 500 makes CIDs 231 to
// 389 half an em wide. CIDs not listed take the /DW value of 1000.
long clsPDFFont::mfSaveCIDFonts(const std::string& fontName, long objNo, long descriptorObjNo)
{
    using pdfwidths::widthList;
    std::vector<std::string> widths;
    if (fontName == "ＭＳＰゴシック") {
        widths = {widthList(1, {305, 219, 500, 500, 500, 500, 594, 203}, ipa::kPGothicCid1To94, 94, 500),
                  widthList(326, {500, 441, 441, 441}, ipa::kPGothicCid326To389, 64, 500), "631 631 414"};
    } else if (fontName == "ＭＳＰ明朝") {
        widths = {widthList(1, {305, 305, 461, 500, 500, 500, 613, 305}, ipa::kPMinchoCid1To94, 94, 500),
                  widthList(326, {500, 438, 438, 438}, ipa::kPMinchoCid326To389, 64, 500), "631 631 500"};
    } else {
        widths = {"231 389 500", "631 631 500"};
    }
    const std::string name = clsParent->clsRoot->gfStrToCode(fontName, 2);
    return step([&] {
        auto& p = *clsParent;
        p.cgfStartObject_Block(objNo);
        p.cgsPutAuto("/Type /Font");
        p.cgsPutAuto("/Subtype /CIDFontType2");
        p.cgsPutAuto("/BaseFont /" + name);
        p.cgsPutAuto("/WinCharSet 128");
        p.cgsPutAuto("/FontDescriptor " + clsPDFCreate::cgfGetObjNoString(descriptorObjNo) + " R");
        // This collection has to suit the 90ms-RKSJ-H encoding in the font dictionary, which maps
        // Shift-JIS codes to Japan1 CIDs. Changing one alone would pick wrong glyphs.
        p.cgsPutAuto("/CIDSystemInfo");
        p.cgsPutAuto("<<");
        p.cgsPutAuto(" /Registry(Adobe)");
        p.cgsPutAuto(" /Ordering(Japan1)");
        p.cgsPutAuto(" /Supplement 2");
        p.cgsPutAuto(">>");
        p.cgsPutAuto("/DW 1000");
        p.cgsPutAuto("/W [");
        for (const auto& line : widths)
            p.cgsPutAuto(line);
        p.cgsPutAuto("]");
        p.cgsEndObject_Block();
    });
}

long clsPDFFont::mfSaveFontHeader(const std::string& subType, const std::string& fontName, int number, long objNo,
                                  long refObjNo)
{
    const std::string name = isJapanese(fontName) ? clsParent->clsRoot->gfStrToCode(fontName, 2) : fontName;
    return step([&] {
        auto& p = *clsParent;
        const std::string ref = clsPDFCreate::cgfGetObjNoString(refObjNo) + " R";
        p.cgfStartObject_Block(objNo);
        p.cgsPutAuto("/Type /Font");
        p.cgsPutAuto("/Subtype /" + subType);
        // clsPdfEmit selects fonts as /F plus the result of mfGetFontNumber, so the two numberings
        // have to agree.
        p.cgsPutAuto("/Name /F" + std::to_string(number));
        p.cgsPutAuto("/BaseFont /" + name);
        if (subType == "Type1") {
            p.cgsPutAuto("/Encoding /WinAnsiEncoding");
        } else if (subType == "TrueType") {
            p.cgsPutAuto("/FirstChar 0");
            p.cgsPutAuto("/LastChar 255");
            p.cgsPutAuto("/Widths [");
            const int* w = centuryWidths();
            // /Widths needs one entry per code from FirstChar to LastChar, here 256. Row 2 starts
            // at code 32 with 278.
            for (int row = 0; row < 16; ++row) {
                std::string line;
                for (int i = 0; i < 16; ++i)
                    line += (i ? " " : "") + std::to_string(w[row * 16 + i]);
                p.cgsPutAuto(line);
            }
            p.cgsPutAuto("]");
            p.cgsPutAuto("/FontDescriptor " + ref);
            p.cgsPutAuto("/Encoding /WinAnsiEncoding");
        } else {
            p.cgsPutAuto("/DescendantFonts [ " + ref + " ]");
            // Codes in these fonts are Shift-JIS bytes, the form gfStrToCode gives in mode 0.
            p.cgsPutAuto("/Encoding /90ms-RKSJ-H");
            if (lngToUnicodeObjNo != 0)
                p.cgsPutAuto("/ToUnicode " + clsPDFCreate::cgfGetObjNoString(lngToUnicodeObjNo) + " R");
        }
        p.cgsEndObject_Block();
    });
}
