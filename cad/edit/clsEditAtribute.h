#pragma once

// The worker of the attribute edits: at the start of a run it copies the
// edit owner's attributes; the owner then hands it every marked figure it
// reaches, and it renews that figure's line, paint, font or dimension
// attributes in the drawing's store, as a whole group or one value.

#include "api/EngineObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cadedit {

class clsEditAtribute : public cadapi::EngineObject
{
public:
    ~clsEditAtribute() override { gsClass_Terminate(); }
    void gsClass_Terminate() override { m_root = nullptr; }
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }

    // Keeps the mode and copies the owner's nineteen attributes; the points
    // are not used.
    void gsSetParameter(short intMode, const std::vector<double>& X = {}, const std::vector<double>& Y = {});
    void gsGetParameter() {}
    // The point step of the edit frame: nothing to do for this worker.
    void gsCalculation(short, long&, short&, std::string&, short&, double&, double&, double&, bool&) {}

    // The values after the address are the figure's present ones: the group
    // operations do not use them, the single ones keep all but the code's.
    void gsSetLineAtribute(long lngFigAd, long lngLineColor, short intLineType, short intLineWidth);
    void gsSetLineAtribute_Single(short intMode, long lngFigAd, long lngLineColor, short intLineType,
                                  short intLineWidth);
    void gsSetPaintAtribute(long lngFigAd, long lngForeColor, long lngBackColor, short intStyle);
    void gsSetPaintAtribute_Single(short intMode, long lngFigAd, long lngForeColor, long lngBackColor,
                                   short intStyle);
    // lngFontColor is the reported colour: the output takes it before the
    // text is fitted to its box again.
    void gsSetFontAtribute(long lngFigAd, const std::string& strFontName, long lngFontColor, short intBold,
                           short intItalic, short intUnderLine, short intStrikethru, short intSize);
    void gsSetFontAtribute_Single(short intMode, long lngFigAd, std::string strFontName, long lngFontColor,
                                  short intBold, short intItalic, short intUnderLine, short intStrikethru,
                                  short intSize);
    void gsSetDimensionAtribute(long lngFigAd, double dblSType, double dblEType, double dblPos, double dblOut,
                                double dblAway);
    void gsSetDimensionAtribute_Single(short intMode, long lngFigAd, double dblSType, double dblEType,
                                       double dblPos, double dblOut, double dblAway);

    short mode() const { return m_mode; }

private:
    void changed();

    cadapi::CadRoot* m_root = nullptr;
    short m_mode = 0;
    std::int32_t m_lineColor = 0;
    std::int16_t m_lineStyle = 0, m_lineWidth = 1;
    std::int32_t m_paintForeColor = 0, m_paintBackColor = 0;
    std::int16_t m_paintStyle = 0;
    std::string m_fontName;
    std::int32_t m_fontColor = 0;
    std::int16_t m_fontBold = 0, m_fontItalic = 0, m_fontUnderLine = 0, m_fontStrikethru = 0, m_fontSize = 0;
    std::int32_t m_dimColor = 0;
    std::int16_t m_dimSType = 0, m_dimEType = 0, m_dimPos = 0, m_dimOut = 0, m_dimAway = 0;
};

} // namespace cadedit
