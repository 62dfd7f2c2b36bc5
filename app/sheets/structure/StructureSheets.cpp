/*
 * Ties the key A150 to its data functions, entry form and report choice in the work-type registry,
 * at program start and on each later call.
 */
#include "sheets/structure/StructureSheets.h"

#include "sheets/family/DataModule.h"
#include "sheets/structure/A150/frmA150.h"
#include "sheets/structure/A150/modA150.h"
#include "sheets/structure/A150/modA150Report.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace structure {

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a150;
    a150.data = std::make_shared<family::SketchDataModule<
        modA150::gfCreateSheet, modA150::gfDeleteSheet, modA150::gfAddPage, modA150::gfDeletePage>>();
    a150.newForm = [] { return std::make_unique<frmA150>(); };
    a150.selectReport = modA150Report::gfSelectReport;
    registerSheet("A150", std::move(a150));
}

namespace {
// The comma expression gives the void call a value, so initialising this constant runs it.
const bool registered = (registerSheets(), true);
}

} // namespace structure
