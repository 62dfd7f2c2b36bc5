#pragma once

// The content writer: turns drawing and text calls into the operators of the
// open page's content stream, one CR-ended line each. It remembers the
// graphics state last written so repeated settings emit nothing.
// Failures are raised as vb::Error (52 no file, 6 overflow, 9 missing point,
// 5 nothing to draw into between pages).

#include <cstdint>
#include <string>
#include <vector>

class clsPDFRoot;

class clsPdfEmit
{
public:
    explicit clsPdfEmit(clsPDFRoot& root);

    clsPDFRoot* clsRoot;

    void gsInitialize();
    void gsSetLineWidth(float sngLineWidth);
    void gsSetLineStyle(std::int16_t intLineStyle);
    void gsSetLineColor(std::int32_t lngColor);
    void gsSetPaintColor(std::int32_t lngColor);
    void gsSetForeColor(std::int32_t lngColor);
    void gsSetBackColor(std::int32_t lngColor);
    void gsSetPaintStyle(std::int16_t intStyle);
    void gsSetLine(std::int32_t lngX1, std::int32_t lngY1, std::int32_t lngX2, std::int32_t lngY2);
    void gsSetRect(std::int32_t lngX1, std::int32_t lngY1, std::int32_t lngX2, std::int32_t lngY2);
    // Points are read at indexes 1 to lngCount.
    void gsSetPolyLine(std::int32_t lngCount, const std::vector<std::int32_t>& lngX,
                       const std::vector<std::int32_t>& lngY);
    void gsSetPolygon(std::int32_t lngCount, const std::vector<std::int32_t>& lngX,
                      const std::vector<std::int32_t>& lngY);
    void gsSetFontSize(std::int16_t intFontSize);
    void gsSetFontName(const std::string& strFontName);
    void gsSetFontColor(std::int32_t lngColor);
    void gsSetText(std::int32_t lngX, std::int32_t lngY, std::int32_t lngWidth, std::int32_t lngHeight,
                   std::int16_t intArrange, std::int16_t intFontType, std::int16_t intRotate,
                   const std::string& strText);

    // The colour a system colour value (0x80000000 + index) stands for.
    static std::int32_t systemColor(std::uint32_t value);

private:
    void msPutLine(const std::string& line);
    std::string mfGetColorString(std::int32_t color) const;
    int mfGetFontNumber() const;
    bool mfIsPlainText(const std::string& text) const;
    void path(std::int32_t count, const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y,
              const char* close);

    std::int32_t m_strokeColor;
    std::int32_t m_lineStyle;
    float m_lineWidth;
    std::int32_t m_fillColor;
    std::int16_t m_fontSize;
    std::string m_fontName;
};
