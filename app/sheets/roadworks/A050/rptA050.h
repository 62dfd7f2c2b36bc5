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

    // The field that prints the text of the `column`th column (from 0) of
    // the page's table `table` (0 the lengths, 1 the road works, 2 the
    // gravel works, 3 the joints) in its row `row` (from 1); "" for a
    // column of numbers or none.
    static QString textField(int table, int column, long row);

private:
    void buildLayout();
    void setText(const QString& field, const vb::Variant& value);

    Mod_DBIO::AdoRecordset m_rsHead, m_rsEncho, m_rsDouShiki, m_rsMokuti;
    bool m_delivered = false;
};
