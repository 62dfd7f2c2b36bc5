/*
 * Settles which engine object fills each of the root's slots: the output side is asked first, and
 * the switch decides the slots it leaves open. The root calls this only when its slot maker gave
 * nothing, so a null answer here leaves the slot empty.
 */
#include "control/EngineSlots.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/Display.h"
#include "api/HostObjects.h"
#include "control/clsStatus.h"
#include "engine/clsConvert.h"
#include "engine/clsDisplay.h"
#include "engine/clsInput.h"
#include "engine/clsKeyComand.h"
#include "engine/clsMakeFigure.h"
#include "output/OutputSlots.h"

namespace cadcontrol {

std::unique_ptr<cadapi::EngineObject> makeEngineObject(cadapi::CadSlot slot)
{
    if (auto output = cadoutput::makeOutputObject(slot))
        return output;
    switch (slot) {
    case cadapi::SlotDisplay: return std::make_unique<cadengine::clsDisplay>();
    case cadapi::SlotInput: return std::make_unique<cadengine::clsInput>();
    case cadapi::SlotMakeFigure: return std::make_unique<cadengine::clsMakeFigure>();
    case cadapi::SlotKeyComand: return std::make_unique<cadengine::clsKeyComand>();
    case cadapi::SlotConvert: return std::make_unique<cadengine::clsConvert>();
    case cadapi::SlotAtribute: return nullptr;
    case cadapi::SlotStatus: return std::make_unique<clsStatus>();
    // The root owns the figure store apart from its slots, as m_db.
    case cadapi::SlotDataBase: return nullptr;
    default: return std::make_unique<PendingCommandGroup>();
    }
}

} // namespace cadcontrol
