#pragma once

// The sixteen engine slots of the root, in creation order.

namespace cadapi {

enum CadSlot : short {
    SlotDataBase = 1, SlotFile = 2, SlotDisplay = 3, SlotInput = 4, SlotOutput = 5, SlotConvert = 6,
    SlotOutputFigure = 7, SlotMakeFigure = 8, SlotSelectFigure = 9, SlotEditFigure = 10,
    SlotAtribute = 11, SlotParts = 12, SlotTool = 13, SlotStatus = 14, SlotKeyComand = 15,
    SlotDBRefrence = 16
};

} // namespace cadapi
