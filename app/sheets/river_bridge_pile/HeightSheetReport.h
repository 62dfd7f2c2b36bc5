#pragma once

// The printed page the bridge and dam height sheets share (A140, A130,
// A120): the title, unit and measurer; the sheet's fixed figure with the
// head's values laid over it; and one or more tables of NO, 計画高, 実測高
// and 差, each a sub-report that prints its fixed number of rows (the
// page's rows, then blank ones).

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"
#include "sheets/family/SubReportRows.h"
#include "sheets/river_bridge_pile/FigurePicture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace heightsheet {

// A table's rows: カウンタ, 計画高 and 実測高 with three decimals, 差 signed.
class HeightRows : public family::RowsSubReport
{
public:
    HeightRows(int rows, double rowHeight);
};

struct TableSpec
{
    const char* subName;  // "Sub1"
    const char* caption;  // heading over the table, or nullptr
    const char* captionName;
    const char* firstHeadName; // the column heads are named from it on ("Label16")
    std::function<std::shared_ptr<HeightRows>()> newRows;
    long rows;
    std::string (*sql)(const SheetKey&);
};

// A head value over the figure: field name, HEAD column, output format,
// place in the figure's unit square.
struct FigureField
{
    const char* name;
    const char* column;
    const char* format;
    QRectF slot;
};

struct ReportSpec
{
    const char* documentName;
    QString title;
    const char* unitName; // label names of the unit and "測定者："
    const char* unitText;
    const char* measurerName;
    double left, right, top, bottom; // page margins, twips
    double rowHeight;
    std::string (*sqlHead)(const SheetKey&);
    figures::Painter figure;
    double figureAspect; // height / width
    std::vector<FigureField> fields;
    std::vector<TableSpec> tables;
    bool titleField = false; // fタイトル名称 before the title
};

class HeightSheetReport : public family::SheetReportFrame
{
public:
    explicit HeightSheetReport(ReportSpec spec);
    ~HeightSheetReport() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void Detail_Format() override;

private:
    long mfOpenHead();
    void buildLayout();

    ReportSpec m_spec;
    Mod_DBIO::AdoRecordset m_rsHead;
};

} // namespace heightsheet
