#pragma once

// The record operations of a sheet's data module as the work-type registry
// calls them: four functions of (管理番号, ページ番号, 様式枝番号) behind the
// registry's interface (sheets without a sketch number).

#include "shell/Mod_SelectObject.h"

namespace family {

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

} // namespace family
