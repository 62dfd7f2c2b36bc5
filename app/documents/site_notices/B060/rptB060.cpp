/*
 * Lays out and fills a one-page printed form with a ten-line table. The constructor places labels,
 * rules and footer fields from the tables below. runLoaders opens four recordsets, and
 * ActiveReport_ReportStart copies their values into the captions, closing each one when it is done
 * with it. Labels are found by name, so the names in the tables and those used for clearing and
 * filling must agree. Detail_Format supplies the two footer texts.
 */
#include "documents/site_notices/B060/rptB060.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentDates.h"
#include "documents/site_notices/B060/modB060.h"
#include "report/ReportControl.h"
#include "shell/Mod_Reports.h"

#include <array>

using contract::LabelSpec;
using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left;
constexpr Align C = Align::Center;

// The order is name, left, top, width, height, points, alignment and text; the text may be left
// out.
const LabelSpec kLabels[] = {
    {"lblTeisyutu", 7357, 860, 2352, 247, 11.5, L},
    {"Label121", 960, 2640, 1350, 245, 11.5, L, "監　督　員"},
    {"lblKantoku1", 2324, 2633, 2155, 245, 11.5, L},
    {"Label1", 4500, 2640, 465, 245, 11.5, L, "様"},
    {"Label2", 4395, 3540, 1515, 247, 11.5, L, "請負会社名"},
    {"lblUkeoi", 6180, 3538, 3741, 247, 11.5, L},
    {"Label3", 4395, 3970, 1785, 247, 11.5, L, "現場代理人氏名"},
    {"lblDairinin", 6180, 3968, 2919, 247, 11.5, L},
    {"Label16", 9180, 3970, 465, 245, 11.5, L, "印"},
    {"Label6", 1162, 5017, 7852, 255, 11.5, L,
     "　次の工事については、下記のとおり保安施設の設置を完了したので写真を"},
    {"Label122", 1155, 5265, 7860, 285, 11.5, L, "添付して提出します。"},
    {"Label8", 960, 6170, 1335, 245, 11.5, L, "工　事　名"},
    {"lblkoujimei", 2806, 6168, 6265, 481, 11.5, L},
    {"Label20", 960, 6845, 1335, 245, 11.5, L, "工 事 場 所"},
    {"lblKoujiBasyo", 2806, 6844, 6293, 482, 11.5, L},
    {"Label9", 960, 7535, 1335, 245, 11.5, L, "工　　　期"},
    {"lblKoukiStart", 2805, 7528, 2381, 245, 11.5, L},
    {"Label17", 5250, 7535, 375, 225, 11.5, L, "～"},
    {"lblKoukiEnd", 5670, 7535, 2505, 245, 11.5, L},
    {"Label22", 4932, 8306, 397, 311, 12, L, "記"},
    {"Label64", 1219, 9129, 1304, 219, 10, C, "種　　　類"},
    {"Label68", 2920, 9129, 623, 219, 10, C, "数量"},
    {"Label111", 3883, 9129, 624, 219, 10, C, "単位"},
    {"Label110", 5924, 9129, 2240, 219, 10, C, "備　　　　　　　考"},
    {"Label109", 1361, 12926, 2948, 227, 10, L, "保 安 施 設 取 扱 責 任 者"},
    {"lblSekinin", 4876, 12926, 3940, 255, 10, L},
    {"Label112", 8957, 12926, 397, 255, 10, L, "印"},
    {"Label114", 794, 13436, 1105, 255, 11.5, L, "確 認 済"},
    {"lblKakunin", 2013, 13436, 2948, 255, 11.5, L},
    {"Label120", 5074, 13436, 1106, 255, 11.5, L, "監 督 員"},
    {"lblKantoku2", 6405, 13408, 2409, 255, 11.5, L},
    {"Label113", 8957, 13436, 397, 255, 10, L, "印"},
};

// The tops of the ten item rows.
constexpr std::array<int, 10> kRowTops = {9609,  9921,  10261, 10602, 10913,
                                          11254, 11565, 11906, 12217, 12557};

// An entry is y, then x from and to. 9490 and 9524 lie 34 apart and make a double line under the
// headings. From 9524 down, neighbouring lines bound the item rows: row 1, with its top at 9609,
// sits between 9524 and 9836. Moving a row therefore means moving its lines and its entry in
// kRowTops together.
const contract::RuleSpec kHorizontal[] = {
    {8929, 737, 9439},  {13209, 737, 9439}, {9490, 737, 9439},  {9524, 737, 9439},
    {9836, 737, 9439},  {10176, 737, 9439}, {10517, 737, 9439}, {10828, 737, 9439},
    {11169, 737, 9439}, {11509, 737, 9439}, {11820, 737, 9439}, {12161, 737, 9439},
    {12501, 737, 9439}, {12813, 737, 9439}, {13323, 737, 9439}, {13691, 737, 9439},
};
// Here an entry is x, then y from and to. 2750 and 3685 stop at 12813, the foot of the item rows,
// while 4734 runs on to 13209, so the strip for the person in charge has two cells instead of
// four.
const contract::RuleSpec kVertical[] = {
    {737, 8929, 13209},  {9439, 8929, 13209}, {2750, 8929, 12813}, {3685, 8929, 12813},
    {4734, 8929, 13209}, {737, 13323, 13691}, {9439, 13323, 13691}, {1843, 13323, 13691},
    {5017, 13323, 13691}, {6123, 13323, 13691},
};

constexpr const char* kDateFormat = "ggg e年 m月 d日";

} // namespace

rptB060::rptB060()
{
    documentName = QStringLiteral("保 安 施 設 設 置 完 了 届");
    PrintWidth = 10300;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 14300);
    // The border ends at 350 + 13638 = 13988, just above the footer fields at 14003, which end at
    // 14258, inside the section's 14300.
    detail.add<report::Shape>(QStringLiteral("Shape1"), QRectF(235, 350, 9728, 13638));
    auto& title = label(detail, QStringLiteral("lblTitle"), 2715, 1535, 5120, 395,
                        QStringLiteral("保 安 施 設 設 置 完 了 届"), 18, L);
    title.Font.bold = true;
    addLabels(detail, kLabels);
    // The label is looked up by name, so this has to follow addLabels.
    control<report::Label>(QStringLiteral("Label20"))->Font.name = QStringLiteral("ＭＳ Ｐ明朝");
    // Names count from 1 and kRowTops from 0: i = 2 takes top 10261 and makes lblSyurui3 to
    // lblBikou3. The loops that clear and fill the rows repeat the ten, and a larger count here
    // would read past the end of kRowTops.
    for (int i = 0; i < 10; ++i) {
        const int top = kRowTops[i];
        const QString n = QString::number(i + 1);
        // The names stay empty because they are put together below from prefix and row number. The
        // four entries must keep the order of prefixes.
        const LabelSpec row[] = {
            {"", 794, top, 1899, 227, 10, L},
            {"", 2778, top, 879, 255, 10, Align::Right},
            {"", 3742, top, 964, 227, 10, C},
            {"", 4762, top, 4649, 227, 10, L},
        };
        const char* prefixes[4] = {"lblSyurui", "lblSuuryou", "lblTani", "lblBikou"};
        for (int k = 0; k < 4; ++k) {
            auto& l = label(detail, QString::fromUtf8(prefixes[k]) + n, row[k].left, row[k].top,
                            row[k].width, row[k].height, QString(), row[k].points, row[k].align);
            l.WordWrap = true;
        }
    }
    addRules(detail, kHorizontal, kVertical);
    auto footerField = [&](const char* name, double left, double width, double points) {
        auto& f = field(detail, QString::fromUtf8(name), left, 14003, width, 255, {}, Align::Right,
                        points);
        f.Font.name = QStringLiteral("ＭＳ 明朝");
    };
    footerField("DetailName", 3317, 3430, 10);
    footerField("DetailVer", 7002, 2948, 9);
}

// Stops at the first status that is not 0 and hands it back; the recordsets after it are then not
// opened.
long rptB060::runLoaders()
{
    const long sysId = mtypSheetKey.管理番号;
    if (long s = openReportSet(m_head, modB060::gfGetSqlHead(sysId)); s != 0)
        return s;
    if (long s = openReportSet(m_body, modB060::gfGetSqlBody(sysId)); s != 0)
        return s;
    if (long s = mfOpenJob(m_job); s != 0)
        return s;
    return mfOpenOwnCompany(m_own);
}

void rptB060::ActiveReport_DataInitialize()
{
    setUpPage(1300, 600, 1100, 0);
    clearLabels(kLabels, {});
    // kLabels does not list the row labels, so they are blanked here. A sheet with fewer than ten
    // items then shows no caption of an earlier run in its unused rows.
    for (int i = 1; i <= 10; ++i)
        for (const char* prefix : {"lblSyurui", "lblSuuryou", "lblTani", "lblBikou"})
            setCaption((prefix + std::to_string(i)).c_str(), {});
}

void rptB060::ActiveReport_ReportStart()
{
    auto text = [](const Mod_DBIO::AdoRecordset& rs, const char* column) {
        return gfNullToStr(rs->value(column));
    };
    setCaption("lblTeisyutu", contract::eraOrBlank(m_head->value("提出日付"), kDateFormat));
    // Passes a blank pattern that keeps the 年, 月 and 日 marks, which the submission date above does
    // not.
    setCaption("lblKakunin", contract::eraOrBlank(m_head->value("確認済日付"),
                                                  "ggg　e 年　m 月　d 日",
                                                  "　　 　　年　　 月　　 日"));
    setCaption("lblSekinin", text(m_head, "責任者"));
    setCaption("lblKantoku1", text(m_head, "監督員"));
    Mod_DBIO::gfCloseRecordset(m_head);
    setCaption("lblkoujimei", text(m_job, "工事名称"));
    setCaption("lblKoujiBasyo", text(m_job, "工事箇所"));
    setCaption("lblDairinin", text(m_job, "現場代理人名"));
    // The job's dates go through eraOfDigits, unlike the sheet's own, but use the same format as
    // the submission date.
    setCaption("lblKoukiStart", contract::eraOfDigits(m_job->value("工期開始日"), kDateFormat));
    setCaption("lblKoukiEnd", contract::eraOfDigits(m_job->value("工期終了日"), kDateFormat));
    Mod_DBIO::gfCloseRecordset(m_job);
    setCaption("lblUkeoi", text(m_own, "請負者商号"));
    Mod_DBIO::gfCloseRecordset(m_own);
    // Row i of the sheet is item row i; quantities print as stored.
    for (int i = 1; !m_body->eof() && i <= 10; m_body->MoveNext(), ++i) {
        const std::string n = std::to_string(i);
        setCaption(("lblSyurui" + n).c_str(), text(m_body, "種類"));
        setCaption(("lblSuuryou" + n).c_str(), text(m_body, "数量"));
        setCaption(("lblTani" + n).c_str(), text(m_body, "単位"));
        setCaption(("lblBikou" + n).c_str(), text(m_body, "備考"));
    }
    Mod_DBIO::gfCloseRecordset(m_body);
}

void rptB060::Detail_Format()
{
    control<report::Field>(QStringLiteral("DetailName"))->DataValue =
        Mod_Reports::gfGetFooterCompanyName();
    control<report::Field>(QStringLiteral("DetailVer"))->DataValue =
        Mod_Reports::gfGetFooterVersion();
}
