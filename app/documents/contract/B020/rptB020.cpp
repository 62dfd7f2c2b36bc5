/*
 * Lays out and fills the one-page printed site-status report. The constructor places the labels
 * from a table, and runLoaders opens the sheet-and-job set and the own-company set into members.
 * ActiveReport_ReportStart then copies them into the labels and closes them, so it depends on
 * runLoaders having run.
 */
#include "documents/contract/B020/rptB020.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/B020/modB020.h"

using contract::LabelSpec;
using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left;

// Each row gives name, left, top, width, height, font size and alignment, then the fixed caption
// if there is one. Rows without a caption are the ones filled from data, and the filling code
// finds them by name.
const LabelSpec kLabels[] = {
    {"lblTeisyutu", 7087, 1247, 2693, 284, 12, L},
    {"lblSyokuNm", 1980, 2445, 2490, 285, 12, L},
    {"lblHacchuusya", 1984, 2750, 2495, 283, 12, L},
    {"Label1", 4507, 2750, 340, 283, 12, L, "様"},
    {"Label5", 4530, 3630, 1680, 285, 12, L, "所　 在 　地"},
    {"lblSyozai", 6208, 3628, 3316, 511, 12, L},
    {"Label2", 4530, 4140, 1650, 285, 12, L, "商号又は名称"},
    {"lblMeisyou", 6208, 4139, 4394, 283, 12, L},
    {"Label3", 4500, 4650, 1680, 285, 12, L, "代 表 者 氏 名"},
    {"lblDaihyou", 6208, 4649, 3685, 283, 12, L},
    {"Label16", 10035, 4650, 465, 285, 12, L, "印"},
    {"Label6", 1215, 5895, 8715, 295, 12, L,
     "下請建設工事現場における施工体系図の提示については、別添のとおりです。"},
    {"Label22", 4845, 7110, 405, 285, 12, L, "記"},
    {"Label8", 960, 8340, 1935, 285, 12, L, "１　工　事　名"},
    {"lblkoujiNm", 3657, 8334, 6264, 510, 12, L},
    {"Label23", 960, 9180, 405, 285, 12, L, "２"},
    {"Label20", 1440, 9180, 1485, 285, 12, L, "工 事 場 所"},
    {"lblKoujiBasyo", 3657, 9184, 6236, 510, 12, L},
    {"Label10", 960, 10035, 1995, 285, 12, L, "３　請負代金額"},
    {"lblUkeoiDai", 3660, 10035, 5130, 285, 12, L},
    {"Label9", 960, 10890, 1995, 285, 12, L, "４　工　　　期"},
    {"lblKoukiStart", 3657, 10885, 2324, 284, 12, L},
    {"Label17", 6045, 10890, 405, 285, 12, L, "～"},
    {"lblKoukiEnd", 6406, 10885, 2325, 284, 12, L},
};

// The first number is the line's height on the page. The job name's label ends at 8334 + 510 =
// 8844 and its line lies at 8901, 57 below; the place ends at 9694 with its line at 9751, again 57
// below. Shift a line along with its label.
const contract::RuleSpec kUnderlines[] = {
    {8901, 3685, 8674}, {9751, 3685, 8674}, {10318, 3685, 8674}};

} // namespace

rptB020::rptB020()
{
    documentName = QStringLiteral("工事現場状況等報告書");
    PrintWidth = 11300;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 12135);
    auto& title = label(detail, QStringLiteral("lblTitle"), 3510, 135, 4545, 420,
                        QStringLiteral("工事現場状況等報告書"), 20.5, L);
    title.Font.bold = true;
    addLabels(detail, kLabels);
    // This looks the label up by name, so it must come after addLabels has created it.
    control<report::Label>(QStringLiteral("Label3"))->Font.name = QStringLiteral("ＭＳ Ｐ明朝");
    addRules(detail, kUnderlines, {});
    addFooter(360, 4110, 57, 3430, 7795, 57, 2948);
}

long rptB020::runLoaders()
{
    long sysId = mtypSheetKey.管理番号;
    // The first failing open ends the loading and its status is returned, so the own company is
    // not opened after a failure here.
    if (long s = openReportSet(m_rs, modB020::gfGetSqlGenbaJoukyouReport(sysId)); s != 0)
        return s;
    return mfOpenOwnCompany(m_own);
}

void rptB020::ActiveReport_DataInitialize()
{
    setUpPage(400, 1300, 0, 600);
    clearLabels(kLabels, {});
}

void rptB020::ActiveReport_ReportStart()
{
    // With no open set or no row nothing is filled, not even the own company's labels.
    if (!m_rs || !m_rs->isOpen() || m_rs->eof())
        return;
    fillOrdererAndJobLabels(m_rs);
    setCaption("lblKoujiBasyo", gfNullToStr(m_rs->value("工事箇所")));
    Mod_DBIO::gfCloseRecordset(m_rs);
    fillOwnCompanyLabels(m_own);
    Mod_DBIO::gfCloseRecordset(m_own);
}
