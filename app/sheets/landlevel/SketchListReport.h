#pragma once

// The printed sheet of this group's sketch-and-list sheets A360 and A370:
// one landscape page with the measurer, the sheet's sketch at the left and
// 21 rows of stored values in fixed formats, filled once at report start.
// The sheets differ in their captions, positions and columns.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

#include <functional>
#include <vector>

namespace landlevel {

struct ReportColumn
{
    const char* column; // BODY column; the field is "f" + column + row
    double left, width;
    const char* format; // "" as stored
};

struct ReportLabel
{
    const char* name;
    double left, top, width;
    const char* caption;
};

struct SketchListReportSpec
{
    const char* reportName; // for the page set-up table
    const char* documentName;
    const char* headTable;
    double detailHeight;
    double frameRight;               // the frame around the section
    QRectF table;                    // the table's outline
    double headEnd;                  // the headings end here
    double stationLine;              // linSokuten's x
    QRectF image;                    // imgMame in the detail section
    std::vector<ReportLabel> labels; // title, captions and headings
    std::vector<ReportLabel> values; // HEAD fields: name, position, HEAD column
    std::vector<ReportColumn> columns;
    double footerName, footerVersion;
    std::function<std::string(const SheetKey&)> headSql;
    std::function<std::string(const SheetKey&)> bodySql;
};

class SketchListReport : public family::SheetReportFrame
{
public:
    explicit SketchListReport(const SketchListReportSpec& spec);

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;

    static constexpr int Rows = 21;
    const SketchListReportSpec& layoutSpec() const { return m_spec; }
    // The field a BODY column prints in on printed row `row`.
    static QString fieldName(const char* column, int row);

private:
    void buildLayout();

    const SketchListReportSpec& m_spec;
    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody;
};

} // namespace landlevel
