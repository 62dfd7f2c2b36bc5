/*
 * Enters five sheet codes in the registry, giving each its record operations, a way to make its
 * form and a way to make its report. A constant at the end of the file calls registerSheets while
 * the program's static objects are being initialised, so no start-up code has to name this folder.
 * The record operations are one shared object per code, while forms and reports are made anew on
 * each call.
 */
#include "sheets/landlevel/LandlevelSheets.h"

#include "sheets/family/DataModule.h"
#include "sheets/landlevel/A090/frmA090.h"
#include "sheets/landlevel/A090/modA090.h"
#include "sheets/landlevel/A090/rptA090.h"
#include "sheets/landlevel/A350/frmA350.h"
#include "sheets/landlevel/A350/modA350.h"
#include "sheets/landlevel/A350/rptA350.h"
#include "sheets/landlevel/A360/frmA360.h"
#include "sheets/landlevel/A360/modA360.h"
#include "sheets/landlevel/A360/rptA360.h"
#include "sheets/landlevel/A370/frmA370.h"
#include "sheets/landlevel/A370/modA370.h"
#include "sheets/landlevel/A370/rptA370.h"
#include "sheets/landlevel/A380/frmA380.h"
#include "sheets/landlevel/A380/modA380.h"
#include "sheets/landlevel/A380/rptA380.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace landlevel {

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a090;
    // The four functions are template arguments, so a function with the wrong signature is refused
    // when compiling.
    a090.data =
        std::make_shared<family::DataModule<modA090::gfCreateSheet, modA090::gfDeleteSheet,
                                                    modA090::gfAddPage, modA090::gfDeletePage>>();
    a090.newForm = [] { return std::make_unique<frmA090>(); };
    a090.newReport = [] { return std::make_unique<rptA090>(); };
    registerSheet("A090", std::move(a090));

    SheetParts a350;
    a350.data =
        std::make_shared<family::DataModule<modA350::gfCreateSheet, modA350::gfDeleteSheet,
                                                    modA350::gfAddPage, modA350::gfDeletePage>>();
    a350.newForm = [] { return std::make_unique<frmA350>(); };
    a350.newReport = [] { return std::make_unique<rptA350>(); };
    registerSheet("A350", std::move(a350));

    SheetParts a360;
    // From here on the sheets use SketchDataModule, because their create functions also take the
    // number of the master sketch to copy.
    a360.data = std::make_shared<family::SketchDataModule<
        modA360::gfCreateSheet, modA360::gfDeleteSheet, modA360::gfAddPage, modA360::gfDeletePage>>();
    a360.newForm = [] { return std::make_unique<frmA360>(); };
    a360.newReport = [] { return std::make_unique<rptA360>(); };
    registerSheet("A360", std::move(a360));

    SheetParts a370;
    a370.data = std::make_shared<family::SketchDataModule<
        modA370::gfCreateSheet, modA370::gfDeleteSheet, modA370::gfAddPage, modA370::gfDeletePage>>();
    a370.newForm = [] { return std::make_unique<frmA370>(); };
    a370.newReport = [] { return std::make_unique<rptA370>(); };
    registerSheet("A370", std::move(a370));

    SheetParts a380;
    a380.data = std::make_shared<family::SketchDataModule<
        modA380::gfCreateSheet, modA380::gfDeleteSheet, modA380::gfAddPage, modA380::gfDeletePage>>();
    a380.newForm = [] { return std::make_unique<frmA380>(); };
    a380.newReport = [] { return std::make_unique<rptA380>(); };
    registerSheet("A380", std::move(a380));
}

namespace {
// The comma expression runs the registration and then yields the value for the constant. If this
// file is linked from a static library, something must refer to it, or the linker may leave it out
// and the sheets stay unregistered. An exception thrown here would end the program before main
// could catch it.
const bool registered = (registerSheets(), true);
}

} // namespace landlevel
