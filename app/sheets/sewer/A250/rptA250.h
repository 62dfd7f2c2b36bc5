#pragma once

// The printed sheet of code A250 (and A300 branch 1): the sewer pipe page
// under normal control, with the ground heights and both difference charts.

#include "sheets/sewer/PipeReport.h"

class rptA250 : public sewer::PipeReport
{
public:
    rptA250();

    chart::Chart& chZiban() { return diffChart(0); }
    chart::Chart& chKantei() { return diffChart(1); }

protected:
    void buildHeader(report::Section& head) override;
};
