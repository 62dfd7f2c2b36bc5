#pragma once

// The printed sheet of code A300 under pipe-mouth control: the sewer pipe
// page with the design gradients, the pipe-mouth heights and their chart,
// titled with the branch's control.

#include "sheets/sewer/PipeReport.h"

class rptA300 : public sewer::PipeReport
{
public:
    rptA300();

    void ActiveReport_DataInitialize() override;

    chart::Chart& chKantei() { return diffChart(0); }

protected:
    void buildHeader(report::Section& head) override;
};
