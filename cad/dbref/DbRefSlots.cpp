/*
 * Makes a new clsDBRefrence on each request for SlotDBRefrence; the caller owns it.
 */
#include "dbref/DbRefSlots.h"

#include "dbref/clsDBRefrence.h"

namespace caddbref {

std::unique_ptr<cadapi::EngineObject> makeDbRefObject(cadapi::CadSlot slot)
{
    if (slot == cadapi::SlotDBRefrence)
        return std::make_unique<clsDBRefrence>();
    return nullptr;
}

} // namespace caddbref
