/*
 * Ties the sheet codes A170 and A180 to their data functions, form and report, and hands each
 * bundle to the sheet registry while the program's static objects are being initialised, so no
 * explicit call is needed here.
 */
#include "sheets/paving/PavingSheets.h"

#include "sheets/family/DataModule.h"
#include "sheets/paving/A170/frmA170.h"
#include "sheets/paving/A170/modA170.h"
#include "sheets/paving/A170/rptA170.h"
#include "sheets/paving/A180/frmA180.h"
#include "sheets/paving/A180/modA180.h"
#include "sheets/paving/A180/rptA180.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace paving {

using family::DataModule;

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a170;
    a170.data = std::make_shared<DataModule<modA170::gfCreateSheet, modA170::gfDeleteSheet,
                                            modA170::gfAddPage, modA170::gfDeletePage>>();
    // Forms and reports are given as factories: nothing is built at registration, and each call
    // yields a new object owned by the caller.
    a170.newForm = [] { return std::make_unique<frmA170>(); };
    a170.newReport = [] { return std::make_unique<rptA170>(); };
    registerSheet("A170", std::move(a170));

    SheetParts a180;
    a180.data = std::make_shared<DataModule<modA180::gfCreateSheet, modA180::gfDeleteSheet,
                                            modA180::gfAddPage, modA180::gfDeletePage>>();
    a180.newForm = [] { return std::make_unique<frmA180>(); };
    a180.newReport = [] { return std::make_unique<rptA180>(); };
    registerSheet("A180", std::move(a180));
}

namespace {
// The comma expression runs the void function and yields true, so initialising this constant does
// the registering. registerSheet must therefore work before main starts.
const bool registered = (registerSheets(), true);
}

} // namespace paving
