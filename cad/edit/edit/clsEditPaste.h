#pragma once

// The undo buffer and the paste buffer of the Edit group, each a figure
// store of its own. Minimal stand-in so the edit owner builds: the buffers
// exist and stay empty; every operation changes nothing.

#include "store/clsDataBase.h"

#include <memory>
#include <vector>

namespace cadapi {
class CadRoot;
}

namespace cadedit {

class clsEditPaste
{
public:
    clsEditPaste();
    ~clsEditPaste();
    void setClsRoot(cadapi::CadRoot* root) { m_root = root; }
    void gsClass_Terminate() { m_root = nullptr; }

    cadstore::clsDataBase* clsUndoBuffer() { return m_undo.get(); }
    cadstore::clsDataBase* clsPasteBuffer() { return m_paste.get(); }

    void gsPushUndo() {}
    void gsUndo() {}
    void gsDelete() {}
    void gsCopy() {}
    void gsCut() {}
    void gsAllCopyToClipBord() {}
    void gsInitializePasteBuffer() {}
    void gsPaste(std::vector<double>& X, std::vector<double>& Y, double dblAngle) {}
    void gsPaste2() {}
    void gsRequestSetRB() {}

private:
    cadapi::CadRoot* m_root = nullptr;
    std::unique_ptr<cadstore::clsDataBase> m_undo;
    std::unique_ptr<cadstore::clsDataBase> m_paste;
};

} // namespace cadedit
