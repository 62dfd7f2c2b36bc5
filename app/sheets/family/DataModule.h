#pragma once

// The record operations of a sheet's data module as the work-type registry
// calls them.

#include "shell/SheetFamily.h"

#include <string>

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

// The same for sheets whose creation copies a master sketch: the sheet's
// sketch number reaches the create operation.
template <long (*Create)(long, long, long, const std::string&), long (*Delete)(long, long, long),
          long (*AddPage)(long, long, long), long (*DeletePage)(long, long, long)>
class SketchDataModule final : public shell::ISheetData
{
public:
    long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string& mamezuNo) override
    {
        return Create(sysId, pageNo, edaNo, mamezuNo);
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
