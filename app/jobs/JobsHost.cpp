#include "jobs/JobsHost.h"

namespace JobsHost {

namespace {
IJobNodeList* g_list = nullptr;
ISheetRecords* g_records = nullptr;
int g_ownStep = 0;
int* g_step = &g_ownStep;
} // namespace

void setJobNodeList(IJobNodeList* list) { g_list = list; }
void setSheetRecords(ISheetRecords* records) { g_records = records; }
IJobNodeList* jobNodeList() { return g_list; }
ISheetRecords* sheetRecords() { return g_records; }
void setNewJobStep(int* step) { g_step = step ? step : &g_ownStep; }
int& newJobStep() { return *g_step; }

} // namespace JobsHost
