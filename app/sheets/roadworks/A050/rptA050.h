#pragma once

// The printed road and gravel sheet (code A050) on one A4 landscape page:
// the head values and the length items in design, measured and difference
// rows, the road and gravel tables of five measuring points, the
// cross-section, the notes and the joint table of six points. Every value
// is printed as stored.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

class rptA050 : public family::SheetReportFrame
{
public:
    rptA050();
    ~rptA050() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;

private:
    void buildLayout();
    void setText(const QString& field, const vb::Variant& value);

    Mod_DBIO::AdoRecordset m_rsHead, m_rsEncho, m_rsDouShiki, m_rsMokuti;
    bool m_delivered = false;
};
