/*
 * Lays out the common parts of the printed pile sheets and fills their head. A sheet adds the page
 * header first, passes the returned section to addSketchFrame and addHeadRow, and calls showHead
 * once the fields exist, because values are assigned to controls by name. While printing,
 * PageHeader_Format draws the sketch and endPageAfterBlock decides the page breaks.
 */
#include "sheets/river_bridge_pile/PileReport.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"
#include "shell/SketchServices.h"

#include <cmath>

namespace river_bridge_pile {

namespace {

using report::Align;

// Left, top, width and height: the right edge is at 12416 and the bottom at 3288, inside the
// header's 4395. Both the printed frame and the sketch use it, so they stay aligned.
const QRectF SketchFrame(5896, 1304, 6520, 1984);
constexpr double HeaderHeight = 4395, FooterHeight = 375;

} // namespace

PileReport::PileReport(const char* headTable, const char* sketchColumn)
    : m_headTable(headTable), m_sketchColumn(sketchColumn)
{
}

report::Section& PileReport::addPageHeader(const QString& title, double titleLeft,
                                           double titleWidth, double ruleLeft, double ruleRight,
                                           const char* pageCaption, const char* measurerCaption)
{
    PrintWidth = 16358;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"),
                            HeaderHeight);
    label(head, QStringLiteral("Label_Head"), titleLeft, 100, titleWidth, 420, title, 16);
    hline(head, ruleLeft, ruleRight, 560);
    label(head, QStringLiteral("lblPage"), 14600, 200, 600, 260, QString(), 10, Align::Right);
    label(head, QString::fromUtf8(pageCaption), 15250, 200, 800, 260, QStringLiteral("ページ"), 10,
          Align::Left);
    label(head, QString::fromUtf8(measurerCaption), 12600, 700, 1000, 260,
          QStringLiteral("測定者："), 10, Align::Left);
    field(head, QStringLiteral("f測定者"), 13600, 700, 2500, 260, {}, Align::Left, 10);
    return head;
}

report::Shape& PileReport::addSketchFrame(report::Section& head, const char* captionName)
{
    label(head, QString::fromUtf8(captionName), 5896, 1030, 1500, 260, QStringLiteral("杭配置図"),
          10, Align::Left);
    return head.add<report::Shape>(QStringLiteral("imgMame"), SketchFrame);
}

void PileReport::addHeadRow(report::Section& head, const char* captionName,
                            const QString& caption, double top, const char* fieldName)
{
    label(head, QString::fromUtf8(captionName), 300, top, 900, 260, caption, 10, Align::Left);
    if (fieldName)
        field(head, QString::fromUtf8(fieldName), 1250, top, 4300, 260, {}, Align::Left, 10);
}

void PileReport::addPageFooter(std::initializer_list<std::pair<double, double>> rules)
{
    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"),
                            FooterHeight);
    for (const auto& [left, right] : rules)
        hline(foot, left, right, 0);
    field(foot, QStringLiteral("FooterNm"), 8500, 80, 3800, 250, {}, Align::Left, 10);
    field(foot, QStringLiteral("FooterVer"), 12400, 80, 3000, 250, {}, Align::Right, 9);
}

void PileReport::showHead(const std::function<vb::Variant(const char* column)>& value)
{
    // Each field is found as "f" plus its column name, for example f杭径 for 杭径, so a sheet must
    // name its head fields this way. A null value is passed through gfNullToStr first.
    for (const char* c : {"測定者", "工種名称", "種別名称", "杭径", "杭長"})
        control<report::Field>(QStringLiteral("f") + QString::fromUtf8(c))->DataValue =
            Mod_ValCheck::gfNullToStr(value(c));
    for (const char* f : {"f杭径", "f杭長"})
        control<report::Field>(QString::fromUtf8(f))->OutputFormat = QStringLiteral("#0.00");
}

void PileReport::endPageAfterBlock(long& printed, long lines)
{
    // The caller keeps the count, and `lines` must not be zero. With 15 lines, the 15th detail
    // sets After and the 16th sets None again; without that reset the one Detail section would
    // keep breaking after each line.
    section(report::SectionType::Detail)->NewPage =
        ++printed % lines == 0 ? report::Section::After : report::Section::None;
}

void PileReport::PageHeader_Format()
{
    // The frame is placed relative to the margins, while the canvas is drawn on in page
    // coordinates: a left margin of 200 moves the left edge from 5896 to 6096. The call takes the
    // four edges, not width and height.
    const QRectF r = SketchFrame.translated(PageSettings.LeftMargin, PageSettings.TopMargin);
    shell::sketchServices().gfDrawMamezuOnCanvas(
        Canvas(), mtypSheetKey.管理番号, mtypSheetKey.ページ番号, mtypSheetKey.様式枝番号,
        std::lround(r.left()), std::lround(r.top()), std::lround(r.right()),
        std::lround(r.bottom()), m_headTable, m_sketchColumn);
}

} // namespace river_bridge_pile
