#pragma once

// The PDF writer's public class: writes one PDF 1.3 file at a time, page by
// page, from drawing calls, and any number of files one after another.
// Call order: gfPDFOpen; per page gfCurrentStartPage, drawing calls,
// gfCurrentEndPage; then gfPDFClose (or gfPDFErrorClose / gfPDFCancel to
// abandon the file). Drawing members raise vb::Error on failure.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class clsPDFRoot;

class clsPDF
{
public:
    // Kept for callers that identify the class by its registered identity.
    static constexpr const char* ClassId = "{8F376561-AF59-42DD-836C-680EA51A9939}";
    static constexpr const char* InterfaceId = "{0D3FAE91-BF2B-4128-84C0-955592573F3C}";

    clsPDF();
    // A file still open is abandoned: the partial file goes, a replaced file
    // comes back.
    ~clsPDF();
    clsPDF(const clsPDF&) = delete;
    clsPDF& operator=(const clsPDF&) = delete;

    long gfPDFOpen(std::string& strFileName, bool blnFlag);
    long gfPDFClose();
    long gfPDFErrorClose();
    long gfPDFCancel();
    long gfCurrentStartPage(std::int32_t lngX1, std::int32_t lngY1, std::int32_t lngX2, std::int32_t lngY2);
    long gfCurrentEndPage();
    void gsSetLineWidth(std::int32_t lngLineWidth);
    void gsSingleSetLineWidth(float lngLineWidth);
    void gsSetLineStyle(std::int32_t LineStyle);
    void gsSetLineType(std::int32_t lngLineType);
    void gsSetLineColor(std::int32_t lngLineColor);
    void gsSetPaintStyle(std::int32_t intStyle);
    void gsSetPaintColor(std::int32_t lngColor);
    void gsSetForeColor(std::int32_t lngColor);
    void gsSetBackColor(std::int32_t lngColor);
    void gsSetLine(std::int32_t lngX1, std::int32_t lngY1, std::int32_t lngX2, std::int32_t lngY2);
    void gsSetRect(std::int32_t lngX1, std::int32_t lngY1, std::int32_t lngX2, std::int32_t lngY2);
    // Points at indexes 1 to lngCount.
    void gsSetPolyLine(std::int32_t lngCount, std::vector<std::int32_t>& lngX, std::vector<std::int32_t>& lngY);
    void gsSetFillRect(std::int32_t lngX1, std::int32_t lngY1, std::int32_t lngX2, std::int32_t lngY2);
    void gsSetPolygon(std::int32_t lngCount, std::vector<std::int32_t>& lngX, std::vector<std::int32_t>& lngY);
    void gsSetFontColor(std::int32_t lngColor);
    void gsSetFontSize(std::int32_t lngFontSize);
    void gsSetFontName(const std::string& strFontName);
    void gsSetText(std::int32_t lngX, std::int32_t lngY, std::int32_t lngW, std::int32_t lngH, std::int16_t intArrange,
                   std::int16_t intFontType, std::int16_t intRotate, const std::string& strText);

    clsPDFRoot& root() { return *m_root; }

private:
    std::unique_ptr<clsPDFRoot> m_root;
};
