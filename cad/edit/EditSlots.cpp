/*
 * Turns a slot number into a newly built engine object that the caller owns; every call builds
 * another one and nothing is kept here.
 */
#include "edit/EditSlots.h"

#include "edit/clsAtribute.h"
#include "edit/clsEditFigure.h"
#include "edit/clsSelectFigure.h"

namespace cadedit {

std::unique_ptr<cadapi::EngineObject> makeEditObject(cadapi::CadSlot slot)
{
    switch (slot) {
    case cadapi::SlotEditFigure: return std::make_unique<clsEditFigure>();
    case cadapi::SlotSelectFigure: return std::make_unique<clsSelectFigure>();
    case cadapi::SlotAtribute: return std::make_unique<clsAtribute>();
    default: return nullptr;
    }
}

} // namespace cadedit
