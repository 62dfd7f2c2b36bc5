#include "sheets/family/SheetReportFrame.h"

#include "chart/Chart.h"
#include "core/Mod_DBIO.h"
#include "forms/MsgBox.h"
#include "report/PageRecorder.h"
#include "report/ReportViewer.h"
#include "report/TextLayout.h"
#include "shell/Mod_Reports.h"
#include "vb/Error.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace family {

std::pair<double, double> printedSpan(const report::TextControl& c)
{
    const report::TextBox box = c.textBox({});
    const report::FittedText fit = report::fitText(c.displayText(), c.Font, box);
    double width = 0;
    for (const QString& line : fit.text.split(QLatin1Char('\n')))
        width = std::max(width, report::textWidth(line, fit.font));
    const double left = report::lineLeft(box, width);
    return {left, left + width};
}

void holdWithin(report::TextControl& c, const QRectF& designed, double from, double to)
{
    c.Left = designed.left();
    c.Top = designed.top();
    c.Width = designed.width();
    c.Height = designed.height();
    const auto [left, right] = printedSpan(c);
    if (left >= from && right <= to)
        return;
    c.Left = std::max(designed.left(), from);
    c.Width = std::max(0.0, std::min(designed.right(), to) - c.Left);
}

void SheetReportFrame::ActiveReport_ToolbarClick(report::Tool& tool)
{
    Mod_Reports::gsReportToolbarClick(*this, tool);
}

void SheetReportFrame::ActiveReport_PageStart()
{
    // The sheet's own page number, as its form shows it: a run prints one
    // page of the sheet, whose first report page is the sheet's page.
    const long first = mtypSheetKey.ページ番号 > 0 ? mtypSheetKey.ページ番号 : 1;
    if (auto* page = control<report::Label>(QStringLiteral("lblPage")))
        page->Caption = QString::number(first + pageNumber() - 1);
}

void SheetReportFrame::PageFooter_Format()
{
    // The footer's lines stand at the top of their boxes, the paper's edge
    // 5 mm under them: a box is one line high, so its line is not moved
    // under the box's top as a text laid under a rule is.
    auto oneLine = [](report::Field& f) { f.Height = std::min(f.Height, report::lineHeight(f.Font)); };
    if (auto* name = control<report::Field>(QStringLiteral("FooterNm"))) {
        name->DataValue = Mod_Reports::gfGetFooterCompanyName();
        oneLine(*name);
    }
    if (auto* version = control<report::Field>(QStringLiteral("FooterVer"))) {
        version->DataValue = Mod_Reports::gfGetFooterVersion();
        oneLine(*version);
    }
}

bool SheetReportFrame::setUpPage(const char* reportName)
{
    struct PageSetUp
    {
        const char* report;
        int orientation;
        double left, right, top, bottom;
    };
    // The edge-to-edge sheets keep every mark 5 mm inside the paper: A040's
    // footer ends 5 mm above the paper's bottom edge on a bottom margin of 210,
    // and a top margin of 380 leaves its sections room above it.
    static const PageSetUp table[] = {
        {"rptA030", 2, 400, 0, 710, 570},      {"rptA040", 2, 300, 0, 380, 210},
        {"rptA170", 2, 740, 0, 590, 840},      {"rptA180", 1, 500, 0, 400, 680},
        {"rptA390", 2, 400, 0, 700, 850},      {"rptA390Child", 2, 500, 0, 680, 450},
        {"rptA360", 2, 480, 0, 700, 400},      {"rptA370", 2, 480, 0, 700, 400},
        {"rptA380", 2, 500, 0, 500, 1000},
        {"rptA340", 1, 300, 0, 500, 900},
        {"rptA060", 2, 550, 0, 600, 565},
        {"rptA050", 2, 400, 0, 1300, 1000},
        {"rptASuiro", 2, 900, 0, 648, 520},
        // Header, 29 rows and footer take 10500 twips: these margins leave 10606.
        {"rptA100", 2, 550, 0, 600, 700},
        {"rptA230", 2, 480, 0, 840, 350},      {"rptA240", 2, 480, 0, 840, 350},
        {"rptA160", 2, 1080, 0, 550, 400},
        {"rptA220", 1, 580, 0, 1340, 600},
        {"rptA320", 1, 370, 0, 550, 1778},
        // A400's sections are 714 twips taller than A4 landscape leaves
        // between its margins: the bottom margin gives them up (one page).
        {"rptA400", 2, 1020, 0, 940, 206},
        // Header, twelve lines and footer take 10335 twips: a bottom margin
        // of 850 leaves 10376, so a page holds them all.
        {"rptA150_1", 2, 500, 0, 680, 850},    {"rptA150_2", 2, 500, 0, 680, 450},
    };
    for (const auto& row : table)
        if (std::strcmp(row.report, reportName) == 0) {
            PageSettings.PaperSize = 9;
            PageSettings.Orientation = row.orientation;
            PageSettings.LeftMargin = row.left;
            PageSettings.RightMargin = row.right;
            PageSettings.TopMargin = row.top;
            PageSettings.BottomMargin = row.bottom;
            hideEnginePrintTools();
            return true;
        }
    return false;
}

bool SheetReportFrame::previewOpen() const
{
    return viewer() && viewer()->isVisible();
}

long SheetReportFrame::outputByMode(long aenmRpt)
{
    // Any other mode still runs the report (every event fires), it only
    // outputs nothing.
    return Mod_Reports::gfRunReportOutput(*this, aenmRpt);
}

void SheetReportFrame::showKijuntiError()
{
    forms::gfMsgWarning("基準値データ取得に失敗しました\r\n処理を中止します", "DBエラー");
}

long SheetReportFrame::readFirstRow(const std::string& sql, std::vector<vb::Variant>& values)
{
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon))
        return status;
    long status = 1;
    try {
        if (!rs->eof()) {
            values.clear();
            for (int f = 0; f < rs->fieldCount(); ++f)
                values.push_back(rs->Fields(f).Value());
            status = 0;
        }
    } catch (const vb::Error& e) {
        status = e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return status;
}

void SheetReportFrame::hideEnginePrintTools()
{
    for (int i = 0; i < 2 && i < toolbar().Count(); ++i)
        toolbar().Tools(i).setVisible(false);
}

report::Label& SheetReportFrame::label(report::Section& s, const QString& name, double left,
                                       double top, double width, double height,
                                       const QString& caption, double points, report::Align align)
{
    auto& l = s.add<report::Label>(name, QRectF(left, top, width, height), caption);
    l.Font.size = points;
    l.Alignment = align;
    l.WordWrap = false;
    return l;
}

report::Field& SheetReportFrame::field(report::Section& s, const QString& name, double left,
                                       double top, double width, double height,
                                       const QString& format, report::Align align, double points)
{
    auto& f = s.add<report::Field>(name, QRectF(left, top, width, height));
    f.OutputFormat = format;
    f.Alignment = align;
    f.Font.size = points;
    f.WordWrap = false;
    return f;
}

void SheetReportFrame::placeItems(report::Section& s, std::span<const LayoutItem> items)
{
    auto member = [](const std::vector<double>& v, int i) {
        return v.size() == 1 ? v[0] : v[std::size_t(i)];
    };
    for (const LayoutItem& item : items)
        for (int i = 0; i < item.count; ++i) {
            const double l = member(item.left, i), t = member(item.top, i),
                         w = member(item.width, i), h = member(item.height, i);
            const QString text = QString::fromUtf8(item.text);
            report::TextControl* c = nullptr;
            if (item.kind == 'L') {
                const QString name = item.name ? QString::fromUtf8(item.name)
                                               : QStringLiteral("Label%1").arg(++m_labelCount);
                c = &label(s, name, l, t, w, h, text, item.points, item.align);
            } else {
                const QString name = item.count == 1 ? text : text + QString::number(i + 1);
                c = &field(s, name, l, t, w, h,
                           item.format ? QString::fromUtf8(item.format) : QString(), item.align,
                           item.points);
            }
            if (item.proportional)
                c->Font.name = QStringLiteral("ＭＳ Ｐ明朝");
        }
}

void SheetReportFrame::hline(report::Section& s, double x1, double x2, double y, int weight)
{
    s.add<report::Line>(QStringLiteral("linH%1").arg(++m_lineCount), x1, y, x2, y, weight);
}

void SheetReportFrame::vline(report::Section& s, double x, double y1, double y2, int weight)
{
    s.add<report::Line>(QStringLiteral("linV%1").arg(++m_lineCount), x, y1, x, y2, weight);
}

void SheetReportFrame::verticalCaption(report::Section& s, const QString& baseName,
                                       const QString& text, double left, double top, double width,
                                       double height, double points)
{
    const double step = text.isEmpty() ? 0 : height / text.size();
    for (int i = 0; i < text.size(); ++i)
        label(s, baseName + QString::number(i + 1), left, top + i * step, width, step,
              text.mid(i, 1), points);
}

void SheetReportFrame::chartFrom(report::Section& s, const QString& name, const QRectF& rect,
                                 chart::Chart& source, const QString& face)
{
    auto& c = s.add<report::Chart>(name, rect);
    chart::Chart* src = &source;
    m_chartSources[name] = src;
    c.Draw = [src, face](report::PageCanvas& canvas, const QRectF& area) {
        report::PageRecorder device(canvas, area);
        QPainter p(&device);
        // The chart draws in screen pixels; a page has 15 twips to the pixel.
        p.scale(15.0, 15.0);
        QFont font(face);
        font.setPixelSize(9);
        p.setFont(font);
        src->render(p, QRectF(0, 0, area.width() / 15.0, area.height() / 15.0));
    };
}

chart::Chart* SheetReportFrame::chartSource(const QString& name) const
{
    const auto it = m_chartSources.find(name);
    return it == m_chartSources.end() ? nullptr : it->second;
}

} // namespace family
