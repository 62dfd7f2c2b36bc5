#pragma once

// The three tables of the printed channel sheet: the 17 stations and the 16
// intervals (cells across) and the 13 cross-section positions (lines down).
// Each prints exactly its number of cells: the page's rows in カウンタ
// order, then empty cells, also when the page has no rows at all.

#include "sheets/family/SubReportRows.h"

class rptASuiroS5 : public family::RowsSubReport
{
public:
    rptASuiroS5();
};

class rptASuiroS6 : public family::RowsSubReport
{
public:
    rptASuiroS6();
};

class rptASuiroS7 : public family::RowsSubReport
{
public:
    rptASuiroS7();
    void ActiveReport_FetchData(bool& eof) override;
};
