/*
 * Fills one SheetParts for each of the codes A160 and A220: a shared DataModule built from four
 * create, delete and page functions, and two lambdas that make a fresh form or report at each
 * call. A constant initialised during static start-up runs the registration.
 */
#include "sheets/concrete/ConcreteSheets.h"

#include "sheets/concrete/A160/frmA160.h"
#include "sheets/concrete/A160/modA160.h"
#include "sheets/concrete/A160/rptA160.h"
#include "sheets/concrete/A220/frmA220.h"
#include "sheets/concrete/A220/modA220.h"
#include "sheets/concrete/A220/rptA220.h"
#include "sheets/family/DataModule.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace concrete {

using family::DataModule;

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a160;
    a160.data = std::make_shared<DataModule<modA160::gfCreateSheet, modA160::gfDeleteSheet,
                                            modA160::gfAddPage, modA160::gfDeletePage>>();
    a160.newForm = [] { return std::make_unique<frmA160>(); };
    a160.newReport = [] { return std::make_unique<rptA160>(); };
    registerSheet("A160", std::move(a160));

    SheetParts a220;
    a220.data = std::make_shared<DataModule<modA220::gfCreateSheet, modA220::gfDeleteSheet,
                                            modA220::gfAddPage, modA220::gfDeletePage>>();
    a220.newForm = [] { return std::make_unique<frmA220>(); };
    a220.newReport = [] { return std::make_unique<rptA220>(); };
    registerSheet("A220", std::move(a220));
}

namespace {
// The comma operator drops the void result and yields true; the constant exists only so that its
// initialiser makes the call.
const bool registered = (registerSheets(), true);
}

} // namespace concrete
