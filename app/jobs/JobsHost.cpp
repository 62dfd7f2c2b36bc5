/*
 * Keeps the hooks installed by the main window in file-local variables and hands them out again;
 * without a popup hook, showGridPopup does nothing.
 */
#include "jobs/JobsHost.h"

namespace JobsHost {

namespace {
IJobNodeList* g_list = nullptr;
ISheetRecords* g_records = nullptr;
int g_ownStep = 0;
int* g_step = &g_ownStep;
GridPopup g_popup;
} // namespace

void setJobNodeList(IJobNodeList* list)
{
    g_list = list;
}
void setSheetRecords(ISheetRecords* records)
{
    g_records = records;
}
IJobNodeList* jobNodeList()
{
    return g_list;
}
ISheetRecords* sheetRecords()
{
    return g_records;
}
void setNewJobStep(int* step)
{
    // Null switches back to the built-in counter, so newJobStep has no null pointer to follow.
    g_step = step ? step : &g_ownStep;
}
int& newJobStep()
{
    return *g_step;
}
void setGridPopup(GridPopup popup)
{
    g_popup = std::move(popup);
}
void showGridPopup(QWidget* grid, int x, int y)
{
    if (g_popup)
        g_popup(grid, x, y);
}

} // namespace JobsHost
