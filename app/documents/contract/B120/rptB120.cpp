/*
 * Lays the notice out in one Detail section from a table of label positions, then fills the labels
 * by name from two recordsets. The constructor creates the labels, so a name used in setCaption
 * must stand in kLabels. runLoaders has to open both recordsets before ActiveReport_ReportStart,
 * which copies their values into the labels and closes each one after use.
 */
#include "documents/contract/B120/rptB120.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/B120/modB120.h"
#include "documents/contract/DocumentDates.h"

using contract::LabelSpec;
using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left, R = Align::Right;
// The earlier report's date, spaced to sit inside the sentence.
const char* const kReportDateFormat = "ggg　e 年 m 月 d 日";
// Printed for a Null or empty 報告日付, the state of a newly created row.
const char* const kBlankReportDate = "　　　　 年 　 月 　 日";

// Each entry gives left, top, width, height, font size and alignment; entries without a text are
// filled at run time. Label6, lblHoukokubi and Label26 form one sentence: the date is
// right-aligned to end at 2835 + 3060 = 5895, just before Label26 at 6060.
const LabelSpec kLabels[] = {
    {"lblTeisyutu", 6831, 1020, 2949, 284, 12, L},
    {"lblSyokuNm", 855, 1935, 2490, 285, 12, L},
    {"lblHacchuusya", 850, 2239, 2495, 284, 12, L},
    {"Label1", 3375, 2235, 465, 285, 12, L, "様"},
    {"Label5", 4590, 3180, 1620, 255, 11.5, L, "所　在　地"},
    {"lblSyozai", 6150, 3180, 3450, 480, 12, L},
    {"Label2", 4590, 3690, 1590, 255, 11.5, L, "商号又は名称"},
    {"lblMeisyou", 6150, 3690, 3450, 285, 12, L},
    {"Label3", 4590, 4200, 1365, 255, 11.5, L, "代表者氏名"},
    {"lblDaihyou", 6150, 4200, 3690, 285, 12, L},
    {"Label16", 9870, 4200, 405, 285, 12, L, "印"},
    {"Label8", 795, 5445, 1875, 285, 12, L, "１　工　事　名"},
    {"lblkoujiNm", 3458, 5443, 5074, 283, 12, L},
    {"Label9", 795, 6405, 1875, 285, 12, L, "２　工　　　期"},
    {"lblKoukiStart", 3458, 6406, 2325, 284, 12, L},
    {"Label25", 5865, 6405, 405, 285, 12, L, "～"},
    {"lblKoukiEnd", 6236, 6406, 2325, 284, 12, L},
    {"Label10", 795, 7365, 1875, 285, 12, L, "３　請負代金額"},
    {"lblUkeoiDai", 3465, 7365, 5190, 285, 12, L},
    {"Label6", 709, 8504, 8844, 283, 12, L, "上記建設工事に関し、"},
    {"lblHoukokubi", 2835, 8505, 3060, 285, 12, R},
    {"Label26", 6060, 8505, 3540, 285, 12, L, "付けで報告した事項について、"},
    {"Label23", 454, 9014, 5074, 284, 12, L, "下記のとおり変更したので届出をします。"},
    {"Label22", 4905, 9780, 405, 405, 12, L, "記"},
    {"Label24", 345, 10455, 1200, 405, 12, L, "変更事項"},
    {"lblHenkou", 1644, 10488, 7739, 1984, 12, L},
};

// Height, then left and right end: 5726 is the bottom of lblkoujiNm (5443 + 283), so moving that
// label means moving its line too.
const contract::RuleSpec kUnderlines[] = {{5726, 3458, 8561}, {7654, 3458, 8561}};

} // namespace

rptB120::rptB120()
{
    documentName = QStringLiteral("下 請 施 工 状 況 変 更 届");
    PrintWidth = 11400;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 12720);
    auto& title = label(detail, QStringLiteral("lblTitle"), 2700, 120, 5085, 375,
                        QStringLiteral("下 請 施 工 状 況 変 更 届"), 18, L);
    title.Font.bold = true;
    addLabels(detail, kLabels);
    addRules(detail, kUnderlines, {});
    addFooter(360, 3317, 57, 3429, 7002, 57, 2948);
}

long rptB120::runLoaders()
{
    long sysId = mtypSheetKey.管理番号;
    // A failed open returns its status at once, and the own company is then not read.
    if (long s = openReportSet(m_rs, modB120::gfGetSqlSitaukeHenkouReport(sysId)); s != 0)
        return s;
    return mfOpenOwnCompany(m_own);
}

void rptB120::ActiveReport_DataInitialize()
{
    setUpPage(700, 1600, 0, 500);
    clearLabels(kLabels, {});
}

void rptB120::ActiveReport_ReportStart()
{
    if (!m_rs || !m_rs->isOpen() || m_rs->eof())
        return;
    auto text = [&](const char* column) { return gfNullToStr(m_rs->value(column)); };
    // Everything taken from the notice and its job must be read before m_rs is closed below.
    fillOrdererAndJobLabels(m_rs);
    const vb::Variant houkoku = m_rs->value("報告日付");
    // With a date such as 2024/05/01 the format gives the era name, then 6 年 5 月 1 日.
    setCaption("lblHoukokubi", houkoku.isNull() || text("報告日付").empty()
                                   ? std::string(kBlankReportDate)
                                   : contract::eraOrBlank(houkoku, kReportDateFormat));
    setCaption("lblHenkou", text("変更事項"));
    Mod_DBIO::gfCloseRecordset(m_rs);
    fillOwnCompanyLabels(m_own);
    Mod_DBIO::gfCloseRecordset(m_own);
}
