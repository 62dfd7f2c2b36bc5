/*
 * Ties the sheet codes A110, A120, A130 and A140 to their entry form, report and record functions
 * in the registry of Mod_SelectObject. registerCode bundles the parts of one code,
 * registerRiverBridgeSheets calls it for the four codes, and a constant at namespace scope makes
 * that call at start-up. Forms and reports go in as factories, so registering builds none of them.
 */
#include "sheets/river_bridge_pile/RiverBridgeSheets.h"

#include "sheets/family/DataModule.h"
#include "sheets/river_bridge_pile/A110/frmA110.h"
#include "sheets/river_bridge_pile/A110/modA110.h"
#include "sheets/river_bridge_pile/A110/rptA110.h"
#include "sheets/river_bridge_pile/A120/frmA120.h"
#include "sheets/river_bridge_pile/A120/modA120.h"
#include "sheets/river_bridge_pile/A120/rptA120.h"
#include "sheets/river_bridge_pile/A130/frmA130.h"
#include "sheets/river_bridge_pile/A130/modA130.h"
#include "sheets/river_bridge_pile/A130/rptA130.h"
#include "sheets/river_bridge_pile/A140/frmA140.h"
#include "sheets/river_bridge_pile/A140/modA140.h"
#include "sheets/river_bridge_pile/A140/rptA140.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace river_bridge_pile {

namespace {

// The record functions are template arguments, so each code gets its own DataModule type and a
// function with another signature does not compile.
template <long (*Create)(long, long, long), long (*Delete)(long, long, long),
          long (*AddPage)(long, long, long), long (*DeletePage)(long, long, long), class Form,
          class Report>
void registerCode(const char* code)
{
    Mod_SelectObject::SheetParts parts;
    parts.data = std::make_shared<family::DataModule<Create, Delete, AddPage, DeletePage>>();
    parts.newForm = [] { return std::make_unique<Form>(); };
    parts.newReport = [] { return std::make_unique<Report>(); };
    Mod_SelectObject::registerSheet(code, std::move(parts));
}

} // namespace

void registerRiverBridgeSheets()
{
    registerCode<modA110::gfCreateSheet, modA110::gfDeleteSheet, modA110::gfAddPage,
                 modA110::gfDeletePage, frmA110, rptA110>("A110");
    registerCode<modA120::gfCreateSheet, modA120::gfDeleteSheet, modA120::gfAddPage,
                 modA120::gfDeletePage, frmA120, rptA120>("A120");
    registerCode<modA130::gfCreateSheet, modA130::gfDeleteSheet, modA130::gfAddPage,
                 modA130::gfDeletePage, frmA130, rptA130>("A130");
    registerCode<modA140::gfCreateSheet, modA140::gfDeleteSheet, modA140::gfAddPage,
                 modA140::gfDeletePage, frmA140, rptA140>("A140");
}

namespace {
// The comma expression drops the void call and yields true. Initialising this constant is what
// runs the registration, so it must stay although nothing reads it.
const bool registered = (registerRiverBridgeSheets(), true);
}

} // namespace river_bridge_pile
