#pragma once

// The printed sheet of the sewer pipe sheets (normal control A250,
// pipe-mouth control A300) on one A4 landscape page: title, bench marks,
// pipe and measurer; seven manholes with the six distances between them
// (and, under pipe-mouth control, the design gradients), the ground heights
// (normal control only) and the fourteen pipe-bottom heights, each as
// design, measured and difference, and their difference charts with the
// tolerance lines. The sheets differ in the layout described by PipeLayout.

#include "core/Mod_Base.h"
#include "core/Mod_DBIO.h"
#include "core/SheetKey.h"
#include "sheets/family/SheetReportFrame.h"

#include <QRectF>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace chart {
class Chart;
}

namespace sewer {

// A difference chart of `rows` points: series 1 the difference with
// markers, 2 and 3 the limit lines, on the fixed -40 to +40 mm scale; its
// size is that of `rect` (twips).
void setUpDiffChart(chart::Chart& ch, long rows, const QRectF& rect);

struct PipeLayout
{
    const char* documentName; // the viewer's and the spooler's name
    double bottomMargin;
    double printWidth;
    double detailHeight;
    bool ground;     // the ground-height block and its chart
    bool gradient;   // the design-gradient row of the manhole block
    double pipeTop;  // top of the pipe-bottom block
    QRectF pipeChart;
    // Top of the pipe chart's "+30mm" label, the others 170 twips apart
    // below it; 0 stands each label on its line of the chart's grid.
    double pipeScaleTop;
    const char* pipeCaption;
    // Upper and lower limit columns: ground (when there is), pipe bottom.
    std::vector<std::pair<const char*, const char*>> limits;
    std::string (*sqlHead)(const SheetKey&);
    std::string (*sqlBody1)(const SheetKey&);
    std::string (*sqlBody2)(const SheetKey&);
};

class PipeReport : public family::SheetReportFrame
{
public:
    ~PipeReport() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    // Lays the page's sections out once (the output does so first), so that
    // a form can measure its texts against their boxes.
    void buildLayout();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

    // The ground chart (normal control), then the pipe-bottom chart.
    chart::Chart& diffChart(int i) { return *m_charts.at(i); }

protected:
    explicit PipeReport(const PipeLayout& layout);
    // The title line and the head fields of the page header.
    virtual void buildHeader(report::Section& head) = 0;

private:
    long mfOpenHead();
    long mfOpenBodies();
    void buildDetail();

    const PipeLayout& m_layout;
    std::vector<KijuntiRecord> m_kijun;
    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody1;
    Mod_DBIO::AdoRecordset m_rsBody2;
    std::vector<std::unique_ptr<chart::Chart>> m_charts;
};

} // namespace sewer
