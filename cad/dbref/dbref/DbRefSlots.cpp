/*
 * Answers a null pointer whatever slot is asked for.
 */
#include "dbref/DbRefSlots.h"

namespace caddbref {

std::unique_ptr<cadapi::EngineObject> makeDbRefObject(cadapi::CadSlot)
{
    return nullptr;
}

} // namespace caddbref
