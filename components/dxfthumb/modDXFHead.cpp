/*
 * Consumes the header section pair by pair through the shared record, which is emptied at each
 * group 9 and not after the last pair.
 */
#include "dxfthumb/modDXFHead.h"

#include "dxfthumb/modDXFObtain.h"

namespace modDXFHead {

long gfReadHeaderSection(modDXFMain::DxfReadState& state)
{
    std::int32_t code = 0;
    std::string value;
    while (modDXFObtain::gfReadSectionPair(state, code, value)) {
        if (code == 9)
            modDXFMain::gsClearGroupRecord(state.record);
        modDXFObtain::gsSetGroupValue(code, value, state.record);
    }
    return 0;
}

} // namespace modDXFHead
