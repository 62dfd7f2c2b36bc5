#pragma once

// The report frame of the job documents: the output entry (key stored,
// loaders run in order, pages generated, then print, preview or PDF), the
// A4 page set-up with the document's margins, and the page footer with the
// own company's current name and the edition caption on every page.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

#include <functional>
#include <initializer_list>

namespace contract {

class DocumentReportFrame : public family::SheetReportFrame
{
public:
    // 0 done; 1 a loader found no row; otherwise the failed open's number.
    // Nothing is output unless every loader found its row.
    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void PageFooter_Format() override;

protected:
    // The document's loaders, run in order until one returns non-zero.
    virtual long runLoaders() = 0;

    // Opens `sql` forward-only into `rs`: 0 row found, 1 none, else the
    // open's number.
    static long openReportSet(Mod_DBIO::AdoRecordset& rs, const std::string& sql);
    // The own company's row (code 0) into `rs`, as openReportSet answers.
    static long mfOpenOwnCompany(Mod_DBIO::AdoRecordset& rs);

    // A4 with the document's margins (twips); the viewer's own print tools
    // are turned off.
    void setUpPage(double top, double bottom, double left, double right, bool landscape = false);

    // The page footer with FooterNm and FooterVer at the document's places.
    report::Section& addFooter(double height, double nmLeft, double nmTop, double nmWidth,
                               double verLeft, double verTop, double verWidth);
};

} // namespace contract
