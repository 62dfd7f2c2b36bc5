/*
 * Ties the sheet codes A050, A060 and A340 to their record operations, entry form and report in
 * the registry of Mod_SelectObject. The data module is one shared object made at registration,
 * while forms and reports are given as factories, so a new one is built per call.
 */
#include "sheets/roadworks/RoadworksSheets.h"

#include "sheets/family/DataModule.h"
#include "sheets/roadworks/A050/frmA050.h"
#include "sheets/roadworks/A050/modA050.h"
#include "sheets/roadworks/A050/rptA050.h"
#include "sheets/roadworks/A060/frmA060.h"
#include "sheets/roadworks/A060/modA060.h"
#include "sheets/roadworks/A060/rptA060.h"
#include "sheets/roadworks/A340/frmA340.h"
#include "sheets/roadworks/A340/modA340.h"
#include "sheets/roadworks/A340/rptA340.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace roadworks {

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a050;
    // The template arguments go by position: create sheet, delete sheet, add page, delete page.
    a050.data = std::make_shared<family::DataModule<modA050::gfCreateSheet, modA050::gfDeleteSheet,
                                                    modA050::gfAddPage, modA050::gfDeletePage>>();
    a050.newForm = [] { return std::make_unique<frmA050>(); };
    a050.newReport = [] { return std::make_unique<rptA050>(); };
    registerSheet("A050", std::move(a050));

    SheetParts a060;
    a060.data = std::make_shared<family::DataModule<modA060::gfCreateSheet, modA060::gfDeleteSheet,
                                                    modA060::gfAddPage, modA060::gfDeletePage>>();
    a060.newForm = [] { return std::make_unique<frmA060>(); };
    a060.newReport = [] { return std::make_unique<rptA060>(); };
    registerSheet("A060", std::move(a060));

    SheetParts a340;
    a340.data = std::make_shared<family::DataModule<modA340::gfCreateSheet, modA340::gfDeleteSheet,
                                                    modA340::gfAddPage, modA340::gfDeletePage>>();
    a340.newForm = [] { return std::make_unique<frmA340>(); };
    a340.newReport = [] { return std::make_unique<rptA340>(); };
    registerSheet("A340", std::move(a340));
}

namespace {
// The comma operator drops the void result and yields true, so initialising this constant runs the
// registration. C++ fixes no order between the statics of different source files, so the registry
// must be usable whenever this runs.
const bool registered = (registerSheets(), true);
}

} // namespace roadworks
