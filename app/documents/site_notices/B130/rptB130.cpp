/*
 * Lays out one page at fixed coordinates and fills it from two recordsets. The constructor makes
 * the labels and rules from the tables below, runLoaders opens the head and body sets, and
 * ReportStart moves their values into the captions and closes them. Item labels are found by name
 * only, so laying out, clearing and filling all take the name from itemName.
 */
#include "documents/site_notices/B130/rptB130.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentDates.h"
#include "documents/site_notices/B130/modB130.h"
#include "report/ReportControl.h"

#include <array>

using contract::LabelSpec;
using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left;
constexpr Align C = Align::Center;

// The two entries without a caption, lblKoujimei and lblKijiran, get their text in ReportStart.
const LabelSpec kLabels[] = {
    {"Label2", 705, 1335, 1050, 435, 14.5, L, "工事名"},
    {"lblKoujimei", 1757, 1332, 5840, 596, 14.5, L},
    {"Label3", 480, 2385, 1620, 375, 12, C, "段階確認項目"},
    {"Label4", 2745, 2385, 1395, 375, 12, C, "確認年月日"},
    {"Label5", 4680, 2385, 1905, 375, 12, C, "確　認　箇　所"},
    {"Label6", 7110, 2205, 1395, 255, 12, C, "合　　　否"},
    {"Label9", 6870, 2550, 915, 255, 12, C, "合　格"},
    {"Label10", 7905, 2550, 915, 255, 12, C, "不合格"},
    {"Label7", 9270, 2205, 2325, 255, 12, C, "確認印（又は署名）"},
    {"Label11", 9195, 2550, 915, 255, 12, C, "監督員"},
    {"Label12", 10545, 2550, 1395, 255, 12, C, "現場代理人"},
    {"Label8", 12225, 2385, 1680, 255, 12, C, "備　　　　考"},
    {"Label13", 5865, 6465, 2385, 255, 12, C, "記　　　事　　　覧"},
    {"lblKijiran", 120, 7065, 13775, 2170, 10, L},
};

// The item labels of a row: name stem, left, top offset, width, height.
struct ItemLabel
{
    const char* stem;
    // The body field printed in the label; it must be among the columns gfGetSqlBody selects.
    const char* column;
    // dy is added to the row's top: the remark's -100 lifts its taller box, in row 1 to 3061 - 100
    // = 2961.
    int left, dy, width, height;
    Align align;
};
const ItemLabel kItems[] = {
    {"lblKoumoku", "段階確認項目", 113, 0, 2240, 284, L},
    {"lblKakuninbi", "確認年月日", 2540, 20, 1750, 225, C},
    {"lblkasyo", "確認箇所", 4422, 0, 2239, 284, L},
    {"lblGoukaku", "合格", 6885, 0, 765, 255, C},
    {"lblFugoukaku", "不合格", 7909, 0, 765, 255, C},
    {"lblBikou", "備考", 12015, -100, 1965, 465, L},
};
// Each top lies between two full-width rules of kHorizontal, as 3061 between 2835 and 3515; move
// both together.
constexpr std::array<int, 5> kRowTops = {3061, 3742, 4422, 5102, 5783};

// A rule is its fixed coordinate, then its start and end along the other axis: {2494, 6746, 11962}
// lies at height 2494 and runs from 6746 to 11962.
const contract::RuleSpec kHorizontal[] = {
    {0, 0, 14003},    {9300, 0, 14003},  {2154, 0, 14003},  {2835, 0, 14003},
    {3515, 0, 14003}, {4195, 0, 14003},  {4876, 0, 14003},  {5556, 0, 14003},
    {6236, 0, 14003}, {6917, 0, 14003},  {2494, 6746, 11962}, {2013, 680, 7625},
};
const contract::RuleSpec kVertical[] = {
    {0, 0, 9300},        {14003, 0, 9300},    {2494, 2154, 6236}, {4309, 2154, 6236},
    {6746, 2154, 6236},  {8787, 2154, 6236},  {11962, 2154, 6236}, {7767, 2494, 6236},
    {10375, 2494, 6236},
};

// The row counts from 1: "lblBikou" and 3 give "lblBikou3".
std::string itemName(const ItemLabel& item, int row)
{
    return item.stem + std::to_string(row);
}

} // namespace

rptB130::rptB130()
{
    documentName = QStringLiteral("段　階　確　認　表");
    PrintWidth = 14100;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 9400);
    label(detail, QStringLiteral("Label1"), 5325, 375, 3120, 345,
          QStringLiteral("段　階　確　認　表"), 16, L);
    addLabels(detail, kLabels);
    for (int r = 1; r <= 5; ++r)
        for (const ItemLabel& item : kItems) {
            auto& l = label(detail, QString::fromStdString(itemName(item, r)), item.left,
                            kRowTops[r - 1] + item.dy, item.width, item.height, QString(), 10,
                            item.align);
            l.WordWrap = true;
        }
    addRules(detail, kHorizontal, kVertical);
    addFooter(360, 7512, 57, 3430, 11197, 57, 2948);
}

// The body set is opened only when the head set opened; the first non-zero status is returned.
long rptB130::runLoaders()
{
    const long sysId = mtypSheetKey.管理番号;
    if (long s = openReportSet(m_head, modB130::gfGetSqlReportHead(sysId)); s != 0)
        return s;
    return openReportSet(m_body, modB130::gfGetSqlBody(sysId));
}

void rptB130::ActiveReport_DataInitialize()
{
    setUpPage(1600, 500, 1450, 0, true);
    clearLabels(kLabels, {});
    for (int r = 1; r <= 5; ++r)
        for (const ItemLabel& item : kItems)
            setCaption(itemName(item, r).c_str(), {});
}

void rptB130::ActiveReport_ReportStart()
{
    setCaption("lblKoujimei", gfNullToStr(m_head->value("工事名称")));
    setCaption("lblKijiran", gfNullToStr(m_head->value("記事覧")));
    Mod_DBIO::gfCloseRecordset(m_head);
    // Ends at the last record or the fifth row, whichever comes first, so rows without a record
    // are not touched here.
    for (int r = 1; !m_body->eof() && r <= 5; m_body->MoveNext(), ++r)
        for (const ItemLabel& item : kItems) {
            // Only the date goes through the era format. The string_view makes the comparison by
            // text; two plain pointers would compare addresses.
            const vb::Variant v = m_body->value(item.column);
            const std::string text = std::string_view(item.column) == "確認年月日"
                                         ? contract::eraOrBlank(v, "ggge年m月d日", "")
                                         : gfNullToStr(v);
            setCaption(itemName(item, r).c_str(), text);
        }
    Mod_DBIO::gfCloseRecordset(m_body);
}
