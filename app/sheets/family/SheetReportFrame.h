#pragma once

// The report frame of the sheet family: what every sheet report shares on
// top of the report engine. It keeps the sheet key, runs the output step by
// mode, answers the viewer's print tool, and builds layouts from small
// helpers (labels, fields, ruling lines, vertical captions, charts drawn
// from a chart control).

#include "core/SheetKey.h"
#include "report/ActiveReport.h"
#include "shell/ISheetReport.h"

#include "vb/Variant.h"

#include <QString>

#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace chart {
class Chart;
}

namespace family {

// One row of a layout table: a label (kind 'L', `text` its caption) or a
// field (kind 'F', `text` its name, or its stem when `count` > 1: the
// members are the stem and 1..count). Where a position list holds one
// value it stands for every member.
struct LayoutItem
{
    char kind;
    const char* text;
    int count;
    std::vector<double> left, top, width, height;
    double points;
    report::Align align;
    bool proportional = false;   // "ＭＳ Ｐ明朝"
    const char* format = nullptr; // output format of a field
    const char* name = nullptr;   // a label other code finds by name
};

// Where the printed lines of a text control lie across its box, at the
// size the page fits them to: the left and right edge of the widest.
std::pair<double, double> printedSpan(const report::TextControl& c);

// A text whose designed box reaches past the room it has between its
// neighbours (a caption's next word, a unit, a column's rules): it keeps
// `designed` while its printed line lies within `from`..`to`, so an
// ordinary value stands where the layout puts it; a longer one gets the
// part of the designed box within them, where the page shrinks it to fit
// or cuts it and says so.
void holdWithin(report::TextControl& c, const QRectF& designed, double from, double to);

class SheetReportFrame : public report::ActiveReport,
                         public shell::ISheetReport,
                         public shell::IPreviewState
{
public:
    // Tool 1 prints without a dialog.
    void ActiveReport_ToolbarClick(report::Tool& tool) override;
    // The page number in `lblPage`, where the layout has one: the sheet's
    // page number for its first report page, counting on from there.
    void ActiveReport_PageStart() override;
    // The own company's name in `FooterNm` and the edition in `FooterVer`,
    // where the layout has them; the company row is read for every page.
    void PageFooter_Format() override;
    bool previewOpen() const override;
    // The chart a chart control of the layout draws (`chartFrom`), or null.
    chart::Chart* chartSource(const QString& name) const;

protected:
    // Runs the report and prints, previews or exports it by mode; another
    // mode runs it and outputs nothing. 0, or the status of an output that
    // failed and was reported.
    long outputByMode(long aenmRpt);

    // The tolerance message of the family's reports.
    static void showKijuntiError();

    // The columns of the first row `sql` gives, read once (the report keeps
    // them while it runs): 0, 1 when there is no row, or the error number.
    static long readFirstRow(const std::string& sql, std::vector<vb::Variant>& values);

    // The first two tools of the viewer (its own print tools) are off; the
    // frame gives the third the print role before a preview.
    void hideEnginePrintTools();

    // Paper A4 in the orientation (1 portrait, 2 landscape) and the margins
    // of the family's page set-up table for `reportName` ("rptA030"), then
    // the viewer's tools; false for a name the table does not hold.
    bool setUpPage(const char* reportName);

    report::Label& label(report::Section& s, const QString& name, double left, double top,
                         double width, double height, const QString& caption, double points = 9,
                         report::Align align = report::Align::Center);
    report::Field& field(report::Section& s, const QString& name, double left, double top,
                         double width, double height, const QString& format = {},
                         report::Align align = report::Align::Right, double points = 8);
    // Places the labels and fields of a layout table; labels without a name
    // of their own are named "Label" and a running number.
    void placeItems(report::Section& s, std::span<const LayoutItem> items);
    void hline(report::Section& s, double x1, double x2, double y, int weight = 0);
    void vline(report::Section& s, double x, double y1, double y2, int weight = 0);
    // One label per character, top to bottom, spread over the height.
    void verticalCaption(report::Section& s, const QString& baseName, const QString& text,
                         double left, double top, double width, double height, double points = 9);
    // A chart control that paints `source` into its rectangle on each page,
    // its texts in `face` (a screen family).
    void chartFrom(report::Section& s, const QString& name, const QRectF& rect,
                   chart::Chart& source, const QString& face = QStringLiteral("IPAGothic"));

    SheetKey mtypSheetKey;

private:
    std::map<QString, chart::Chart*> m_chartSources;
    int m_lineCount = 0;
    int m_labelCount = 0;
};

} // namespace family
