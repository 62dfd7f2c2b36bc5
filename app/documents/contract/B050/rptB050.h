#pragma once

// The printed posted system-diagram photos: one page with the title, the
// attachment mark, the instruction line and the two stored photos, each in
// a ruled frame.

#include "documents/contract/DocumentReportFrame.h"

class rptB050 : public contract::DocumentReportFrame
{
public:
    rptB050();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    // The photos are read when the report starts; nothing to open before.
    long runLoaders() override { return 0; }
};
