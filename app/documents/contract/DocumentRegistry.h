#pragma once

// How a job document joins the work-type registry: its entry form, its
// report and its records' create and delete; documents have no pages to
// add or delete.

#include "shell/Mod_SelectObject.h"

#include <memory>
#include <string>

namespace contract {

// A document's records as the registry calls them: create and delete only.
template <long (*Create)(long, long, long), long (*Delete)(long, long, long)>
class DocumentRecords final : public shell::ISheetData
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
    long gfAddPage(long, long, long, const std::string&) override { return -1; }
    long gfDeletePage(long, long, long) override { return -1; }
};

template <class Form, class Report, long (*Create)(long, long, long),
          long (*Delete)(long, long, long)>
void registerDocument(const char* code)
{
    Mod_SelectObject::SheetParts parts;
    parts.data = std::make_shared<DocumentRecords<Create, Delete>>();
    parts.newForm = [] { return std::make_unique<Form>(); };
    parts.newReport = [] { return std::make_unique<Report>(); };
    Mod_SelectObject::registerSheet(code, std::move(parts));
}

} // namespace contract
