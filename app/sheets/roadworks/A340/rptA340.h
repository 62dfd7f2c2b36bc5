#pragma once

// The printed survey of materials used (code A340) on one A4 portrait page:
// the head, the pipe, manhole and chamber/other-material tables as
// sub-reports of 12, 7 and 13 rows, the disposal table and the notes.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"
#include "sheets/family/SubReportRows.h"

// Pipes: the page's 11 rows and one blank row; "内径" and "㎜" stand in the
// first ten.
class rptA340S1 : public family::RowsSubReport
{
public:
    rptA340S1();
    void ActiveReport_FetchData(bool& eof) override;

private:
    int m_count = 0;
};

class rptA340S2 : public family::RowsSubReport
{
public:
    rptA340S2();
};

// Chambers and other materials; the rule between the other material and its
// quantity stays in the rows of the first ten that have no data.
class rptA340S3 : public family::RowsSubReport
{
public:
    rptA340S3();
    void ActiveReport_FetchData(bool& eof) override;

private:
    int m_count = 0;
};

class rptA340 : public family::SheetReportFrame
{
public:
    rptA340();
    ~rptA340() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void Detail_Format() override;

private:
    void buildLayout();

    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsFoot;
};
