#pragma once

// The document writer: object numbering and every structural object of a
// file (header, font objects through the font writer, content-stream frames
// with their back-patched length, Page, Pages, Outlines, ProcSet, Catalog,
// cross-reference table and trailer). Records each object's offset.

#include "clsPDFFont.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class clsPDFRoot;

class clsPDFCreate
{
public:
    explicit clsPDFCreate(clsPDFRoot& root);

    clsPDFRoot* clsRoot;

    // Helpers of the font and content writers.
    static std::string cgfGetObjNoString(long objNo);
    void cgsPutAuto(const std::string& text);   // text, CR
    void cgsPutAutoLF(const std::string& text); // text, CR LF
    long cgfCreateNewObjNo();
    long cgfStartObject(long objNo);
    void cgsEndObject();
    long cgfStartObject_Block(long objNo);
    void cgsEndObject_Block();

    // Sequences of the public writer.
    long gfPDFOpen();
    long gfCurrentStartPageS();
    long gfCurrentStartPage(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    long gfCurrentStartStrem();
    long gfCurrentEndStrem();
    long gfCurrentEndPage();
    long gfCurrentEndPageS();
    long gfPDFClose();

    // The character codes of a text shown with the Japanese fonts, for the
    // file's character map.
    void cgsNoteTextCodes(const std::string& cp932);

    bool streamOpen() const { return m_openStream != 0; }
    bool pageOpen() const { return mlngCurPageObjNo != 0; }

private:
    void msResetDocument();
    long mfSaveHeader();
    long mfSaveFont();
    long mfSaveFontEntry(const char* subType, const char* fontName, int index);
    long mfSaveOpenContents(long objNo);
    void mfSaveCloseContents();
    long mfSavePage(long objNo, long contentsObjNo);
    long mfSavePages(long objNo, long parent, const std::vector<long>& kids);
    long mfSaveOutlines(long objNo, long count);
    long mfSaveProcSet(long objNo);
    long mfSaveCatalog(long objNo);
    long mfSaveToUnicode(long objNo);
    long mfSaveCrossReference();
    long mfSaveTrailer();

    clsPDFFont m_font;
    long m_counter = 4;
    long m_highestStarted = 0;
    std::vector<long> m_offsets; // by object number; -1 when never started
    long m_xrefOffset = 0;
    long m_lengthLinePos = 0;
    long m_dataStart = 0;
    static constexpr long kCatalog = 1, kProcSet = 2, kOutlines = 3, kPages = 4;
    long mlngCurPagesObjNo = 0;
    long mlngCurPageObjNo = 0;
    long m_openStream = 0;
    std::vector<long> m_streams;
    std::vector<long> m_pages;
    long m_fontTable[7] = {0, 0, 0, 0, 0, 0, 0};
    std::int32_t m_box[4] = {0, 0, 0, 0};
    long m_toUnicode = 0;
    std::set<std::uint16_t> m_codes;
};
