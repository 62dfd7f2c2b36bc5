#pragma once

// The printed sheet of code A170 on one A4 landscape page: the job block,
// the tester and the seven test blocks ① to ⑦ filled from the page's
// sections, labelled with the sheet's three mixture names.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

class rptA170 : public family::SheetReportFrame
{
public:
    rptA170();

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

    // The field that prints the text of `column` of section n's row `row`
    // (from 1); "" for a number or a column it does not print.
    static QString textField(int section, const std::string& column, int row);

private:
    long mfOpenHeadData();
    long mfOpenBodyData();
    void buildLayout();
    void setText(const QString& name, const std::string& text);
    void showLines(const std::string& text, const QString& stem, int perLine, int lines);

    Mod_DBIO::AdoRecordset mrsKouji;
    Mod_DBIO::AdoRecordset mrsHead;
    Mod_DBIO::AdoRecordset mrsBody[8];
};
