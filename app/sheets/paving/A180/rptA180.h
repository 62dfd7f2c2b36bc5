#pragma once

// The printed sheet of code A180 on A4 portrait pages: per page up to 17
// stations (16 on the first page) and 6 daily rows, the head values and
// limits, and the drawn temperature curves, paving-position bars and field
// charts, which run on from page to page.

#include "core/Mod_DBIO.h"
#include "sheets/family/CanvasChart.h"
#include "sheets/family/SheetReportFrame.h"

#include <string>
#include <vector>

class rptA180 : public family::SheetReportFrame
{
public:
    // One management position, its columns as texts.
    struct KanriItiRecord
    {
        std::string 始測点No, 終測点No, 始点プラス杭, 終点プラス杭, 日付, 気温1, 気温2, 気温3, 位置;
    };

    rptA180();

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;
    void Detail_Format() override;

private:
    long mfOpenHeadData();
    long mfOpenBodyData();
    void buildLayout();
    void msClearDetailFields();
    void setValue(const QString& name, const vb::Variant& value);
    void drawPavingPositions(const std::string& station, long prevX, long top, long w, long hp,
                             long m);
    void drawPositionText(const QString& text, long left, long top);
    void drawTemperature(int s, const vb::Variant& v, long x, bool lookAhead);
    void drawSite(int s, const vb::Variant& v, long siteX, const std::string& station,
                  const std::string& plus, const std::string& position);
    void drawPositionMark(long siteX, const std::string& station, const std::string& plus,
                          const std::string& position);

    long mlngFrameLimit = 0;
    Mod_DBIO::AdoRecordset mrsHead;
    Mod_DBIO::AdoRecordset mrsSokuten;
    Mod_DBIO::AdoRecordset mrsNitijo;
    // Every management position of the page, however many.
    std::vector<KanriItiRecord> mtypKanriIti;
    double mdblScaleMax[3] = {};
    double mdblScaleMin[3] = {};

    // Page state of the drawing: the band's page offset, the geometry read
    // from the layout lines, and what carries over to the next page.
    long m_top = 0, m_xl = 0, m_xr = 0, m_w = 0, m_m = 0, m_bp = 0, m_hp = 0;
    family::ChartSeries m_series[13];
    struct BarCarry
    {
        long offset = 0;
        long lane = 0;
    } mtypBarCarry[3];
};
