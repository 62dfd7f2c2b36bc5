#pragma once

// The printed Schmidt-hammer sheet (code A220): one A4 portrait page with
// the head values, the twenty readings in two strips (a reading not
// adopted struck through), the adopted mean, the remarks and the photo.

#include "sheets/family/SheetReportFrame.h"
#include "vb/Variant.h"

#include <vector>

class rptA220 : public family::SheetReportFrame
{
public:
    rptA220();

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

private:
    void buildLayout();

    std::vector<vb::Variant> m_head;
    // 測定 and 結果 of each reading in カウンタ order.
    std::vector<std::pair<vb::Variant, vb::Variant>> m_readings;
};
