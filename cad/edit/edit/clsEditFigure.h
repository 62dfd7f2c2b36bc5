#pragma once

// The editing object of the Edit group. Of its words only the key editing
// is built: "EditKey" gives the current attribute key to the selected
// figures, and the key search hands every figure's key to the link-key
// table. Every other word of the group answers -1 until editing is built.

#include "api/EngineObject.h"
#include "store/CallbackReceiver.h"

#include <string>
#include <vector>

namespace cadedit {

class clsEditFigure : public cadapi::EngineObject, public cadapi::CommandOwner, public cadstore::CallbackReceiver,
                      public cadapi::EditOwner
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }
    long gfSendCommand(short intCount, std::vector<std::string>& astrKey) override;
    std::string gfGetCommandName(const std::string& astrKey) override;

    // Every figure's key goes to the link-key table's check, before this
    // returns.
    void gsSearchFigureKey() override;

    void CB_VectorAtribute(bool&, long, long, long, long lngFigAd, short intMark, long, short, short, long, long,
                           short) override;
    void CB_FontAtribute(bool&, long, long, long, long lngFigAd, short intMark, const std::string&, long, short,
                         short, short, short, short) override;
    void CB_PictureFile(bool&, long, long, long, long lngFigAd, short intMark, const std::string&, double, double,
                        double, double, double, double, double, double) override;

private:
    enum class Mode { None, KeySearch, KeyEdit };
    void figure(long figAdd, short mark);
    long gsEditKey();

    cadapi::CadRoot* m_root = nullptr;
    Mode m_mode = Mode::None;
    long m_lastFigure = 0;
};

} // namespace cadedit
