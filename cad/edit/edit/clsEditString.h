#pragma once

// Text editing of one marked text figure. Minimal stand-in so the edit
// owner builds: it changes no text.

#include <string>
#include <vector>

namespace cadapi {
class CadRoot;
}

namespace cadedit {

class clsEditString
{
public:
    void setClsRoot(cadapi::CadRoot* root) { m_root = root; }
    void gsClass_Terminate() { m_root = nullptr; }
    void gsSetParameter(short intMode, std::vector<double>& X, std::vector<double>& Y) {}
    void gsCalculation(short, long&, short&, std::string&, short&, double&, double&, double&, bool&) {}
    void gsEditText(long lngFigAd, short intMark, const std::string& strText, short intFontSize, double X1,
                    double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4) {}
    // Refits the box width of a text whose size follows its box height.
    void gsNormalFontSizeRevision(long lngFigAd) {}

private:
    cadapi::CadRoot* m_root = nullptr;
};

} // namespace cadedit
