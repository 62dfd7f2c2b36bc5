#pragma once

// The printed channel sheet: one A4 landscape page per sheet page with the
// kind in its title, the length summary (totals and up to 13 blocks of a
// work kind and type), the legend, the laying diagram, and the station,
// interval and cross-section tables as sub-reports.

#include "core/Mod_DBIO.h"
#include "sheets/channel/ASuiro/LayingDiagram.h"
#include "sheets/family/SheetReportFrame.h"

class rptASuiro : public family::SheetReportFrame
{
public:
    rptASuiro();
    ~rptASuiro() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;
    void ActiveReport_PageStart() override;
    void Detail_Format() override;

private:
    void buildLayout();
    void buildSummary(report::Section& d);
    void buildLower(report::Section& d);
    void text(const QString& field, const std::string& value);

    Mod_DBIO::AdoRecordset mrsHead, mrsEntyoSum, mrsOudanHead, mrsHanrei, mrsSyukei;
    bool mblnDetailDone = false;
    channel::StoredDiagram mDiagram; // the laying diagram's items, read at report start
};
