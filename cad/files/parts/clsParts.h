#pragma once

// The Part command group (slot 12, input mode 5): opens the parts save
// window and the parts browser on the parts folder, loads the part chosen in
// the browser into the engine's paste buffer at the drawing's scale, and
// places it by the two points of the user's input; callers place a parts
// file into a box of the drawing, or only draw it there.

#include "api/EngineObject.h"

#include <string>
#include <vector>

namespace cadapi {
class CadRoot;
}

namespace cadfiles {

class clsParts : public cadapi::EngineObject, public cadapi::CommandOwner
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }

    // The part last loaded by "PartsLoadRun" and its scale denominator.
    const std::string& PartsPath() const { return m_partsPath; }
    long PartsScale() const { return m_partsScale; }

    // Only the first word counts: 0 for a word of the group, -1 otherwise.
    long gfSendCommand(short intCount, std::vector<std::string>& astrKey) override;
    std::string gfGetCommandName(const std::string& astrKey) override;
    void gsSetCursor(short intMode) override;
    // The two points of the finished input place the paste buffer.
    void gsUserInputAppointment(short intMode) override;
    // Reads a parts file into a buffer of its own and places it into the box
    // from (Xlb, Ylb) to (Xrt, Yrt), turned by the angle; display only draws
    // it on the current output and leaves the drawing alone. The engine's
    // paste buffer is not touched. 0, or the status of a part that could not
    // be read or placed.
    long gsPartsLoadWithBox(bool blnDispOnly, const std::string& file, double dblXlb, double dblYlb,
                            double dblXrt, double dblYrt, double dblAngle);

    void PartsClassCls();
    void PartsLoadShow();
    void PartsSave();
    void PartsLoadRun();

private:
    cadapi::CadRoot& root();
    std::string partsFolder();

    cadapi::CadRoot* m_root = nullptr;
    std::string m_partsPath;
    long m_partsScale = 1;
};

} // namespace cadfiles
