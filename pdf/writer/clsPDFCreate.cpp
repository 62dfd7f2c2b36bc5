/*
 * Writes a PDF file front to back and notes the byte offset of each object it starts, so that the
 * cross-reference table can be written near the end. Object numbers 1 to 4 are fixed, which lets a
 * page name its parent before the page tree exists; m_counter hands out the rest. gfPDFOpen writes
 * header and fonts, each page adds its content stream and then its Page object, gfCurrentEndPageS
 * adds the page tree, and gfPDFClose the remaining objects, table and trailer. Most steps return
 * an error number, but closing a content stream lets vb::Error through.
 */
#include "clsPDFCreate.h"

#include "PdfFiles.h"
#include "clsPDFRoot.h"
#include "text/Cp932CMap.h"
#include "vb/Error.h"

#include <cstdio>

namespace {

// Runs a writing step and turns a raised error into its number.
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

// Puts a space where a minus sign would stand: 595 becomes " 595" and -5 stays "-5".
std::string boxNumber(std::int32_t v) { return (v >= 0 ? " " : "") + std::to_string(v); }

// Pads on the left to ten characters, so 42 with '0' gives 0000000042; longer numbers come back
// unpadded. The stream length and the table offsets both depend on this fixed width.
std::string field10(long v, char pad)
{
    std::string s = std::to_string(v);
    return s.size() >= 10 ? s : std::string(10 - s.size(), pad) + s;
}

struct FontRow
{
    const char* subType;
    const char* name;
};
// The row order fixes the resource names on the pages: the first row is font 1 and appears as /F1,
// the last as /F6.
const FontRow kFonts[6] = {{"Type1", "Helvetica"},  {"TrueType", "Century"},  {"Type0", "ＭＳゴシック"},
                           {"Type0", "ＭＳ明朝"}, {"Type0", "ＭＳＰゴシック"}, {"Type0", "ＭＳＰ明朝"}};

} // namespace

clsPDFCreate::clsPDFCreate(clsPDFRoot& root) : clsRoot(&root), m_font(*this) {}

std::string clsPDFCreate::cgfGetObjNoString(long objNo) { return std::to_string(objNo) + " 0"; }

void clsPDFCreate::cgsPutAuto(const std::string& text)
{
    clsRoot->put(text);
    clsRoot->put("\r");
}

void clsPDFCreate::cgsPutAutoLF(const std::string& text)
{
    clsRoot->put(text);
    clsRoot->put("\r\n");
}

long clsPDFCreate::cgfCreateNewObjNo() { return ++m_counter; }

long clsPDFCreate::cgfStartObject(long objNo)
{
    // The offset is taken before a byte of the object is written, since the table must point at
    // the object number itself. The vector grows with some room to spare, and new slots hold -1
    // for "never started": object 5 in an empty vector makes 15 slots.
    const long at = clsRoot->position();
    if (objNo >= long(m_offsets.size()))
        m_offsets.resize(objNo + 10, -1);
    m_offsets[objNo] = at;
    if (objNo > m_highestStarted)
        m_highestStarted = objNo;
    cgsPutAuto(cgfGetObjNoString(objNo) + " obj");
    return 0;
}

void clsPDFCreate::cgsEndObject() { cgsPutAuto("endobj"); }

long clsPDFCreate::cgfStartObject_Block(long objNo)
{
    cgfStartObject(objNo);
    cgsPutAuto("<<");
    return 0;
}

void clsPDFCreate::cgsEndObject_Block()
{
    cgsPutAuto(">>");
    cgsEndObject();
}

void clsPDFCreate::msResetDocument()
{
    // The next number handed out is 5, just after the four fixed ones.
    m_counter = 4;
    m_highestStarted = 0;
    m_offsets.clear();
    m_xrefOffset = 0;
    m_lengthLinePos = m_dataStart = 0;
    mlngCurPageObjNo = 0;
    mlngCurPagesObjNo = 0;
    m_openStream = 0;
    m_streams.clear();
    m_pages.clear();
    m_toUnicode = 0;
    m_codes.clear();
}

void clsPDFCreate::cgsNoteTextCodes(const std::string& cp932) { text::collectCp932Codes(cp932, m_codes); }

long clsPDFCreate::gfPDFOpen()
{
    if (clsRoot->lngFileNo == 0)
        return 0;
    msResetDocument();
    long r = mfSaveHeader();
    if (r == 0)
        r = mfSaveFont();
    return r;
}

long clsPDFCreate::mfSaveHeader()
{
    return step([&] {
        cgsPutAuto("%PDF-1.3");
        // "%" and four bytes above 127 mark the file as binary.
        cgsPutAutoLF("%\xE2\xE3\xCF\xD3");
    });
}

long clsPDFCreate::mfSaveFont()
{
    // The first number the fonts get is the Type1 font's placeholder.
    m_toUnicode = m_counter + 1;
    m_font.lngToUnicodeObjNo = m_toUnicode;
    for (int i = 1; i <= 6; ++i) {
        const long r = mfSaveFontEntry(kFonts[i - 1].subType, kFonts[i - 1].name, i);
        if (r != 0)
            return r;
    }
    return 0;
}

long clsPDFCreate::mfSaveFontEntry(const char* subType, const char* fontName, int index)
{
    // Slot 0 stays unused. Font 1 draws 5, 6 and 7, and the third number, 7, is the one the pages
    // refer to.
    long nums[4] = {0, 0, 0, 0};
    for (int k = 1; k <= 3; ++k)
        nums[k] = cgfCreateNewObjNo();
    m_fontTable[index] = nums[3];
    return m_font.gfCreateFont(subType, fontName, index, nums);
}

long clsPDFCreate::gfCurrentStartPageS()
{
    m_pages.clear();
    // A nonzero value also marks the page tree as started, which gfCurrentEndPage checks.
    mlngCurPagesObjNo = kPages;
    return 0;
}

long clsPDFCreate::gfCurrentStartPage(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    m_box[0] = x1;
    m_box[1] = y1;
    m_box[2] = x2;
    m_box[3] = y2;
    m_streams.clear();
    // Only the number is reserved here; the Page object is written when the page ends, after its
    // content stream.
    mlngCurPageObjNo = cgfCreateNewObjNo();
    return 0;
}

long clsPDFCreate::gfCurrentStartStrem()
{
    m_openStream = cgfCreateNewObjNo();
    const long r = mfSaveOpenContents(m_openStream);
    if (r != 0)
        m_openStream = 0; // no frame was written; nothing may be written into it
    return r;
}

long clsPDFCreate::mfSaveOpenContents(long objNo)
{
    return step([&] {
        cgfStartObject(objNo);
        // The length is not known yet, so a blank-padded 0 holds its place and the line's position
        // is kept for mfSaveCloseContents. "stream" must be followed by CR LF, as PDF does not
        // allow a CR alone there, and the data is counted from after that line end.
        m_lengthLinePos = clsRoot->position();
        cgsPutAuto("<< /Length " + field10(0, ' ') + " >>");
        cgsPutAutoLF("stream");
        m_dataStart = clsRoot->position();
    });
}

void clsPDFCreate::mfSaveCloseContents()
{
    // The end is taken before "endstream" is written, so the length covers the data alone. With
    // data from 1000 to 1234 the new line holds 234 padded to ten characters, exactly as long as
    // the placeholder, and overwrites nothing behind it.
    const long end = clsRoot->position();
    clsRoot->putAt(m_lengthLinePos, "<< /Length " + field10(end - m_dataStart, ' ') + " >>");
    cgsPutAuto("endstream");
    cgsEndObject();
}

long clsPDFCreate::gfCurrentEndStrem()
{
    // Only a stream that is open has a length line to rewrite.
    if (m_openStream == 0)
        return 0;
    mfSaveCloseContents();
    m_streams.push_back(m_openStream);
    m_openStream = 0;
    return 0;
}

long clsPDFCreate::gfCurrentEndPage()
{
    // Returns -1 when no page tree is started and -2 when no page is open. If writing the Page
    // object fails, the page stays open and is not added to m_pages.
    if (mlngCurPagesObjNo == 0)
        return -1;
    if (mlngCurPageObjNo == 0)
        return -2;
    const long r = mfSavePage(mlngCurPageObjNo, m_streams.empty() ? 0 : m_streams.front());
    if (r != 0)
        return r;
    m_streams.clear();
    m_pages.push_back(mlngCurPageObjNo);
    mlngCurPageObjNo = 0;
    return 0;
}

long clsPDFCreate::mfSavePage(long objNo, long contentsObjNo)
{
    return step([&] {
        cgfStartObject_Block(objNo);
        cgsPutAuto("/Type /Page");
        cgsPutAuto("/MediaBox [" + boxNumber(m_box[0]) + " " + boxNumber(m_box[1]) + " " + boxNumber(m_box[2])
                   + " " + boxNumber(m_box[3]) + "]");
        cgsPutAuto("/Parent " + cgfGetObjNoString(kPages) + " R");
        cgsPutAuto("/Contents " + cgfGetObjNoString(contentsObjNo) + " R");
        cgsPutAuto("/Resources <<");
        cgsPutAuto(" /Font <<");
        for (int i = 1; i <= 6; ++i) {
            const std::string res = " /F" + std::to_string(i) + " ";
            // A font without a number is written as null, so all six names stay defined.
            cgsPutAuto(res + (m_fontTable[i] ? cgfGetObjNoString(m_fontTable[i]) + " R" : std::string("null")));
        }
        cgsPutAuto("  >>");
        cgsPutAuto("  /ProcSet " + cgfGetObjNoString(kProcSet) + " R");
        cgsPutAuto(">>");
        cgsEndObject_Block();
    });
}

long clsPDFCreate::gfCurrentEndPageS()
{
    const long r = mfSavePages(mlngCurPagesObjNo, 0, m_pages);
    // The list is dropped only after a successful write. Clearing the number ends the tree, and
    // gfCurrentEndPage then returns -1 until a new one is started.
    if (r == 0) {
        m_pages.clear();
        mlngCurPagesObjNo = 0;
    }
    return r;
}

long clsPDFCreate::mfSavePages(long objNo, long parent, const std::vector<long>& kids)
{
    return step([&] {
        cgfStartObject_Block(objNo);
        cgsPutAuto("/Type /Pages");
        if (parent > 0)
            cgsPutAuto("/Parent " + cgfGetObjNoString(parent) + " R");
        if (!kids.empty()) {
            std::string line = "/Kids [ \r";
            // The tree is flat, and pages appear in the order in which they were ended.
            for (long k : kids)
                line += cgfGetObjNoString(k) + " R\r";
            cgsPutAuto(line + " ]");
        }
        cgsPutAuto("/Count " + std::to_string(kids.size()));
        cgsEndObject_Block();
    });
}

long clsPDFCreate::mfSaveOutlines(long objNo, long count)
{
    return step([&] {
        cgfStartObject_Block(objNo);
        cgsPutAuto("/Type /Outlines");
        cgsPutAuto("/Count " + std::to_string(count));
        cgsEndObject_Block();
    });
}

long clsPDFCreate::mfSaveProcSet(long objNo)
{
    return step([&] {
        cgfStartObject(objNo);
        cgsPutAuto("[/PDF]");
        cgsEndObject();
    });
}

long clsPDFCreate::mfSaveCatalog(long objNo)
{
    return step([&] {
        cgfStartObject_Block(objNo);
        cgsPutAuto("/Type /Catalog");
        cgsPutAuto("/Outlines " + cgfGetObjNoString(kOutlines) + " R");
        cgsPutAuto("/Pages " + cgfGetObjNoString(kPages) + " R");
        cgsEndObject_Block();
    });
}

long clsPDFCreate::mfSaveCrossReference()
{
    return step([&] {
        // Taken before "xref" is written, because startxref in the trailer must give the position
        // of that word.
        m_xrefOffset = clsRoot->position();
        cgsPutAuto("xref");
        // Entry 0 is counted too: with 25 as the highest object the line reads "0 26". The
        // trailer's /Size must give the same count.
        cgsPutAuto("0 " + std::to_string(m_highestStarted + 1));
        cgsPutAutoLF("0000000000 65535 f");
        for (long n = 1; n <= m_highestStarted; ++n) {
            const long off = n < long(m_offsets.size()) ? m_offsets[n] : -1;
            // A number handed out but never written stays a free entry.
            cgsPutAutoLF(off < 0 ? std::string("0000000000 65535 f") : field10(off, '0') + " 00000 n");
        }
    });
}

long clsPDFCreate::mfSaveTrailer()
{
    return step([&] {
        cgsPutAuto("trailer");
        cgsPutAuto("<<");
        cgsPutAuto("/Size " + std::to_string(m_highestStarted + 1));
        cgsPutAuto("/Root " + cgfGetObjNoString(kCatalog) + " R");
        cgsPutAuto(">>");
        cgsPutAuto("startxref");
        cgsPutAuto(std::to_string(m_xrefOffset));
        cgsPutAuto("%%EOF");
        // A file is complete only once its bytes are on the disk.
        PdfFiles::flush(clsRoot->lngFileNo);
    });
}

long clsPDFCreate::mfSaveToUnicode(long objNo)
{
    return step([&] {
        // The map is built in memory first, so its length is known and needs no later patching. It
        // has to wait until closing, when the codes of all pages have been collected.
        const std::string cmap = text::cp932ToUnicodeCMap(m_codes);
        cgfStartObject(objNo);
        cgsPutAuto("<< /Length " + std::to_string(cmap.size()) + " >>");
        cgsPutAutoLF("stream");
        clsRoot->put(cmap);
        cgsPutAuto("endstream");
        cgsEndObject();
    });
}

long clsPDFCreate::gfPDFClose()
{
    mfSaveOutlines(kOutlines, 0);
    long r = m_toUnicode ? mfSaveToUnicode(m_toUnicode) : 0;
    if (r == 0)
        r = mfSaveProcSet(kProcSet);
    if (r == 0)
        r = mfSaveCatalog(kCatalog);
    // The table comes after the last object, as one started later would be missing from it. The
    // trailer follows because it needs m_xrefOffset, and a failed step skips those after it.
    if (r == 0)
        r = mfSaveCrossReference();
    if (r == 0)
        r = mfSaveTrailer();
    return r;
}
