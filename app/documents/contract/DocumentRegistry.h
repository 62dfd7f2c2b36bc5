#pragma once

// How a job document joins the work-type registry: its entry form, its
// report and its records' create and delete; documents have no pages to
// add or delete.

#include "documents/contract/DocumentReportFrame.h"
#include "jobs/MasterTextPrints.h"
#include "shell/Mod_SelectObject.h"

#include <initializer_list>
#include <memory>
#include <optional>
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

// A master text a document prints: the master's column and the control
// of the document's layout it prints in.
struct MasterTextIn
{
    MasterTextPrints::Master master;
    const char* column;
    const char* control;
};

// `document` (its name as the job's tree gives it) prints `texts` of the
// masters on the page `Report` lays out: the master forms measure what is
// typed there against its boxes, laid out when first measured.
template <class Report>
void printsMasterTexts(const char* document, std::initializer_list<MasterTextIn> texts)
{
    for (const MasterTextIn& t : texts) {
        const QString control = QString::fromUtf8(t.control);
        auto box = std::make_shared<std::optional<report::Label>>();
        MasterTextPrints::addPlace(t.master, t.column, QString::fromUtf8(document),
                                   [box, control](const QString& text) {
                                       if (!*box)
                                           *box = Report().longTextBox(control);
                                       return (*box)->printsWhole(text);
                                   });
    }
}

} // namespace contract
