/*
 * Lays out a one-page form from tables of coordinates and fills it from two records. The
 * constructor turns the tables into controls, runLoaders opens the sheet's record in m_rs,
 * ActiveReport_DataInitialize blanks the page, and ActiveReport_ReportStart writes the record into
 * the labels by name. If the record names a company, ReportStart closes m_rs and lets
 * msFillCompany read that company's particulars and licences. The recordset has to be open before
 * ReportStart runs, otherwise the labels stay as they were cleared.
 */
#include "documents/contract/B030/rptB030.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/B030/modB030.h"
#include "documents/contract/DocumentDates.h"
#include "documents/contract/LicenceMarks.h"
#include "jobs/modKaisyaMNT.h"
#include "text/Cp932.h"
#include "vb/Conversions.h"

using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left, C = Align::Center, R = Align::Right;
using contract::LabelSpec;

// A row holds name, left, top, width, height, font size, alignment and text. A nullptr text marks
// a label that ReportStart or msFillCompany fills by name, so renaming such a row means changing
// its setCaption call too. The licence labels ending in 1 and 2 have their names put together at
// run time, so a search for the full name does not lead to the code that fills them.
const LabelSpec kLabels[] = {
    {"lblKantoku", 1134, 1559, 3401, 257, 12, L, "〈下請負人に関する事項〉"},
    {"Label5", 1185, 2235, 975, 210, 10, L, "会 社 名"},
    {"lblKaisya", 2268, 2239, 3486, 229, 10, L, nullptr},
    {"Label3", 5865, 2235, 960, 210, 10, L, "代表者名"},
    {"lblDaihyou", 6973, 2239, 3515, 229, 10, L, nullptr},
    {"lblAddress", 3572, 2778, 7030, 453, 10, L, nullptr},
    {"Label2", 1191, 2835, 963, 283, 10, L, "住　　所"},
    {"Label37", 2295, 2835, 315, 225, 10, L, "〒"},
    {"lblPostcode", 2608, 2835, 935, 226, 10, L, nullptr},
    {"Label78", 1191, 3146, 963, 283, 10, L, "電話番号"},
    {"Label16", 6831, 3203, 3657, 227, 10, L, "(℡　　　　　　　　　　　　　　　　)"},
    {"lblTelNo", 7230, 3210, 3000, 225, 10, R, nullptr},
    {"Label10", 1191, 3600, 963, 198, 10, L, "工事名称"},
    {"lblkoujimei", 2265, 3660, 8340, 225, 10, L, nullptr},
    {"Label79", 1191, 3798, 963, 227, 10, L, "及　　び"},
    {"lblNaiyou", 2268, 3969, 8334, 226, 10, L, nullptr},
    {"Label80", 1191, 4025, 963, 227, 10, L, "工事内容"},
    {"Label25", 2445, 4425, 330, 225, 10, L, "自"},
    {"lblKoukiStart", 3203, 4422, 2325, 227, 10, L, nullptr},
    {"Label9", 1185, 4590, 975, 225, 10, L, "工　　期"},
    {"Label8", 5865, 4590, 930, 225, 10, L, "契 約 日"},
    {"lblKeiyakubi", 6975, 4590, 3555, 225, 10, C, nullptr},
    {"Label27", 2445, 4755, 330, 240, 10, L, "至"},
    {"lblKoukiEnd", 3210, 4755, 2325, 240, 10, L, nullptr},
    {"Label40", 2190, 5580, 2010, 230, 10, C, "施工に必要な許可業種"},
    {"Label39", 5216, 5584, 2324, 230, 10, C, "許　　可　　番　　号"},
    {"Label38", 8700, 5580, 1935, 230, 10, C, "許可（更新）年月日"},
    {"Label41", 1140, 5955, 1080, 285, 11.5, L, "建設業の"},
    {"Label52", 4395, 5946, 465, 225, 10, L, "大臣"},
    {"Label56", 5017, 5944, 454, 227, 10, L, "特定"},
    {"lblKyokagyou1", 2154, 6009, 1418, 341, 8.5, L, nullptr},
    {"Label77", 5499, 6066, 340, 227, 10, C, "－"},
    {"lblTokuhanNo1", 5839, 6066, 341, 227, 10, C, nullptr},
    {"Label60", 6293, 6066, 340, 227, 10, L, "第"},
    {"lblKyokaNo1", 6661, 6066, 1361, 227, 10, R, nullptr},
    {"Label62", 8055, 6060, 345, 225, 10, L, "号"},
    {"lblkyoka1", 8640, 6060, 2085, 225, 10, L, nullptr},
    {"Label50", 3543, 6176, 652, 227, 10, L, "工事業"},
    {"Label54", 4395, 6180, 465, 225, 10, L, "知事"},
    {"Label58", 5017, 6180, 454, 226, 10, L, "一般"},
    {"Label81", 1140, 6270, 1080, 285, 11.5, L, "許　　可"},
    {"Label53", 4395, 6546, 465, 225, 10, L, "大臣"},
    {"Label57", 5017, 6539, 454, 227, 10, L, "特定"},
    {"lblKyokagyou2", 2154, 6600, 1418, 345, 8.5, L, nullptr},
    {"Label76", 5499, 6661, 340, 226, 10, C, "－"},
    {"lblTokuhanNo2", 5839, 6661, 341, 227, 10, C, nullptr},
    {"Label61", 6293, 6661, 340, 227, 10, L, "第"},
    {"lblKyokaNo2", 6661, 6661, 1361, 227, 10, R, nullptr},
    {"Label63", 8055, 6660, 345, 225, 10, L, "号"},
    {"lblkyoka2", 8640, 6660, 2085, 240, 10, L, nullptr},
    {"Label51", 3543, 6751, 652, 227, 10, L, "工事業"},
    {"Label59", 5017, 6775, 454, 227, 10, L, "一般"},
    {"Label55", 4395, 6780, 465, 225, 10, L, "知事"},
    {"Label70", 1275, 7650, 1365, 195, 10, L, "現場代理人名"},
    {"lblDairinin", 2700, 7650, 2850, 195, 10, L, nullptr},
    {"Label64", 5981, 7654, 1673, 198, 9, L, "安全衛生責任者名"},
    {"lblAnSekinin", 7654, 7654, 3004, 198, 10, L, nullptr},
    {"Label73", 1474, 8135, 1247, 190, 9, L, "権限及び"},
    {"lblKengen", 2693, 8230, 2850, 227, 10, L, nullptr},
    {"Label65", 5981, 8249, 1673, 198, 9, L, "安全衛生推進者名"},
    {"lblAnSuisin", 7650, 8250, 3000, 210, 10, L, nullptr},
    {"Label82", 1474, 8334, 1247, 190, 9, L, "意見申出方法"},
    {"Label74", 2700, 8740, 600, 195, 8.5, L, "専　任"},
    {"lblSyunin", 3290, 8816, 2267, 198, 10, L, nullptr},
    {"Label66", 5981, 8816, 1673, 227, 9, L, "雇用管理責任者名"},
    {"Label71", 1155, 8820, 1500, 225, 10, C, "※主任技術者名"},
    {"lblKoyou", 7650, 8820, 3000, 210, 10, L, nullptr},
    {"Label75", 2693, 8970, 600, 199, 8.5, L, "非専任"},
    {"Label72", 1446, 9411, 1190, 198, 9, C, "資 格 内 容"},
    {"lblShuninSikaku", 2700, 9405, 2850, 210, 10, L, nullptr},
    {"Label67", 6094, 9411, 1560, 198, 9, L, "※専門技術者名"},
    {"lblSenmon", 7650, 9405, 3000, 210, 10, L, nullptr},
    {"Label68", 6300, 10005, 1365, 195, 9, L, "資 格 内 容"},
    {"lblSenmonSikaku", 7650, 10005, 3000, 195, 10, L, nullptr},
    {"Label69", 6300, 10605, 1305, 195, 9, L, "担当工事内容"},
    {"lblTantou", 7650, 10600, 3000, 195, 10, L, nullptr},
};

// The free room of the frames whose texts the form takes longer than one
// line of the layout's box holds.
const contract::RoomSpec kRooms[] = {
    {"lblNaiyou", 2268, 3900, 8334, 390},       {"lblKengen", 2693, 8050, 2850, 570},
    {"lblSyunin", 3290, 8650, 2260, 560},       {"lblShuninSikaku", 2700, 9230, 2850, 570},
    {"lblSenmonSikaku", 7650, 9820, 3000, 570}, {"lblTantou", 7650, 10410, 3000, 570},
    // The licence kinds, left of the caption "工事業".
    {"lblKyokagyou1", 2154, 5880, 1380, 570},   {"lblKyokagyou2", 2154, 6470, 1380, 570},
};

using contract::RuleSpec;

// The rings over the licence words.
const auto& kRings = contract::kLicenceRings;

// A horizontal rule is given as its height on the page, then its left and right ends: {2736, 1100,
// 10700} runs at 2736 across the full frame, while {6460, 2130, 10700} starts further right to
// leave the caption cell 建設業の許可 undivided.
const RuleSpec kHLines[] = {{1956, 1100, 10700}, {2736, 1100, 10700},  {3516, 1100, 10700},
                            {4296, 1100, 10700}, {5070, 1095, 10695},  {5471, 1100, 10700},
                            {5870, 2130, 10700}, {6460, 2130, 10700},  {7050, 1100, 10700},
                            {7450, 1100, 5550},  {7450, 5900, 10700},  {8040, 1417, 5550},
                            {8040, 5900, 10700}, {8630, 1100, 5550},   {8630, 5900, 10700},
                            {9220, 1417, 5550},  {9220, 5900, 10700},  {9810, 1100, 5550},
                            {9810, 6230, 10700}, {10400, 6230, 10700}, {10990, 5900, 10700}};
// A vertical rule is given as its distance from the left, then its top and bottom: {5783, 1956,
// 2736} hangs between the first two horizontal rules. Moving a horizontal rule therefore also
// means moving the ends of the vertical ones that meet it.
const RuleSpec kVLines[] = {{1100, 1956, 5074},  {1100, 5471, 7050},  {1106, 7450, 9810},
                            {1417, 8040, 8630},  {1417, 9220, 9810},  {2130, 1956, 5074},
                            {2130, 5471, 7050},  {2636, 7455, 9808},  {4195, 5471, 7050},
                            {5550, 7450, 9810},  {5783, 1956, 2736},  {5783, 4296, 5074},
                            {6803, 1956, 2736},  {6803, 4296, 5074},  {5900, 7450, 10990},
                            {6230, 9810, 10990}, {7569, 7450, 10990}, {8617, 5471, 7050},
                            {10700, 1956, 5074}, {10700, 5471, 7050}, {10700, 7450, 10990}};

} // namespace

rptB030::rptB030()
{
    documentName = QStringLiteral("〈下請負人に関する事項〉");
    PrintWidth = 11000;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    // The height leaves 575 units under the lowest rule, which lies at 10990.
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 11565);
    addLabels(detail, kLabels);
    addRooms(kRooms);
    addRings(detail, kRings);
    // The full-time rings are particular to this form and not part of kRings, so they are made
    // here and switched by name later. Each is a little wider than its word: shpSennin spans 2630
    // to 3339 around Label74, which spans 2700 to 3300.
    detail.add<contract::RingShape>(QStringLiteral("shpSennin"), QRectF(2630, 8710, 709, 199));
    detail.add<contract::RingShape>(QStringLiteral("shpHiSennin"), QRectF(2630, 8960, 708, 198));
    // The pairing is by name, so the shape names here must match those given to add and the label
    // names those in kLabels.
    ringWord(QStringLiteral("shpSennin"), QStringLiteral("Label74"));
    ringWord(QStringLiteral("shpHiSennin"), QStringLiteral("Label75"));
    addRules(detail, kHLines, kVLines);
    addFooter(360, 4054, 57, 3429, 7739, 57, 2948);
}

long rptB030::mfOpenReportData()
{
    // The SQL builder takes a non-const reference, and the local copy keeps the sheet key itself
    // out of its reach.
    long sysId = mtypSheetKey.管理番号;
    return openReportSet(m_rs, modB030::gfGetSqlSitaukeJikouReport(sysId));
}

long rptB030::runLoaders()
{
    // The sheet's record comes first; if it fails to open, its status is returned and the own
    // company's record is not opened at all.
    if (long s = mfOpenReportData(); s != 0)
        return s;
    return mfOpenOwnCompany(m_own);
}

void rptB030::ActiveReport_DataInitialize()
{
    setUpPage(200, 1000, 0, 600);
    // Blanking comes before any filling because ReportStart and msFillCompany have early exits
    // that leave labels untouched, and those must not show leftover text.
    clearLabels(kLabels, kRings);
    // kRings does not contain the two full-time rings, so they are hidden separately. With no
    // record to read, neither word is ringed.
    control<report::Shape>(QStringLiteral("shpSennin"))->Visible = false;
    control<report::Shape>(QStringLiteral("shpHiSennin"))->Visible = false;
}

void rptB030::ActiveReport_ReportStart()
{
    // The query joins the job, so a sheet without a matching job gives no row and ends here with
    // the cleared form.
    if (!m_rs || !m_rs->isOpen() || m_rs->eof())
        return;
    auto text = [&](const char* column) { return gfNullToStr(m_rs->value(column)); };
    setCaption("lblkoujimei", text("工事名称"));
    setCaption("lblNaiyou", text("工事内容"));
    setCaption("lblKoukiStart", contract::eraOfDigits(m_rs->value("工期開始日")));
    setCaption("lblKoukiEnd", contract::eraOfDigits(m_rs->value("工期終了日")));
    setCaption("lblKeiyakubi", contract::eraOrBlank(m_rs->value("契約日")));
    setCaption("lblAnSekinin", text("安全責任者名"));
    setCaption("lblAnSuisin", text("安全推進者名"));
    setCaption("lblKoyou", text("雇用責任者名"));
    setCaption("lblSenmon", text("専門技術者名"));
    setCaption("lblSenmonSikaku", text("専門資格内容"));
    setCaption("lblTantou", text("担当工事内容"));
    setCaption("lblDairinin", text("現場代理人名"));
    setCaption("lblKengen", text("権限意見申出"));
    const std::string sennin = text("専任区分");
    control<report::Shape>(QStringLiteral("shpSennin"))->Visible = sennin == "0";
    control<report::Shape>(QStringLiteral("shpHiSennin"))->Visible = sennin == "1";
    setCaption("lblSyunin", text("主任技術者名"));
    setCaption("lblShuninSikaku", text("主任資格内容"));
    // A freshly created sheet has Null here, since modB030 inserts it that way. The job and
    // contract texts are already set by then, and the company block stays blank.
    const vb::Variant code = m_rs->value("請負者コード");
    if (code.isNull())
        return;
    // The code is held in its own Variant, so the sheet's recordset can be closed before the
    // company's is opened.
    Mod_DBIO::gfCloseRecordset(m_rs);
    msFillCompany(vb::CLng(code));
}

// Fills the company block from the record that modKaisyaMNT's query finds for the code. If the set
// does not open, the method returns quietly and the rest of the form still prints.
void rptB030::msFillCompany(long code)
{
    Mod_DBIO::AdoRecordset rs;
    if (openReportSet(rs, modKaisyaMNT::gfGetSqlKaisya(code)) != 0)
        return;
    // It takes a std::string, unlike the helper in ReportStart, because the licence columns are
    // named by joining a prefix and a number.
    auto text = [&](const std::string& column) { return gfNullToStr(rs->value(column)); };
    setCaption("lblKaisya", text("請負者商号"));
    // The full-width space stays even if the title or the name is empty.
    setCaption("lblDaihyou", text("請負者職名") + "　" + text("請負者氏名"));
    setCaption("lblPostcode", text("請負者郵便番号"));
    setCaption("lblAddress", text("住所"));
    // Both meanings of text work in one expression: before :: the language looks up only
    // namespaces and types, so the lambda of the same name does not hide text::toWide.
    setCaption("lblTelNo", text::toWide(text("請負者電話番号")));
    // The record holds two licences in numbered columns that match the numbered labels. For n =
    // "2", 許可業種2 goes to lblKyokagyou2 and 許可番号2 to lblKyokaNo2.
    for (const std::string n : {"1", "2"}) {
        setCaption(("lblKyokagyou" + n).c_str(), text("許可業種" + n));
        // Two columns decide the marks of one licence, 県外営業所 and 特般区分; showRings then applies them
        // to the rings of row n, so the two rows are independent.
        const contract::LicenceMarks m =
            contract::licenceMarks(rs->value("県外営業所" + n), rs->value("特般区分" + n));
        showRings(n, m);
        setCaption(("lblTokuhanNo" + n).c_str(), text("特般番号" + n));
        setCaption(("lblKyokaNo" + n).c_str(), text("許可番号" + n));
        setCaption(("lblkyoka" + n).c_str(), contract::eraOrBlank(rs->value("許可日付" + n)));
    }
    Mod_DBIO::gfCloseRecordset(rs);
}
