#pragma once

// Grouping of marked figures. Minimal stand-in so the edit owner builds:
// both members change nothing.

namespace cadapi {
class CadRoot;
}

namespace cadedit {

class clsEditGroup
{
public:
    void setClsRoot(cadapi::CadRoot* root) { m_root = root; }
    void gsClass_Terminate() { m_root = nullptr; }
    void gsPack() {}
    void gsUnPack() {}

private:
    cadapi::CadRoot* m_root = nullptr;
};

} // namespace cadedit
