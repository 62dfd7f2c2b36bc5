#pragma once

// The Select group. Minimal stand-in so the edit owner builds: the members
// the Edit group calls after an edit change nothing.

#include "api/EngineObject.h"

namespace cadedit {

class clsSelectFigure : public cadapi::EngineObject, public cadapi::CommandOwner
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }
    long gfSendCommand(short, std::vector<std::string>&) override { return -1; }
    std::string gfGetCommandName(const std::string&) override { return {}; }
    void gsSelectReset() {}
    void gsSelectModeSetting() {}
    void gsSelectCancel() {}

private:
    cadapi::CadRoot* m_root = nullptr;
};

} // namespace cadedit
