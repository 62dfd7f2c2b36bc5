#pragma once

// The report-tree rows of a job (Tレポートツリー) and the job node list that
// mirrors them: writing a new job's tree, adding nodes, writing back texts
// and completion marks, loading, and deleting the sheet records behind the
// rows. Sheet numbers (管理番号) are allocated here.
//
// Each change runs in one transaction on the shared connection together
// with the sheet records it creates or deletes, and stops at the first
// failure.

#include "jobs/JobsHost.h"

#include <string>

namespace modReportTreeRec {

// Sheet-type numbers whose consecutive nodes share one 管理番号, and the
// type whose sketch nodes get 様式枝番号 0.
constexpr long kYousikiA040 = 4;
constexpr long kYousikiA390 = 39;
constexpr long kYousikiA150 = 15;

long gfNewReportTree();
long gfAddReportTree();
long gfAddReportElement(JobsHost::TreeNodeData& node);
long gfUpdateReportTree();
long gfLoadReportTree(long& entRecNo, long& conRecNo);
long gfDeleteReport(long& entRecNo, long& conRecNo);

// The largest 管理番号 of the whole table (0 when empty): 0 or the status
// of the failed read.
long mfGetMaxKanriNo(long& result);

// Numbering state of one write run.
struct KanriCounter
{
    long number = 0;
    bool hasPrevious = false;
    long previousYousiki = 0;
};
// Advances the sheet number for `node` and applies the A150 rule.
void mfNextKanriNo(KanriCounter& counter, JobsHost::TreeNodeData& node);

} // namespace modReportTreeRec
