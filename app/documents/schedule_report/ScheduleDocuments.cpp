// The schedule report's registration with the work-type registry: the
// program links this library whole, so the code is known at start-up.

#include "documents/schedule_report/B090/frmB090.h"
#include "documents/schedule_report/B090/modB090.h"
#include "documents/schedule_report/B090/rptB090.h"
#include "documents/contract/DocumentRegistry.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace {

class ScheduleRecords final : public shell::ISheetData
{
public:
    long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string&) override
    {
        return modB090::gfCreateSheet(sysId, pageNo, edaNo);
    }
    long gfDeleteSheet(long sysId, long pageNo, long edaNo) override
    {
        return modB090::gfDeleteSheet(sysId, pageNo, edaNo);
    }
    // A document has no pages of its own to add or delete.
    long gfAddPage(long, long, long, const std::string&) override { return -1; }
    long gfDeletePage(long, long, long) override { return -1; }
};

bool registerSchedule()
{
    Mod_SelectObject::SheetParts parts;
    parts.data = std::make_shared<ScheduleRecords>();
    parts.newForm = [] { return std::make_unique<frmB090>(); };
    parts.newReport = [] { return std::make_unique<rptB090>(); };
    Mod_SelectObject::registerSheet("B090", std::move(parts));
    // The own company's name prints in the page's footer: told at the
    // company form when it will print cut.
    contract::printsMasterTexts<rptB090>("月分工事工程報告書", {
        {MasterTextPrints::Master::OwnCompany, "請負者商号", "FooterNm"},
    });
    return true;
}

const bool registered = registerSchedule();

} // namespace
