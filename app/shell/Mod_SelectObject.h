#pragma once

// The work-type registry: the one place that turns a sheet code into a new
// entry form, a new report, or a call of the sheet's data module.
//
// The registry knows which codes exist and what each offers (page
// operations, the sketch number as an argument). The implementations come
// from the sheet folders, which register them under their codes with
// registerSheet or a static SheetRegistration.

#include "shell/SheetFamily.h"

#include <functional>
#include <memory>
#include <string>

namespace Mod_SelectObject {

enum SelectObjectOp : short {
    soNewForm = 1,
    soNewReport = 2,
    soCreateSheet = 3,
    soDeleteSheet = 4,
    soAddPage = 5,
    soDeletePage = 6,
};

// The one entry form and the one report that exist at a time. Whoever
// created an object unloads it and empties the slot.
extern std::unique_ptr<shell::ISheetForm> gCurForm;
extern std::unique_ptr<shell::ISheetReport> gCurReport;

// Operations 1 and 2 fill gCurForm / gCurReport and return -1; operations 3
// to 6 return the data module's status. A code that does not offer an
// operation returns -1; a code the registry does not have returns 0. A known
// code whose sheet folder has registered nothing behaves like an unknown
// code, except that operation 3 reports -1: its records were not created.
long gfSelectObject(const SelectObjectOp& op, const std::string& code, const long& sysId,
                    const long& pageNo, const long& edaNo, const std::string& mamezuNo);

// What a sheet folder supplies for one code. A sheet whose report is chosen
// by its data (selectReport) stores its choice in gCurReport itself.
struct SheetParts
{
    std::function<std::unique_ptr<shell::ISheetForm>()> newForm;
    std::function<std::unique_ptr<shell::ISheetReport>()> newReport;
    std::function<long(long sysId, long pageNo, long edaNo)> selectReport;
    std::shared_ptr<shell::ISheetData> data;
};

// False (and nothing registered) for a code the registry does not have.
// A second registration of a code replaces the first.
bool registerSheet(const std::string& code, SheetParts parts);
void unregisterSheet(const std::string& code);
bool isSheetRegistered(const std::string& code);
// True for every code of the registry's table, registered or not.
bool isKnownCode(const std::string& code);
// True when the sheet of a catalogue or tree key (with its branch number)
// has its records, form and report in this program.
bool gfCanCreateSheet(const std::string& key, long edaNo);

// Registers at static initialisation; a sheet library that uses it must be
// linked whole (its objects are otherwise never referenced).
struct SheetRegistration
{
    SheetRegistration(const std::string& code, SheetParts parts)
    {
        registerSheet(code, std::move(parts));
    }
};

} // namespace Mod_SelectObject
