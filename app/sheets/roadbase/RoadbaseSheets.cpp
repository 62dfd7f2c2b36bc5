/*
 * Puts the sheet codes A010, A020, A030, A040 and A390 into the registry of Mod_SelectObject. For
 * each code a SheetParts is filled with a shared data module, bound at compile time to that
 * sheet's create, delete, add-page and delete-page functions, and with factories that build a new
 * form or report on each call. The filled parts are then moved into registerSheet under their
 * code. A namespace-scope constant at the end makes this happen during static initialisation, and
 * the function can be called again later to fill the registry anew.
 */
#include "sheets/roadbase/RoadbaseSheets.h"

#include "sheets/roadbase/A010/frmA010.h"
#include "sheets/roadbase/A010/modA010.h"
#include "sheets/roadbase/A010/rptA010.h"
#include "sheets/roadbase/A020/frmA020.h"
#include "sheets/roadbase/A020/modA020.h"
#include "sheets/roadbase/A020/rptA020.h"
#include "sheets/roadbase/A030/frmA030.h"
#include "sheets/roadbase/A030/modA030.h"
#include "sheets/roadbase/A030/rptA030.h"
#include "sheets/roadbase/A040/frmA040.h"
#include "sheets/roadbase/A040/modA040.h"
#include "sheets/roadbase/A040/rptA040.h"
#include "sheets/roadbase/A390/frmA390.h"
#include "sheets/roadbase/A390/modA390.h"
#include "sheets/family/SheetDataModule.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace roadbase {

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a010;
    a010.data = std::make_shared<family::DataModule<modA010::gfCreateSheet, modA010::gfDeleteSheet,
                                            modA010::gfAddPage, modA010::gfDeletePage>>();
    a010.newForm = [] { return std::make_unique<frmA010>(); };
    a010.newReport = [] { return std::make_unique<rptA010>(); };
    registerSheet("A010", std::move(a010));

    SheetParts a020;
    a020.data = std::make_shared<family::DataModule<modA020::gfCreateSheet, modA020::gfDeleteSheet,
                                            modA020::gfAddPage, modA020::gfDeletePage>>();
    a020.newForm = [] { return std::make_unique<frmA020>(); };
    a020.newReport = [] { return std::make_unique<rptA020>(); };
    registerSheet("A020", std::move(a020));

    SheetParts a030;
    a030.data = std::make_shared<family::DataModule<modA030::gfCreateSheet, modA030::gfDeleteSheet,
                                            modA030::gfAddPage, modA030::gfDeletePage>>();
    a030.newForm = [] { return std::make_unique<frmA030>(); };
    a030.newReport = [] { return std::make_unique<rptA030>(); };
    registerSheet("A030", std::move(a030));

    SheetParts a040;
    a040.data = std::make_shared<family::DataModule<modA040::gfCreateSheet, modA040::gfDeleteSheet,
                                            modA040::gfAddPage, modA040::gfDeletePage>>();
    a040.newForm = [] { return std::make_unique<frmA040>(); };
    a040.newReport = [] { return std::make_unique<rptA040>(); };
    registerSheet("A040", std::move(a040));

    SheetParts a390;
    a390.data = std::make_shared<family::DataModule<modA390::gfCreateSheet, modA390::gfDeleteSheet,
                                            modA390::gfAddPage, modA390::gfDeletePage>>();
    a390.newForm = [] { return std::make_unique<frmA390>(); };
    // A390 sets selectReport where the other codes set newReport: it hands over a function of its
    // module, not a factory for one fixed report class.
    a390.selectReport = modA390::gfSelectReport;
    registerSheet("A390", std::move(a390));
}

namespace {
// The comma operator runs the registration and then yields true, so initialising this constant is
// what makes the call; its value carries no information.
const bool registered = (registerSheets(), true);
}

} // namespace roadbase
