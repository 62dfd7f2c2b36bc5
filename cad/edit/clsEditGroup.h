#pragma once

// The worker of "EditGroupPack" and "EditGroupUnPack". Drawings have no
// groups: both leave every figure, key and layer as it was, so drawings
// written before stay readable.

#include "api/EngineObject.h"

#include <string>

namespace cadedit {

class clsEditGroup : public cadapi::EngineObject
{
public:
    ~clsEditGroup() override { gsClass_Terminate(); }
    void gsClass_Terminate() override { m_root = nullptr; }
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsSetParameter(const std::string&) {}
    void gsEditKey(long, short, const std::string&) {}
    void gsPack() {}
    void gsUnPack() {}

private:
    cadapi::CadRoot* m_root = nullptr;
};

} // namespace cadedit
