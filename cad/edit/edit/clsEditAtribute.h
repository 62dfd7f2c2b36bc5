/*
 * Takes line, paint, font and dimension values from clsEditFigure, one figure at a time, each call
 * naming its figure by lngFigAd. Each of the four groups has a whole form and a _Single form that
 * carries the same values with a mode number in front. The mode is handed over through
 * gsSetParameter before the walk over the marked figures starts.
 */
#pragma once

// Applies the current attributes to the marked figures. Minimal stand-in so
// the edit owner builds: it keeps the mode and writes nothing.

#include <string>
#include <vector>

namespace cadapi {
// A forward declaration is enough here, because the class only stores the pointer and does not
// call through it.
class CadRoot;
}

namespace cadedit {

class clsEditAtribute
{
public:
    // The root is borrowed, not owned: gsClass_Terminate drops the pointer without deleting it.
    void setClsRoot(cadapi::CadRoot* root) { m_root = root; }
    void gsClass_Terminate() { m_root = nullptr; }
    void gsSetParameter(short intMode, std::vector<double>& X, std::vector<double>& Y) { m_mode = intMode; }
    // The reference arguments come back exactly as the caller passed them.
    void gsCalculation(short, long&, short&, std::string&, short&, double&, double&, double&, bool&) {}
    void gsSetLineAtribute(long lngFigAd, long lngLineColor, short intLineType, short intLineWidth) {}
    void gsSetLineAtribute_Single(short intMode, long lngFigAd, long lngLineColor, short intLineType,
                                  short intLineWidth) {}
    void gsSetPaintAtribute(long lngFigAd, long lngForeColor, long lngBackColor, short intStyle) {}
    void gsSetPaintAtribute_Single(short intMode, long lngFigAd, long lngForeColor, long lngBackColor,
                                   short intStyle) {}
    void gsSetFontAtribute(long lngFigAd, const std::string& strName, long lngColor, short intBold,
                           short intItalic, short intUnderLine, short intStrikethru, short intSize) {}
    void gsSetFontAtribute_Single(short intMode, long lngFigAd, const std::string& strName, long lngColor,
                                  short intBold, short intItalic, short intUnderLine, short intStrikethru,
                                  short intSize) {}
    void gsSetDimensionAtribute(long lngFigAd, double LType, double RType, double dPos, double dOut,
                                double dAway) {}
    void gsSetDimensionAtribute_Single(short intMode, long lngFigAd, double LType, double RType, double dPos,
                                       double dOut, double dAway) {}

private:
    cadapi::CadRoot* m_root = nullptr;
    short m_mode = 0;
};

} // namespace cadedit
