/*
 * Enters five sheet codes in the work-type registry, each with its record operations, a form
 * factory and a report factory. The factories build a new object per call, whereas the four
 * channel codes share one stateless set of record operations. Registration runs during static
 * initialisation and can be repeated by calling registerSheets.
 */
#include "sheets/channel/ChannelSheets.h"

#include "sheets/channel/A100/frmA100.h"
#include "sheets/channel/A100/modA100.h"
#include "sheets/channel/A100/rptA100.h"
#include "sheets/channel/ASuiro/frmASuiro.h"
#include "sheets/channel/ASuiro/modASuiro.h"
#include "sheets/channel/ASuiro/rptASuiro.h"
#include "sheets/family/DataModule.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace channel {

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a100;
    a100.data = std::make_shared<family::DataModule<modA100::gfCreateSheet, modA100::gfDeleteSheet,
                                                    modA100::gfAddPage, modA100::gfDeletePage>>();
    a100.newForm = [] { return std::make_unique<frmA100>(); };
    a100.newReport = [] { return std::make_unique<rptA100>(); };
    registerSheet("A100", std::move(a100));

    // One channel sheet for four codes; its kind is the branch number.
    const auto suiro = std::make_shared<
        family::DataModule<modASuiro::gfCreateSheet, modASuiro::gfDeleteSheet,
                           modASuiro::gfAddPage, modASuiro::gfDeletePage>>();
    for (const char* code : {"A070", "A080", "A270", "A280"}) {
        SheetParts parts;
        parts.data = suiro;
        parts.newForm = [] { return std::make_unique<frmASuiro>(); };
        parts.newReport = [] { return std::make_unique<rptASuiro>(); };
        registerSheet(code, std::move(parts));
    }
}

namespace {
// The comma expression exists for its side effect: initialising this constant calls registerSheets
// before main uses the registry, and the value true is just a result to store.
const bool registered = (registerSheets(), true);
}

} // namespace channel
