/*
 * Routes a sheet code and an operation number to the parts that a sheet folder registered. A fixed
 * table says which codes exist and what they accept; a second map, filled at run time, holds the
 * factories and data modules. A call reduces its key to a four-character code, passes the table
 * check, then looks up the registered parts, and only then reaches the operation. Operations 1 and
 * 2 work through the two global slots, while the others return the data module's status when there
 * is one.
 */
#include "shell/Mod_SelectObject.h"

#include "vb/Strings.h"

#include <map>

namespace Mod_SelectObject {

std::unique_ptr<shell::ISheetForm> gCurForm;
std::unique_ptr<shell::ISheetReport> gCurReport;

namespace {

// What a code of the table offers beyond operations 1 to 4.
struct CodeTraits
{
    bool exists = true;  // false: every operation returns 0 and does nothing
    bool pageOps = true; // operations 5 and 6
    // True: operation 3 hands the caller's sketch number to the data module, which otherwise
    // receives an empty string.
    bool mamezuOnCreate = false;
    // The same for operation 5; only A150 sets it, on top of mamezuOnCreate.
    bool mamezuOnAddPage = false;
};

const std::map<std::string, CodeTraits>& codeTable()
{
    static const std::map<std::string, CodeTraits> table = [] {
        std::map<std::string, CodeTraits> t;
        const CodeTraits plain;
        CodeTraits noPages;
        noPages.pageOps = false;
        CodeTraits mamezu;
        mamezu.mamezuOnCreate = true;
        for (const char* c :
             {"A010", "A020", "A030", "A040", "A390", "A050", "A060", "A340", "A070", "A080",
              "A270", "A280", "A100", "A090", "A350", "A110", "A120", "A130", "A140", "A160",
              "A220", "A170", "A180", "A200", "A210", "A250", "A300", "A320", "A310", "A330"})
            t[c] = plain;
        for (const char* c : {"A360", "A370", "A380", "A230", "A240"})
            t[c] = mamezu;
        CodeTraits a150 = mamezu;
        a150.mamezuOnAddPage = true;
        t["A150"] = a150;
        for (const char* c : {"A000", "B010", "B020", "B030", "B040", "B050", "B120", "B140",
                              "B060", "B070", "B080", "B100", "B110", "B130", "B090"})
            t[c] = noPages;
        // These two codes count as known, so registerSheet accepts them, but gfSelectObject and
        // gfCanCreateSheet turn them away before looking at any parts.
        CodeTraits none;
        none.exists = false;
        t["A190"] = none;
        t["A260"] = none;
        return t;
    }();
    return table;
}

// The map is created on first use, so a SheetRegistration in another source file can fill it
// before the globals of this file are initialised.
std::map<std::string, SheetParts>& registered()
{
    static std::map<std::string, SheetParts> parts;
    return parts;
}

} // namespace

bool isKnownCode(const std::string& code)
{
    return codeTable().count(code) > 0;
}

bool registerSheet(const std::string& code, SheetParts parts)
{
    if (!isKnownCode(code))
        return false;
    registered()[code] = std::move(parts);
    return true;
}

void unregisterSheet(const std::string& code)
{
    registered().erase(code);
}

bool isSheetRegistered(const std::string& code)
{
    return registered().count(code) > 0;
}

namespace {

// Cuts a tree key down to its table code: "A030-002" gives "A030". The branch number matters only
// for A300, where "A300-001" with edaNo 1 gives "A250" and edaNo 2 leaves "A300".
std::string sheetCode(const std::string& key, long edaNo)
{
    std::string c = vb::Left(vb::Trim(key), 4);
    // The "通常" branch of the sewer-pipe type is the pipe-laying sheet.
    if (c == "A300" && edaNo == 1)
        c = "A250";
    return c;
}

} // namespace

bool gfCanCreateSheet(const std::string& key, long edaNo)
{
    const std::string c = sheetCode(key, edaNo);
    const auto known = codeTable().find(c);
    if (known == codeTable().end() || !known->second.exists)
        return false;
    return isSheetRegistered(c);
}

long gfSelectObject(const SelectObjectOp& op, const std::string& code, const long& sysId,
                    const long& pageNo, const long& edaNo, const std::string& mamezuNo)
{
    const std::string c = sheetCode(code, edaNo);

    const auto known = codeTable().find(c);
    if (known == codeTable().end() || !known->second.exists)
        return 0;
    const CodeTraits& traits = known->second;
    // Tested before the registration, so B010 answers -1 to a page operation whether or not its
    // folder has registered anything.
    if ((op == soAddPage || op == soDeletePage) && !traits.pageOps)
        return -1;

    const auto found = registered().find(c);
    if (found == registered().end())
        return op == soCreateSheet ? -1 : 0;
    const SheetParts& parts = found->second;

    switch (op) {
    case soNewForm:
        // The factory runs before the assignment destroys a form still in the slot; without a
        // factory the slot ends up empty.
        gCurForm = parts.newForm ? parts.newForm() : nullptr;
        return -1;
    case soNewReport:
        // A chooser takes precedence over newReport, and the slot is left to it entirely.
        if (parts.selectReport)
            parts.selectReport(sysId, pageNo, edaNo); // the chooser's result is not passed on
        else
            gCurReport = parts.newReport ? parts.newReport() : nullptr;
        return -1;
    case soCreateSheet:
        if (!parts.data)
            return -1;
        return parts.data->gfCreateSheet(sysId, pageNo, edaNo,
                                         traits.mamezuOnCreate ? mamezuNo : std::string());
    case soDeleteSheet:
        return parts.data ? parts.data->gfDeleteSheet(sysId, pageNo, edaNo) : 0;
    case soAddPage:
        if (!parts.data)
            return -1;
        return parts.data->gfAddPage(sysId, pageNo, edaNo,
                                     traits.mamezuOnAddPage ? mamezuNo : std::string());
    case soDeletePage:
        if (!parts.data)
            return -1;
        return parts.data->gfDeletePage(sysId, pageNo, edaNo);
    }
    return 0;
}

} // namespace Mod_SelectObject
