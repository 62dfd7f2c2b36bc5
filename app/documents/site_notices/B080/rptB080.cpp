/*
 * Prints the one-page notice from a fixed layout that is filled from three records. The
 * constructor builds the labels and rules out of the tables below, runLoaders opens the notice,
 * the job and the own company, and ActiveReport_ReportStart copies their values into the labels
 * and closes each record after its last use. kTexts pairs labels with columns and serves both that
 * copying and labelOf. A label is found by its name, so a name has to be spelled the same in
 * kLabels, kTexts and the setCaption calls.
 */
#include "documents/site_notices/B080/rptB080.h"

#include <cstring>

#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentDates.h"
#include "documents/site_notices/B080/modB080.h"
#include "vb/Format.h"

using contract::LabelSpec;
using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left;

// A row gives name, left, top, width, height, font size, alignment and, for fixed wording, the
// text. Rows without a text get theirs in ActiveReport_ReportStart. The cubic-metre unit takes two
// rows: Label113 prints the ｍ and Label124 a 6-point 3, set 25 units higher.
const LabelSpec kLabels[] = {
    {"lblTeisyutu", 7200, 964, 2409, 245, 11.5, L},
    {"lblUkeiresaki", 1020, 1616, 3062, 245, 11.5, L},
    {"Label1", 4050, 1620, 525, 245, 11.5, L, "様"},
    {"Label2", 4904, 2381, 1757, 245, 11.5, L, "会　 社 　名："},
    {"lblKaisya", 6520, 2381, 3430, 245, 11.5, L},
    {"Label3", 4904, 3005, 1757, 245, 11.5, L, "現場代理人名："},
    {"lblDairinin", 6520, 3005, 3401, 245, 11.5, L},
    {"Label6", 765, 3543, 8816, 255, 11.5, L,
     "　下記のとおり、貴区市町村内への受入れ先に建設発生土を搬出いたしますので、お"},
    {"Label129", 765, 3798, 8816, 255, 11.5, L, "知らせいたします。"},
    {"Label100", 855, 4380, 2265, 225, 10, L, "工　　事　　件　　名"},
    {"lblKenmei", 3438, 4252, 6455, 425, 10, L},
    {"Label99", 855, 4935, 2280, 225, 10, L, "工　　事　　場　　所"},
    {"lblBasyo", 3438, 4819, 6455, 425, 10, L},
    {"Label98", 855, 5895, 2280, 225, 10, L, "工　　事　　概　　要"},
    {"lblGaiyou", 3438, 5584, 6455, 851, 10, L},
    {"Label97", 855, 6825, 2280, 225, 10, L, "工 事 発 注 機 関 名"},
    {"lblKoujiKikan", 3438, 6825, 6455, 255, 10, L},
    {"Label96", 855, 7380, 2265, 225, 9, L, "工事監督員又は担当者名"},
    {"lblKantoku", 3438, 7370, 6455, 255, 10, L},
    {"Label95", 855, 7920, 2280, 225, 10, L, "連絡先機関・電話番号"},
    {"lblRenrakuKikan", 3438, 7920, 3855, 255, 10, L},
    {"Label16", 7395, 7920, 2505, 255, 10, L, "(TEL：　　　　　　　　)"},
    {"lblRenrakuTel", 8085, 7920, 1375, 255, 10, L},
    {"Label94", 855, 8460, 2280, 225, 10, L, "工 事 請 負 業 者 名"},
    {"lblUkeoi", 3438, 8460, 6455, 255, 10, L},
    {"Label93", 855, 9015, 2265, 225, 10, L, "担当者名 ・ 電話番号"},
    {"lblTantou", 3438, 9015, 3855, 255, 10, L},
    {"Label127", 7398, 9014, 2495, 255, 10, L, "(TEL：　　　　　　　　)"},
    {"lblTantouTel", 8079, 9014, 1375, 255, 10, L},
    {"Label91", 855, 9555, 2280, 225, 10, L, "建設発生土の運搬業者"},
    {"lblUnpanGyou", 3438, 9555, 6455, 255, 10, L},
    {"Label128", 855, 10110, 2265, 255, 9, L, "建設発生土の受入先名等"},
    {"lblUkeireEtc", 3438, 10110, 6455, 255, 10, L},
    {"Label90", 855, 10650, 2280, 255, 10, L, "住　　　　　　　　所"},
    {"lblAddress", 3438, 10650, 6455, 255, 10, L},
    {"Label101", 855, 11205, 2280, 255, 10, L, "建設発生土の運搬経路"},
    {"lblUnpanKeiro", 3435, 11205, 1755, 255, 10, L, "（別添図面通り）"},
    {"Label102", 855, 11760, 2280, 255, 10, L, "建設発生土の搬出時期"},
    {"lblHansyutuStart", 3438, 11760, 2910, 255, 10, L},
    {"Label126", 6555, 11760, 270, 255, 11.5, L, "～"},
    {"lblHansyutuEnd", 7035, 11760, 2865, 255, 10, L},
    {"Label103", 855, 12315, 2280, 255, 9, L, "建設発生土の土質、土量"},
    {"Label114", 3435, 12315, 765, 255, 10, L, "土質："},
    {"lblTutisitu", 4200, 12315, 2445, 255, 10, L},
    {"Label120", 6705, 12315, 945, 255, 10, L, "搬出量："},
    {"lblRyou", 7670, 12315, 1845, 255, 10, L},
    {"Label113", 9605, 12315, 285, 255, 10, L, "ｍ"},
    {"Label124", 9771, 12290, 114, 198, 6, L, "3"},
};

// The free room of the orderer's line above its rule and of the soil's row:
// the form takes sixty characters for each.
const contract::RoomSpec kRooms[] = {
    {"lblUkeiresaki", 1020, 1380, 3030, 480},
    {"lblTutisitu", 4200, 12150, 2445, 530},
};

// A row is the height of the rule, then where it starts and ends across the page. The rules at
// 7190, 7740 and 8840 start at 3320, so they part the values but leave the caption column open.
// The rule at 1871 runs under the addressee, whose room in kRooms ends at 1380 + 480 = 1860, just
// above it.
const contract::RuleSpec kHorizontal[] = {
    {0, 510, 10000},     {12690, 510, 10000}, {4200, 510, 10000},  {4750, 510, 10000},
    {5300, 510, 10000},  {6640, 510, 10000},  {8290, 510, 10000},  {9390, 510, 10006},
    {9940, 510, 10000},  {10490, 510, 10000}, {11040, 510, 10000}, {11590, 510, 10000},
    {12140, 510, 10000}, {7190, 3320, 10000}, {7740, 3320, 10000}, {8840, 3320, 10000},
    {1871, 992, 4394},   {2636, 4904, 9808},  {3260, 4904, 9808},
};
// Here the first figure is the distance from the left, followed by top and bottom. 510 and 10000
// are the outer edges; 3320 parts captions from values and starts at 4200, where the table begins.
const contract::RuleSpec kVertical[] = {
    {510, 0, 12690}, {10000, 0, 12690}, {3320, 4200, 12690}};

// The head's texts and the labels they print in.
const std::pair<const char*, const char*> kTexts[] = {
    {"lblUkeiresaki", "受入先"},       {"lblGaiyou", "工事概要"},
    {"lblKoujiKikan", "工事発注機関名"}, {"lblKantoku", "監督員"},
    {"lblRenrakuKikan", "連絡先機関"}, {"lblRenrakuTel", "連絡先電話番号"},
    {"lblUkeoi", "請負業者名"},        {"lblTantou", "担当者"},
    {"lblTantouTel", "担当者電話番号"}, {"lblUnpanGyou", "運搬業者名"},
    {"lblUkeireEtc", "受入先名等"},    {"lblAddress", "受入先住所"},
    {"lblTutisitu", "土質"}};
// The haulage days' blank and era forms.
const char* const kPeriodBlank = "　　 　　年　　 月　　 日";
// ggg is the era's name and e the year within the era, so the first year of an era prints as 1.
const char* const kPeriodFormat = "ggg　e 年　m 月　d 日";

} // namespace

// Walks kTexts and compares the column names by content, not by pointer. The dates, the quantity
// and the job's columns are not in kTexts and give an empty name.
QString rptB080::labelOf(const char* column)
{
    for (auto [labelName, c] : kTexts)
        if (std::strcmp(c, column) == 0)
            return QString::fromUtf8(labelName);
    return {};
}

rptB080::rptB080()
{
    documentName = QStringLiteral("建設発生土搬出のお知らせ");
    PrintWidth = 10890;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    // The height of 12960 has to hold the lowest rule, at 12690; a longer table needs a higher
    // section.
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 12960);
    auto& title = label(detail, QStringLiteral("lblTitle"), 3285, 345, 4560, 345,
                        QStringLiteral("建設発生土搬出のお知らせ"), 16, L);
    title.Font.bold = true;
    addLabels(detail, kLabels);
    addRooms(kRooms);
    // The label is looked up by name, so this comes after addLabels has made it.
    for (const char* proportional : {"Label96"})
        control<report::Label>(QString::fromUtf8(proportional))->Font.name =
            QStringLiteral("ＭＳ Ｐ明朝");
    addRules(detail, kHorizontal, kVertical);
    addFooter(360, 3430, 57, 3430, 7115, 57, 2948);
}

// The notice is chosen by mtypSheetKey, which must be set before this runs. The status of the
// shared opener is handed on unchanged.
long rptB080::runLoaders()
{
    return mfOpenRecordJobAndOwnCompany(m_head, modB080::gfGetSqlHead(mtypSheetKey.管理番号), m_job, m_own);
}

void rptB080::ActiveReport_DataInitialize()
{
    setUpPage(1400, 500, 600, 0);
    clearLabels(kLabels, {});
}

// Values are taken while their record is open: everything from m_head comes before its close, then
// the job's, then the own company's. A new field has to be read above the close of the record it
// comes from.
void rptB080::ActiveReport_ReportStart()
{
    auto text = [](const Mod_DBIO::AdoRecordset& rs, const char* column) {
        return gfNullToStr(rs->value(column));
    };
    setCaption("lblTeisyutu", contract::eraOrBlank(m_head->value("提出日付"), "ggg e年 m月 d日"));
    for (auto [labelName, column] : kTexts)
        setCaption(labelName, text(m_head, column));
    // A new notice holds Null here and leaves the place before the unit empty. A quantity of
    // 1234.5 prints as 1,234.500, and a fourth decimal is rounded away.
    const vb::Variant ryou = m_head->value("搬出量");
    // A quantity below one keeps its leading zero: ".250" reads as 250.
    setCaption("lblRyou", ryou.isNull() ? std::string() : vb::Format(ryou, "###,##0.000"));
    // Both haulage days are Null in a new notice. They pass their own blank form, which keeps the
    // signs for year, month and day on the page; the submission date above passes none.
    setCaption("lblHansyutuStart",
               contract::eraOrBlank(m_head->value("搬出開始日"), kPeriodFormat, kPeriodBlank));
    setCaption("lblHansyutuEnd",
               contract::eraOrBlank(m_head->value("搬出終了日"), kPeriodFormat, kPeriodBlank));
    Mod_DBIO::gfCloseRecordset(m_head);
    // The notice's row has a column 現場代理人名 too, but the name printed is the one in the job's
    // record.
    setCaption("lblDairinin", text(m_job, "現場代理人名"));
    setCaption("lblKenmei", text(m_job, "工事名称"));
    setCaption("lblBasyo", text(m_job, "工事箇所"));
    Mod_DBIO::gfCloseRecordset(m_job);
    setCaption("lblKaisya", text(m_own, "請負者商号"));
    Mod_DBIO::gfCloseRecordset(m_own);
}
