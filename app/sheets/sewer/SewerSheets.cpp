/*
 * Enters the sheet codes A250, A300 and A320 in the registry of Mod_SelectObject. Each code gets
 * one shared data module for its record operations and two factories that make a new form or
 * report at every call. The constant at the end runs the registration during static
 * initialisation, before main.
 */
#include "sheets/sewer/SewerSheets.h"

#include "sheets/sewer/A250/frmA250.h"
#include "sheets/sewer/A250/modA250.h"
#include "sheets/sewer/A250/rptA250.h"
#include "sheets/sewer/A300/frmA300.h"
#include "sheets/sewer/A300/modA300.h"
#include "sheets/sewer/A300/rptA300.h"
#include "sheets/sewer/A320/frmA320.h"
#include "sheets/sewer/A320/modA320.h"
#include "sheets/sewer/A320/rptA320.h"
#include "sheets/family/DataModule.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace sewer {

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a250;
    a250.data = std::make_shared<family::DataModule<modA250::gfCreateSheet, modA250::gfDeleteSheet,
                                            modA250::gfAddPage, modA250::gfDeletePage>>();
    a250.newForm = [] { return std::make_unique<frmA250>(); };
    a250.newReport = [] { return std::make_unique<rptA250>(); };
    registerSheet("A250", std::move(a250));

    // Branch 1 of A300 is served by A250's objects through the registry.
    SheetParts a300;
    // The operations go in as create, delete, add page, delete page. All four take three longs and
    // return a long, so the compiler would not notice two of them swapped.
    a300.data = std::make_shared<family::DataModule<modA300::gfCreateSheet, modA300::gfDeleteSheet,
                                            modA300::gfAddPage, modA300::gfDeletePage>>();
    a300.newForm = [] { return std::make_unique<frmA300>(); };
    a300.newReport = [] { return std::make_unique<rptA300>(); };
    registerSheet("A300", std::move(a300));

    SheetParts a320;
    a320.data = std::make_shared<family::DataModule<modA320::gfCreateSheet, modA320::gfDeleteSheet,
                                            modA320::gfAddPage, modA320::gfDeletePage>>();
    a320.newForm = [] { return std::make_unique<frmA320>(); };
    a320.newReport = [] { return std::make_unique<rptA320>(); };
    registerSheet("A320", std::move(a320));
}

namespace {
// registerSheets returns nothing, so the comma expression supplies the value that the constant
// needs.
const bool registered = (registerSheets(), true);
}

} // namespace sewer
