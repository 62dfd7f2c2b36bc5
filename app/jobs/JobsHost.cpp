#include "jobs/JobsHost.h"

namespace JobsHost {

namespace {
IJobNodeList* g_list = nullptr;
ISheetRecords* g_records = nullptr;
} // namespace

void setJobNodeList(IJobNodeList* list) { g_list = list; }
void setSheetRecords(ISheetRecords* records) { g_records = records; }
IJobNodeList* jobNodeList() { return g_list; }
ISheetRecords* sheetRecords() { return g_records; }

} // namespace JobsHost
