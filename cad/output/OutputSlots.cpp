/*
 * Creates the output dispatcher or the stored-figure drawer for its slot and passes ownership to
 * the caller through a unique_ptr.
 */
#include "output/OutputSlots.h"

#include "output/clsOutput.h"
#include "output/clsOutputFigure.h"

namespace cadoutput {

std::unique_ptr<cadapi::EngineObject> makeOutputObject(cadapi::CadSlot slot)
{
    switch (slot) {
    case cadapi::SlotOutput: return std::make_unique<clsOutput>();
    case cadapi::SlotOutputFigure: return std::make_unique<clsOutputFigure>();
    default: return nullptr;
    }
}

} // namespace cadoutput
