#include "dxfthumb/modDXFBlock.h"

#include "dxfthumb/modDXFObtain.h"

using namespace modDXFMain;

namespace modDXFBlock {

namespace {
// Files the pending record into the block begun last: first as the block's
// own header, then as its entities.
void storeRecord(DxfBlockTable& table, const DxfGroupRecord& record)
{
    // Entities before any BLOCK have no block to go into.
    if (table.blocks.empty())
        return;
    DxfBlockRecord& block = table.blocks.back();
    if (!block.headerTaken) {
        block.name = record.name;
        if (record.firstPoint >= 1 && record.pointCount >= record.firstPoint) {
            block.baseX = record.X(record.firstPoint);
            block.baseY = record.Y(record.firstPoint);
        }
        block.headerTaken = true;
    } else {
        block.entities.push_back(record);
    }
}
} // namespace

long gfReadBlocksSection(DxfReadState& state)
{
    state.blocks.blocks.clear();
    std::int32_t code = 0;
    std::string value;
    while (modDXFObtain::gfReadSectionPair(state, code, value)) {
        if (code == 0 && value == "BLOCK") {
            // The pending record (the previous block's ENDBLK) is dropped and
            // the BLOCK pair goes into it uncleared.
            state.blocks.blocks.emplace_back();
        } else if (code == 0 && value == "VERTEX") {
            if (state.record.firstPoint <= 1)
                ++state.record.firstPoint;
        } else if (code == 0) {
            storeRecord(state.blocks, state.record);
            gsClearGroupRecord(state.record);
        }
        modDXFObtain::gsSetGroupValue(code, value, state.record);
    }
    // So the last block ends with its ENDBLK record, which draws nothing.
    storeRecord(state.blocks, state.record);
    gsClearGroupRecord(state.record);
    return 0;
}

} // namespace modDXFBlock
