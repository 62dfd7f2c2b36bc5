#pragma once

// The printed concrete quality sheet (code A160): A4 landscape pages of up
// to 22 pours each, with the head values and four control graphs drawn on
// the page (compressive and one-week strength, slump, air, chloride), the
// rows of measured values, volumes and dates below them.

#include "sheets/family/CanvasChart.h"
#include "sheets/family/SheetReportFrame.h"
#include "vb/Variant.h"

#include <array>
#include <vector>

class rptA160 : public family::SheetReportFrame
{
public:
    static constexpr int RowsPerPage = 22;

    rptA160();

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;
    void Detail_Format() override;

private:
    // One pour: 打設月日, 打設量, スランプ, 空気量, 塩化物総量, 圧縮強度, 一週強度.
    using Pour = std::array<vb::Variant, 7>;

    // A graph of the page: its band in page twips, twips per unit, the base
    // line (section y), the scale base and whether it is drawn.
    struct Graph
    {
        family::ChartBand band;
        long unit = 0;
        long base = 0;
        double scaleBase = 0;
        bool on = true;
    };

    void buildLayout();
    void buildGraphs(report::Section& d);
    long mfOpenHead();
    long mfOpenBody();
    void msClearDetail();
    void mfSetScaleLabels(const char* prefix, double start, int count, double step);
    void drawLegend();
    void setPageGeometry();
    void plot(int series, const vb::Variant& value, long x);
    void drawLimitLines();

    std::vector<vb::Variant> m_head;
    std::vector<Pour> m_pours;
    std::size_t m_next = 0;
    int m_detailsDone = 0;

    double m_Us = 0, m_Lsl = 0, m_Hsl = 0, m_La = 0, m_Ha = 0, m_Hc = 0;
    bool m_slumpOn = true, m_airOn = true, m_chlorideOn = true;
    double m_Bs = 0, m_Bsl = 0, m_Ba = 0, m_Bc = 0;

    Graph m_graph[4];
    long m_rowX = 0, m_rowStep = 0, m_axisX = 0;
    long m_yUs = 0, m_ySl[3] = {}, m_yA[3] = {}, m_yHc = 0;
    family::ChartSeries m_series[5];
};
