#pragma once

// The editing object of the Edit group. Of its words only the key editing
// is built: "EditKey" gives the current attribute key to the selected
// figures, and the key search hands every figure's key to the link-key
// table. Every other word of the group answers -1 until editing is built.

#include "api/CadRoot.h"
#include "api/EngineObject.h"
#include "store/CallbackReceiver.h"

#include "edit/clsEditPaste.h"

#include <memory>
#include <string>
#include <vector>

namespace cadedit {

class clsEditFigure : public cadapi::EngineObject, public cadapi::CommandOwner, public cadstore::CallbackReceiver,
                      public cadapi::EditOwner
{
public:
    clsEditFigure() : m_editPaste(std::make_unique<cadedit::clsEditPaste>()) {}
    void setClsRoot(cadapi::CadRoot* root) override
    {
        m_root = root;
        m_editPaste->setClsRoot(root);
    }
    void gsClass_Terminate() override
    {
        m_editPaste->gsClass_Terminate();
        m_root = nullptr;
    }

    // The undo and paste buffers.
    cadedit::clsEditPaste* clsEditPaste() { return m_editPaste.get(); }
    void gsPushUndo()
    {
        if (m_root)
            m_root->setSaveCheck(true);
        m_editPaste->gsPushUndo();
    }
    void gsUndo() { m_editPaste->gsUndo(); }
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
    std::unique_ptr<cadedit::clsEditPaste> m_editPaste;
    Mode m_mode = Mode::None;
    long m_lastFigure = 0;
};

} // namespace cadedit
