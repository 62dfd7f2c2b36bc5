#include "sheets/sewer/SewerSheets.h"

#include "sheets/sewer/A250/frmA250.h"
#include "sheets/sewer/A250/modA250.h"
#include "sheets/sewer/A250/rptA250.h"
#include "sheets/sewer/A300/frmA300.h"
#include "sheets/sewer/A300/modA300.h"
#include "sheets/sewer/A300/rptA300.h"
#include "shell/Mod_SelectObject.h"

#include <memory>

namespace sewer {

namespace {

// The record operations of one data module as the registry calls them.
template <long (*Create)(long, long, long), long (*Delete)(long, long, long),
          long (*AddPage)(long, long, long), long (*DeletePage)(long, long, long)>
class DataModule final : public shell::ISheetData
{
public:
    long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string&) override
    {
        return Create(sysId, pageNo, edaNo);
    }
    long gfDeleteSheet(long sysId, long pageNo, long edaNo) override
    {
        return Delete(sysId, pageNo, edaNo);
    }
    long gfAddPage(long sysId, long pageNo, long edaNo, const std::string&) override
    {
        return AddPage(sysId, pageNo, edaNo);
    }
    long gfDeletePage(long sysId, long pageNo, long edaNo) override
    {
        return DeletePage(sysId, pageNo, edaNo);
    }
};

} // namespace

void registerSheets()
{
    using namespace Mod_SelectObject;
    SheetParts a250;
    a250.data = std::make_shared<DataModule<modA250::gfCreateSheet, modA250::gfDeleteSheet,
                                            modA250::gfAddPage, modA250::gfDeletePage>>();
    a250.newForm = [] { return std::make_unique<frmA250>(); };
    a250.newReport = [] { return std::make_unique<rptA250>(); };
    registerSheet("A250", std::move(a250));

    // Branch 1 of A300 is served by A250's objects through the registry.
    SheetParts a300;
    a300.data = std::make_shared<DataModule<modA300::gfCreateSheet, modA300::gfDeleteSheet,
                                            modA300::gfAddPage, modA300::gfDeletePage>>();
    a300.newForm = [] { return std::make_unique<frmA300>(); };
    a300.newReport = [] { return std::make_unique<rptA300>(); };
    registerSheet("A300", std::move(a300));
}

namespace {
const bool registered = (registerSheets(), true);
}

} // namespace sewer
