/*
 * Lays out its sections and controls once in the constructor, then leaves the rest to the event
 * overrides that Run() calls. Page settings are set when data is initialised, and each fetch fills
 * the Fields() entries that the detail's controls name. The page number and footer texts bypass
 * Fields(): the page start and footer events write them straight into the controls, found by name,
 * so a renamed control must be renamed there too. The events log the order of these calls for a
 * test to compare.
 */
#pragma once

// A small sheet as the program's reports build them: page header with
// Japanese labels, a detail printed once per record, a page footer with the
// footer fields, a line, a rectangle, an image and a drawn chart.

#include "report/ActiveReport.h"

#include <QPainter>

namespace sample {

using namespace report;

// Two opposite quarters differ in colour from each other and from the ground, so a mirrored or
// turned picture can be told from an upright one.
inline QImage testImage()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    QPainter p(&img);
    p.fillRect(0, 0, 20, 15, QColor(220, 60, 40));
    p.fillRect(20, 15, 20, 15, QColor(40, 180, 60));
    return img;
}

class SampleReport : public ActiveReport
{
public:
    explicit SampleReport(int records = 5) : m_records(records)
    {
        documentName = QStringLiteral("サンプル");
        PrintWidth = 10000;
        auto& ph = addSection(SectionType::PageHeader, QStringLiteral("PageHeader"), 900);
        auto& title = ph.add<Label>(QStringLiteral("Label_Head"), QRectF(1000, 100, 8000, 400),
                                    QStringLiteral("路盤工出来形管理表"));
        title.Font.size = 16;
        title.Alignment = Align::Center;
        ph.add<Label>(QStringLiteral("Label12"), QRectF(0, 600, 1500, 240), QStringLiteral("単位：ｍ"));
        // The caption 99 only holds the place until the page start event writes the page number
        // over it.
        ph.add<Label>(QStringLiteral("lblPage"), QRectF(8500, 600, 600, 240), QStringLiteral("99")).Alignment =
            Align::Right;
        ph.add<Line>(QStringLiteral("Line11"), 0, 880, 10000, 880, 2);

        auto& d = addSection(SectionType::Detail, QStringLiteral("Detail"), 2400);
        d.add<Label>(QStringLiteral("Label16"), QRectF(0, 100, 1600, 240), QStringLiteral("測　　点"));
        d.add<Field>(QStringLiteral("f測点"), QRectF(1700, 100, 1600, 240), QStringLiteral("測点"));
        auto& v = d.add<Field>(QStringLiteral("f計画高"), QRectF(3400, 100, 1400, 240), QStringLiteral("計画高"));
        // Three decimals are printed whatever the value holds: record 11 has 12.75 and prints
        // 12.750.
        v.OutputFormat = QStringLiteral("0.000");
        v.Alignment = Align::Right;
        auto& frame = d.add<Shape>(QStringLiteral("shpWaku"), QRectF(0, 0, 10000, 2300));
        frame.LineWeight = 2;
        auto& pic = d.add<Image>(QStringLiteral("imgPhoto"), QRectF(5000, 100, 1200, 900));
        pic.Picture = testImage();
        auto& chart = d.add<Chart>(QStringLiteral("chLOdan"), QRectF(6400, 100, 3400, 2000));
        chart.Draw = [this](PageCanvas& c, const QRectF& r) { drawChart(c, r); };

        auto& pf = addSection(SectionType::PageFooter, QStringLiteral("PageFooter"), 300);
        // Neither footer field names a data field, so both get their values in PageFooter_Format.
        auto& nm = pf.add<Field>(QStringLiteral("FooterNm"), QRectF(4000, 20, 3400, 255));
        nm.Font.size = 10;
        nm.Alignment = Align::Right;
        auto& ver = pf.add<Field>(QStringLiteral("FooterVer"), QRectF(7500, 20, 2500, 255));
        ver.Alignment = Align::Right;
    }

    // Run() appends here and nothing clears it, so a second run's events follow the first's.
    std::vector<std::string> events;
    QString companyName = QStringLiteral("株式会社ソノハ建設");

    void ActiveReport_DataInitialize() override
    {
        events.push_back("DataInitialize");
        PageSettings.PaperSize = 9;
        PageSettings.Orientation = 1;
        PageSettings.LeftMargin = 900;
        PageSettings.RightMargin = 0;
        // With these margins the body is 62 twips short of a sixth detail (6 x 2400 = 14400
        // against 14338). A slightly smaller margin or header would change the page count.
        PageSettings.TopMargin = 700;
        PageSettings.BottomMargin = 600;
    }
    void ActiveReport_ReportStart() override { events.push_back("ReportStart"); }
    void ActiveReport_PageStart() override
    {
        events.push_back("PageStart");
        control<Label>(QStringLiteral("lblPage"))->Caption = QString::number(pageNumber());
    }
    void ActiveReport_FetchData(bool& eof) override
    {
        events.push_back("FetchData");
        const int i = fetchCount();
        // The count is the index of the record to fetch, so 12 records take 13 calls. The last
        // call only reports the end and leaves Fields() as they were; zero records end at the
        // first call.
        eof = i >= m_records;
        if (!eof) {
            Fields()[QStringLiteral("測点")] = QStringLiteral("No.%1").arg(i).toStdString();
            Fields()[QStringLiteral("計画高")] = 10.0 + i * 0.25;
        }
    }
    void Detail_Format() override { events.push_back("Detail_Format"); }
    void PageFooter_Format() override
    {
        events.push_back("PageFooter_Format");
        control<Field>(QStringLiteral("FooterNm"))->DataValue = companyName.toStdString();
        control<Field>(QStringLiteral("FooterVer"))->DataValue = std::string("(ソノハ県監修 Ver6.2)");
    }

    // A difference chart: frame, zero line, limits and a polyline of points.
    static void drawChart(PageCanvas& c, const QRectF& r, bool withText = true)
    {
        c.ForeColor = Qt::black;
        c.PenStyle = 1;
        c.PenWidth = 1;
        c.DrawRect(r.left(), r.top(), r.width(), r.height());
        c.PenWidth = 0;
        c.DrawLine(r.left(), r.center().y(), r.right(), r.center().y());
        c.ForeColor = Qt::red;
        c.PenStyle = 5;
        // The limits lie equally far from the zero line: in a rectangle 2000 high, at 400 and 1600
        // with zero at 1000.
        c.DrawLine(r.left(), r.top() + r.height() * 0.2, r.right(), r.top() + r.height() * 0.2);
        c.DrawLine(r.left(), r.top() + r.height() * 0.8, r.right(), r.top() + r.height() * 0.8);
        c.ForeColor = Qt::blue;
        c.PenStyle = 1;
        c.PenWidth = 2;
        QPolygonF pts;
        const double ys[] = {0.5, 0.35, 0.6, 0.45, 0.7, 0.4};
        // Each point stands in the middle of one of six equal columns: 3400 wide, the first is
        // about 283 from the left edge. A larger fraction lies lower.
        for (int i = 0; i < 6; ++i)
            pts << QPointF(r.left() + r.width() * (i + 0.5) / 6, r.top() + r.height() * ys[i]);
        c.DrawPolygon(pts, false);
        // Leaving here keeps the canvas font untouched, but the pen stays blue and 2 wide for
        // whatever is drawn next.
        if (!withText)
            return;
        c.Font.size = 8;
        c.ForeColor = Qt::black;
        c.DrawTextAt(QStringLiteral("㎝"), r.left() + 40, r.top() + 40);
    }

private:
    int m_records;
};

} // namespace sample
