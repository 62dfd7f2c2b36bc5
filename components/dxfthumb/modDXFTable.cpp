/*
 * Consumes pairs until ENDSEC, where the shared pair reader returns false. Clearing at ENDTAB
 * keeps points from piling up across tables.
 */
#include "dxfthumb/modDXFTable.h"

#include "dxfthumb/modDXFObtain.h"

namespace modDXFTable {

long gfReadTablesSection(modDXFMain::DxfReadState& state)
{
    std::int32_t code = 0;
    std::string value;
    while (modDXFObtain::gfReadSectionPair(state, code, value)) {
        if (value == "ENDTAB")
            modDXFMain::gsClearGroupRecord(state.record);
        modDXFObtain::gsSetGroupValue(code, value, state.record);
    }
    return 0;
}

} // namespace modDXFTable
