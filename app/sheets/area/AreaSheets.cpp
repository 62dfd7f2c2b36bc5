// The area sheets join the work-type registry when the program starts.

#include "sheets/area/AreaSheets.h"

#include "sheets/area/A200/frmA200.h"
#include "sheets/area/A200/modA200.h"
#include "sheets/area/A200/rptA200.h"
#include "sheets/area/A210/frmA210.h"
#include "sheets/area/A210/modA210.h"
#include "sheets/area/A210/rptA210.h"
#include "sheets/family/DataModule.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace area {

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a200;
    // The template takes create, delete, add page, delete page, which is not the order in which
    // modA210.h declares them. Its four functions share one signature, so a swapped pair would
    // still compile.
    a200.data = std::make_shared<family::DataModule<modA200::gfCreateSheet, modA200::gfDeleteSheet,
                                                    modA200::gfAddPage, modA200::gfDeletePage>>();
    // The registry gets factories, not objects: a form or report is built anew at each call, and
    // the caller owns it.
    a200.newForm = [] { return std::make_unique<frmA200>(); };
    a200.newReport = [] { return std::make_unique<rptA200>(); };
    registerSheet("A200", std::move(a200));

    SheetParts a210;
    a210.data = std::make_shared<family::DataModule<modA210::gfCreateSheet, modA210::gfDeleteSheet,
                                                    modA210::gfAddPage, modA210::gfDeletePage>>();
    a210.newForm = [] { return std::make_unique<frmA210>(); };
    a210.newReport = [] { return std::make_unique<rptA210>(); };
    registerSheet("A210", std::move(a210));
}

namespace {
// Initialising this constant is what makes the registration run at start-up; the comma expression
// supplies a value after the void call.
const bool registered = (registerSheets(), true);
} // namespace

} // namespace area
