/*
 * Registers the two pile sheets under the names "A230" and "A240", each with its data module and
 * with factories for its form and report. The factories build a new object at each call, while the
 * data module is created once and shared.
 */
#include "sheets/river_bridge_pile/PileSheets.h"

#include "sheets/family/DataModule.h"
#include "sheets/river_bridge_pile/A230/frmA230.h"
#include "sheets/river_bridge_pile/A230/modA230.h"
#include "sheets/river_bridge_pile/A230/rptA230.h"
#include "sheets/river_bridge_pile/A240/frmA240.h"
#include "sheets/river_bridge_pile/A240/modA240.h"
#include "sheets/river_bridge_pile/A240/rptA240.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace river_bridge_pile {

void registerPileSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a230;
    a230.data = std::make_shared<family::SketchDataModule<
        modA230::gfCreateSheet, modA230::gfDeleteSheet, modA230::gfAddPage, modA230::gfDeletePage>>();
    a230.newForm = [] { return std::make_unique<frmA230>(); };
    a230.newReport = [] { return std::make_unique<rptA230>(); };
    registerSheet("A230", std::move(a230));

    SheetParts a240;
    a240.data = std::make_shared<family::SketchDataModule<
        modA240::gfCreateSheet, modA240::gfDeleteSheet, modA240::gfAddPage, modA240::gfDeletePage>>();
    a240.newForm = [] { return std::make_unique<frmA240>(); };
    a240.newReport = [] { return std::make_unique<rptA240>(); };
    registerSheet("A240", std::move(a240));
}

namespace {
// The comma expression exists for its side effect: registration runs during static initialisation,
// so registerSheet must already be usable then, whatever the order of the other static objects.
const bool registered = (registerPileSheets(), true);
}

} // namespace river_bridge_pile
