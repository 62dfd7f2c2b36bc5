/*
 * Hands the registry one set of parts for each of two sheet codes: a data module built from four
 * functions, and factories for the entry form and the report.
 */
#include "sheets/manhole/ManholeSheets.h"

#include "sheets/manhole/A310/frmA310.h"
#include "sheets/manhole/A310/modA310.h"
#include "sheets/manhole/A310/rptA310.h"
#include "sheets/manhole/A330/frmA330.h"
#include "sheets/manhole/A330/modA330.h"
#include "sheets/manhole/A330/rptA330.h"
#include "sheets/family/DataModule.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace manhole {

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a310;
    a310.data = std::make_shared<family::DataModule<modA310::gfCreateSheet, modA310::gfDeleteSheet,
                                                    modA310::gfAddPage, modA310::gfDeletePage>>();
    // The data module is built once per registration, while a form or report is built anew each
    // time its factory is called.
    a310.newForm = [] { return std::make_unique<frmA310>(); };
    a310.newReport = [] { return std::make_unique<rptA310>(); };
    registerSheet("A310", std::move(a310));

    SheetParts a330;
    a330.data = std::make_shared<family::DataModule<modA330::gfCreateSheet, modA330::gfDeleteSheet,
                                                    modA330::gfAddPage, modA330::gfDeletePage>>();
    a330.newForm = [] { return std::make_unique<frmA330>(); };
    a330.newReport = [] { return std::make_unique<rptA330>(); };
    registerSheet("A330", std::move(a330));
}

namespace {
// Initialising this constant runs the registration; the comma expression supplies its value, since
// registerSheets returns nothing.
const bool registered = (registerSheets(), true);
}

} // namespace manhole
