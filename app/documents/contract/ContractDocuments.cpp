#include "documents/contract/ContractDocuments.h"

#include "documents/contract/A000/frmA000.h"
#include "documents/contract/A000/modA000.h"
#include "documents/contract/A000/rptA000.h"
#include "shell/JobServices.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace contract {

namespace {

// The checklist's records as the registry calls them.
class ChecklistRecords final : public shell::ISheetData
{
public:
    long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string&) override
    {
        return modA000::gfCreateSheet(sysId, pageNo, edaNo);
    }
    long gfDeleteSheet(long sysId, long pageNo, long edaNo) override
    {
        return modA000::gfDeleteSheet(sysId, pageNo, edaNo);
    }
    long gfAddPage(long, long, long, const std::string&) override { return -1; }
    long gfDeletePage(long, long, long) override { return -1; }
};

} // namespace

void registerDocuments()
{
    Mod_SelectObject::SheetParts a000;
    a000.data = std::make_shared<ChecklistRecords>();
    a000.newForm = [] { return std::make_unique<frmA000>(); };
    a000.newReport = [] { return std::make_unique<rptA000>(); };
    Mod_SelectObject::registerSheet("A000", std::move(a000));
    shell::setChecklistRefresh(modA000::gsRefreshTeisyutuList);
}

namespace {
const bool registered = (registerDocuments(), true);
}

} // namespace contract
