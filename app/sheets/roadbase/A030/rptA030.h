#pragma once

// The printed sheet of code A030 on one A4 landscape page: the thickness
// table of 20 sampling points with its chart against the design and the
// lower limit, the material tests and the field densities as sub-reports,
// the proof-rolling mark and the limits of the means in the footer.

#include "core/Mod_Base.h"
#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"
#include "sheets/family/SubReportRows.h"

#include <memory>

namespace chart {
class Chart;
}

// The four material-test columns.
class rptA030S2 : public family::RowsSubReport
{
public:
    rptA030S2();
};

// The nine density rows.
class rptA030S3 : public family::RowsSubReport
{
public:
    rptA030S3();
};

class rptA030 : public family::SheetReportFrame
{
public:
    rptA030();
    ~rptA030() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void Detail_Format() override;
    void PageFooter_Format() override;

    chart::Chart& chSekei() { return *m_chart; }

private:
    long mfOpenHeadData();
    long mfOpenBodyData();
    void buildLayout();

    KijuntiRecord mudtKijunti;
    KijuntiRecord mudtKijunti3610[4];
    double mdblSekkei = 0;
    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody;
    std::unique_ptr<chart::Chart> m_chart;
};
