#pragma once

// Text figures: the string of one marked text is typed anew in a one-line
// box laid over it, and a text whose size follows its box height gets its
// box as wide as the string really is at that size.

#include "api/EngineObject.h"

#include <string>
#include <vector>

namespace cadedit {

class clsEditString : public cadapi::EngineObject
{
public:
    ~clsEditString() override { gsClass_Terminate(); }
    void gsClass_Terminate() override { m_root = nullptr; }
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsSetParameter(short, const std::vector<double>& = {}, const std::vector<double>& = {}) {}
    // The point step of the edit frame: nothing to do for this worker.
    void gsCalculation(short, long&, short&, std::string&, short&, double&, double&, double&, bool&) {}
    // The text figure at lngFigAd, as the store reports it; a text outside
    // the displayed area, a cancelled or an empty input keep the string.
    void gsEditText(long lngFigAd, short intMark, const std::string& strText, short intFontSize, double X1,
                    double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4);
    // Fits the box width of a text of size mode -4 to its string, about the
    // box's centre line and along its direction; other figures stay.
    void gsNormalFontSizeRevision(long lngFigAd);

private:
    cadapi::CadRoot* m_root = nullptr;
};

} // namespace cadedit
