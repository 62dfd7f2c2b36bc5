/*
 * Builds the engine object for a slot: SlotEditFigure gives a clsEditFigure, other slots nullptr.
 */
#include "edit/EditSlots.h"

#include "edit/clsEditFigure.h"

namespace cadedit {

std::unique_ptr<cadapi::EngineObject> makeEditObject(cadapi::CadSlot slot)
{
    switch (slot) {
    case cadapi::SlotEditFigure: return std::make_unique<clsEditFigure>();
    default: return nullptr;
    }
}

} // namespace cadedit
