#pragma once

// Gives marked figures a figure key. Minimal stand-in so the edit owner
// builds: the key is written into the figure as it stands.

#include <string>

namespace cadapi {
class CadRoot;
}

namespace cadedit {

class clsEditKey
{
public:
    void setClsRoot(cadapi::CadRoot* root) { m_root = root; }
    void gsClass_Terminate() { m_root = nullptr; }
    void gsEditKey(long lngFigAd, short intMark, const std::string& strKey);

private:
    cadapi::CadRoot* m_root = nullptr;
};

} // namespace cadedit
