#pragma once

// The engine objects the root creates for its slots: the output side's
// dispatcher and figure painter, the coordinate system, display control,
// mouse input and figure making, and stand-ins for the rest. Command groups
// whose objects are not built yet answer every word with -1; the current
// attributes come from the edit library, which the control's slot maker
// adds.

#include "api/CadSlots.h"
#include "api/EngineObject.h"
#include "api/Input.h"

#include <memory>
#include <string>
#include <vector>

namespace cadcontrol {

std::unique_ptr<cadapi::EngineObject> makeEngineObject(cadapi::CadSlot slot);

// A command group whose object is still to come.
class PendingCommandGroup : public cadapi::EngineObject, public cadapi::CommandOwner
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }
    long gfSendCommand(short, std::vector<std::string>&) override { return -1; }
    std::string gfGetCommandName(const std::string&) override { return {}; }

protected:
    cadapi::CadRoot* m_root = nullptr;
};

} // namespace cadcontrol
