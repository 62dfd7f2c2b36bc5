#include "sheets/manhole/ManholeSheets.h"

#include "sheets/manhole/A310/frmA310.h"
#include "sheets/manhole/A310/modA310.h"
#include "sheets/manhole/A310/rptA310.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace manhole {

namespace {

class A310Data final : public shell::ISheetData
{
public:
    long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string&) override
    {
        return modA310::gfCreateSheet(sysId, pageNo, edaNo);
    }
    long gfDeleteSheet(long sysId, long pageNo, long edaNo) override
    {
        return modA310::gfDeleteSheet(sysId, pageNo, edaNo);
    }
    long gfAddPage(long sysId, long pageNo, long edaNo, const std::string&) override
    {
        return modA310::gfAddPage(sysId, pageNo, edaNo);
    }
    long gfDeletePage(long sysId, long pageNo, long edaNo) override
    {
        return modA310::gfDeletePage(sysId, pageNo, edaNo);
    }
};

} // namespace

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a310;
    a310.data = std::make_shared<A310Data>();
    a310.newForm = [] { return std::make_unique<frmA310>(); };
    a310.newReport = [] { return std::make_unique<rptA310>(); };
    registerSheet("A310", std::move(a310));
}

namespace {
const bool registered = (registerSheets(), true);
}

} // namespace manhole
