/*
 * Lays out and fills the one-page ledger sheet. The constructor builds the fixed layout from the
 * tables below; runLoaders then opens the ledger joined with its job, and the own company, and
 * keeps both recordsets in members. DataInitialize blanks what an earlier run may have left, and
 * ReportStart copies the rows into captions and rings and closes the sets. The subcontractor is
 * looked up only in ReportStart, because its code comes from the ledger row. Controls are found by
 * name, so the names in the tables and in the filling code must agree.
 */
#include "documents/contract/B040/rptB040.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/B040/modB040.h"
#include "documents/contract/DocumentDates.h"
#include "jobs/modKaisyaMNT.h"
#include "vb/Conversions.h"

using contract::LabelSpec;
using contract::RuleSpec;
using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left, C = Align::Center, R = Align::Right;
// A VB-style date format: ggg is the era's name and e the year within the era, so 2024/04/01 reads
// 令和 6年 4月 1日.
const char* const kDateFormat = "ggg e年 m月 d日";

// Each entry gives name, left, top, width, height, font size, alignment and, for fixed captions,
// the text: Label74 starts at 1215 and is 1335 wide, so lblKaisya follows it at 2550. Entries
// without a text are filled when the report starts. The prefix is no sure guide: lblSenmonNm is a
// fixed caption and no code here fills it.
const LabelSpec kLabels[] = {
    {"Label74", 1215, 930, 1335, 255, 12, L, "[会 社 名]"},
    {"lblKaisya", 2550, 930, 6780, 255, 12, L},
    {"Label75", 1215, 1410, 1335, 255, 12, L, "[事業所名]"},
    {"lblJigyou", 2550, 1410, 6780, 255, 12, L},
    {"Label111", 2400, 2035, 1871, 210, 10, C, "許 　可 　業 　種"},
    {"Label3", 5301, 2041, 1871, 210, 10, C, "許　 可　 番 　号"},
    {"Label38", 8280, 2040, 2235, 210, 10, C, "許 可（更新）年 月 日"},
    {"Label41", 1185, 2325, 945, 345, 10, L, "建設業の"},
    {"lblkyokaGyou1", 2160, 2325, 1635, 450, 10, L},
    // The 大臣 line stands 8 twips higher and the 知事 line 4 higher than
    // first laid out, as far as 特定's ring keeps its white from the rule
    // above: a ring round 大臣 or 知事, centred on its word, then keeps more
    // white from the word stacked against it and from the rule below.
    {"Label52", 4564, 2332, 453, 227, 10, L, "大臣"},
    {"Label56", 5131, 2332, 453, 227, 10, L, "特定"},
    {"Label116", 5610, 2332, 165, 225, 10, L, "-"},
    {"lblTokuhanNo1", 5803, 2332, 283, 227, 10, R},
    {"Label60", 6123, 2332, 283, 227, 10, L, "第"},
    {"lblKyokaNo1", 6435, 2332, 1170, 225, 10, R},
    {"Label62", 7590, 2332, 345, 225, 10, L, "号"},
    {"lblkyoka1", 8306, 2353, 2182, 200, 10, L},
    {"Label54", 4564, 2566, 453, 227, 10, L, "知事"},
    {"Label50", 3765, 2585, 765, 225, 10, L, "工事業"},
    {"Label58", 5131, 2566, 453, 226, 10, L, "一般"},
    {"Label118", 1185, 2700, 945, 345, 10, L, "許　　可"},
    {"lblkyokaGyou2", 2154, 2863, 1640, 454, 10, L},
    {"Label53", 4560, 2857, 450, 225, 10, L, "大臣"},
    {"Label57", 5131, 2855, 453, 227, 10, L, "特定"},
    {"Label117", 5610, 2857, 170, 227, 10, L, "-"},
    {"lblTokuhanNo2", 5803, 2857, 283, 227, 10, R},
    {"Label61", 6123, 2855, 283, 227, 10, L, "第"},
    {"lblKyokaNo2", 6435, 2857, 1170, 225, 10, R},
    {"Label63", 7590, 2857, 345, 225, 10, L, "号"},
    {"lblkyoka2", 8310, 2865, 2175, 200, 10, L},
    {"Label55", 4564, 3086, 453, 227, 10, L, "知事"},
    {"Label59", 5131, 3086, 453, 227, 10, L, "一般"},
    {"Label51", 3765, 3115, 765, 225, 10, L, "工事業"},
    {"Label10", 1215, 3540, 945, 210, 9, L, "工事名称"},
    {"lblkoujimei", 2268, 3570, 8334, 237, 10, L},
    {"Label119", 1215, 3720, 945, 195, 9, L, "及　　び"},
    {"lblNaiyou", 2268, 3855, 8334, 237, 10, L},
    {"Label120", 1219, 3920, 935, 199, 9, L, "工事内容"},
    {"Label76", 1215, 4170, 915, 540, 9, L, "発注者名及　　び住　　所"},
    {"lblHacchuNm", 2268, 4195, 8334, 237, 10, L},
    {"Label37", 2265, 4485, 255, 225, 10, L, "〒"},
    {"lblPostcode", 2551, 4479, 936, 227, 10, L},
    {"lblHacchuAdd", 3660, 4479, 6690, 237, 10, L},
    {"Label25", 2445, 4815, 345, 225, 10, L, "自"},
    {"lblKoukiStart", 3203, 4819, 2325, 237, 10, L},
    {"Label9", 1215, 4965, 915, 225, 10, L, "工 　期"},
    {"Label8", 5805, 4965, 945, 225, 10, L, "契 約 日"},
    {"lblKeiyakubi", 7140, 4965, 3210, 237, 10, L},
    {"Label27", 2445, 5115, 345, 225, 10, L, "至"},
    {"lblKoukiEnd", 3210, 5115, 2325, 237, 10, L},
    {"Label78", 2239, 5613, 851, 198, 10, C, "区　　分"},
    {"Label77", 3487, 5613, 2948, 198, 10, C, "名　 　　 　 　称"},
    {"Label79", 7200, 5610, 3240, 195, 10, C, "住　 　　 　 　所"},
    {"Label80", 1191, 5896, 992, 369, 10, L, "契　　約"},
    {"lblMotoukeAdd1", 6860, 5910, 3912, 237, 10, L},
    {"Label89", 2190, 6015, 1005, 225, 10, L, "元請契約"},
    {"lblMotoukeNm", 3225, 6015, 3525, 235, 10, L},
    {"lblMotoukeAdd2", 6860, 6150, 3912, 237, 10, L},
    {"Label121", 1191, 6293, 992, 369, 10, L, "営 業 所"},
    {"lblSitaukeAdd1", 6860, 6435, 3912, 237, 10, L},
    {"Label90", 2190, 6555, 1005, 225, 10, L, "下請契約"},
    {"lblSitaukeNm", 3225, 6555, 3525, 235, 10, L},
    // The address's second line ends on the rule under it (6910), not past it.
    {"lblSitaukeAdd2", 6860, 6690, 3912, 220, 10, L},
    {"Label93", 1219, 7143, 907, 255, 9, L, "発注者の"},
    {"Label94", 5760, 7170, 915, 195, 9, L, "権限及び"},
    {"lblHKantoku", 2211, 7300, 3458, 235, 10, L},
    {"lblKengen1", 6855, 7305, 3900, 235, 10, L},
    {"Label122", 1219, 7398, 907, 255, 9, L, "監督員名"},
    {"Label95", 5745, 7500, 1140, 195, 8.5, L, "意見申出方法"},
    {"Label99", 5760, 7965, 915, 195, 9, L, "権限及び"},
    {"Label64", 1170, 8115, 945, 215, 10, L, "監督員名"},
    {"lblKantoku", 2205, 8100, 3495, 235, 10, L},
    {"lblKengen2", 6855, 8100, 3915, 235, 10, L},
    {"Label100", 5730, 8310, 1140, 195, 8.5, L, "意見申出方法"},
    {"Label101", 5760, 8595, 915, 195, 9, L, "権限及び"},
    {"Label98", 1185, 8640, 975, 215, 10, L, "現　　場"},
    {"lblDairiNm", 2205, 8760, 3495, 235, 10, L},
    {"lblKengen3", 6855, 8760, 3915, 235, 10, L},
    {"Label123", 1185, 8865, 975, 215, 10, L, "代理人名"},
    {"Label102", 5730, 8925, 1140, 195, 8.5, L, "意見申出方法"},
    {"Label112", 2239, 9298, 596, 198, 8.5, L, "専　任"},
    {"Label97", 1185, 9300, 975, 225, 10, L, "監　　理"},
    {"lblKanriNm", 3005, 9383, 2664, 235, 10, L},
    {"Label103", 5835, 9390, 975, 210, 10, L, "資格内容"},
    {"lblSikaku", 6855, 9390, 3915, 235, 10, L},
    {"Label124", 1185, 9555, 975, 225, 10, L, "技術者名"},
    {"Label113", 2239, 9553, 596, 198, 8.5, L, "非専任"},
    {"lblSenmonNm", 1185, 9870, 975, 255, 10, L, "専　　門"},
    {"Label106", 5835, 9870, 975, 215, 10, L, "専　　門"},
    {"lblSenmon1", 2205, 9960, 3495, 235, 10, L},
    {"lblSenmon2", 6855, 9960, 3915, 235, 10, L},
    {"Label125", 1185, 10095, 975, 255, 10, L, "技術者名"},
    {"Label127", 5835, 10095, 975, 215, 10, L, "技術者名"},
    {"Label68", 1280, 10485, 975, 215, 10, L, "資格内容"},
    {"lblSenSikaku1", 2205, 10485, 3495, 235, 10, L},
    {"Label104", 5920, 10485, 975, 215, 10, L, "資格内容"},
    {"lblSenSikaku2", 6855, 10485, 3915, 235, 10, L},
    {"Label69", 1280, 10870, 975, 230, 10, L, "担　　当"},
    {"Label105", 5920, 10870, 975, 230, 10, L, "担　　当"},
    {"lblTantou1", 2205, 10995, 3495, 235, 10, L},
    {"lblTantou2", 6855, 10995, 3915, 235, 10, L},
    {"Label126", 1280, 11100, 975, 230, 10, L, "工事内容"},
    {"Label128", 5920, 11100, 964, 230, 10, L, "工事内容"},
};

// The free room of the frames whose texts the form takes longer than one
// line of the layout's box holds. The job's content keeps the job name's
// line above it, so its room holds two lines.
const contract::RoomSpec kRooms[] = {
    {"lblNaiyou", 2268, 3840, 8334, 285},     {"lblPostcode", 2551, 4479, 1100, 227},
    {"lblHacchuAdd", 3660, 4445, 6690, 310},  {"lblKengen1", 6855, 7100, 3900, 610},
    {"lblKengen2", 6855, 7920, 3915, 610},    {"lblKengen3", 6855, 8550, 3915, 610},
    {"lblSikaku", 6855, 9180, 3915, 610},     {"lblSenSikaku1", 2205, 10330, 3495, 500},
    {"lblSenSikaku2", 6855, 10330, 3915, 490}, {"lblTantou1", 2205, 10850, 3495, 500},
    {"lblTantou2", 6855, 10840, 3915, 510},
};

// One list serves both the constructor, which adds the rings, and DataInitialize, which resets
// them, so the two cannot drift apart.
const auto& kRings = contract::kLicenceRings;

// Horizontal rules: the height first, then the left and right ends. A rule that starts at 2130
// instead of 1100 leaves the caption column open, so the captions there can span several rows: the
// one at 2300 does so beside 建設業の許可.
const RuleSpec kHLines[] = {
    {652, 4592, 7654, 2}, {1219, 2551, 9269, 2}, {1701, 2551, 9269, 2}, {1956, 1100, 10800},
    {2300, 2130, 10800},  {2820, 2130, 10800},   {3340, 1100, 10800},   {3500, 1100, 10800},
    {4130, 1100, 10800},  {4760, 1100, 10800},   {5390, 1100, 10800},   {5528, 1106, 10800},
    {5870, 2130, 10800},  {6390, 2130, 10800},   {6910, 1100, 10800},   {7090, 1100, 10800},
    {7720, 1100, 10800},  {7910, 1100, 10800},   {8540, 1100, 10800},   {9170, 1100, 10800},
    {9800, 1100, 10800},  {10320, 1270, 5726},   {10320, 5910, 10800},  {10828, 5910, 10800},
    {10840, 1270, 5726},  {11360, 1100, 10800}};

// Vertical rules: the horizontal position first, then the top and bottom ends. The outer edges at
// 1100 and 10800 are broken where the form has a gap between blocks, for example from 3340 to
// 3500. These ends match heights in kHLines, so moving a block's border means changing both
// tables.
const RuleSpec kVLines[] = {
    {1100, 1956, 3340},  {1100, 3500, 5390},   {1100, 5528, 6910},   {1100, 7090, 7720},
    {1100, 7910, 11360}, {10800, 1956, 3340},  {10800, 3500, 5390},  {10800, 5528, 6910},
    {10800, 7090, 7720}, {10800, 7910, 11360}, {1270, 10320, 11360}, {2130, 1956, 3340},
    {2130, 3500, 5390},  {2130, 5528, 6917},   {2130, 7090, 7720},   {2130, 7910, 11360},
    {3140, 5528, 6917},  {4530, 1956, 3340},   {5726, 4760, 5390},   {5726, 7090, 7720},
    {5726, 7910, 11360}, {5910, 10320, 11360}, {6800, 4760, 5390},   {6800, 5528, 6910},
    {6800, 7090, 7720},  {6800, 7910, 11360},  {8000, 1956, 3340}};

} // namespace

// Builds the page once, in dependent order: the labels must exist before the rooms, the word wrap
// and the ring words can refer to them by name. No data is read here; what is set as text is
// either fixed or replaced before printing.
rptB040::rptB040()
{
    documentName = QStringLiteral("施 工 体 制 台 帳");
    PrintWidth = 11300;
    // The submission date is the only label of the page header. It is not in kLabels, so
    // DataInitialize has to blank it separately.
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 1065);
    label(head, QStringLiteral("lblTeisyutu"), 7994, 765, 2693, 284, QStringLiteral("ＸＸＸＸ"), 12,
          Align::Right);
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 11715);
    auto& title = label(detail, QStringLiteral("lblTitle"), 4650, 285, 3030, 420,
                        QStringLiteral("施 工 体 制 台 帳"), 16, Align::Left);
    title.Font.bold = true;
    addLabels(detail, kLabels);
    addRooms(kRooms);
    // The orderer caption is laid out as two lines of its narrow box.
    control<report::Label>(QStringLiteral("Label76"))->WordWrap = true;
    addRings(detail, kRings);
    // The two rings mark 専任 and 非専任 and lie round their words: shpSennin runs from 2160 to 2869
    // across, while Label112 runs from 2239 to 2835. If a word is moved, its ring must move with
    // it.
    detail.add<contract::RingShape>(QStringLiteral("shpSennin"), QRectF(2160, 9269, 709, 199));
    detail.add<contract::RingShape>(QStringLiteral("shpHiSennin"), QRectF(2160, 9524, 709, 199));
    ringWord(QStringLiteral("shpSennin"), QStringLiteral("Label112"));
    ringWord(QStringLiteral("shpHiSennin"), QStringLiteral("Label113"));
    addRules(detail, kHLines, kVLines);
    addFooter(360, 4224, 57, 3430, 7909, 57, 2948);
}

long rptB040::mfOpenReportData()
{
    // The key is put in a local variable because the SQL builder takes a non-const reference; the
    // builder does not change it.
    long sysId = mtypSheetKey.管理番号;
    return openReportSet(m_rs, modB040::gfGetSqlSekouTaiseiReport(sysId));
}

// Opens the ledger first and the own company second, and stops at the first status that is not 0.
// Both sets stay open in m_rs and m_own until ReportStart has read them.
long rptB040::runLoaders()
{
    if (long s = mfOpenReportData(); s != 0)
        return s;
    return mfOpenOwnCompany(m_own);
}

// Brings the page back to its empty state before any row is read. Later steps skip what they have
// no data for, so a caption or ring not reset here would keep its value from the previous run.
void rptB040::ActiveReport_DataInitialize()
{
    setUpPage(200, 1000, 0, 600);
    setCaption("lblTeisyutu", {});
    clearLabels(kLabels, kRings);
    setVisible("shpSennin", false);
    setVisible("shpHiSennin", false);
}

// Fills the page from the open ledger row. Without a row it returns at once and the page keeps the
// blanks set by DataInitialize, own company included.
void rptB040::ActiveReport_ReportStart()
{
    if (!m_rs || !m_rs->isOpen() || m_rs->eof())
        return;
    auto text = [&](const char* column) { return gfNullToStr(m_rs->value(column)); };
    const std::string teisyutu = text("提出日付");
    setCaption("lblTeisyutu", teisyutu.empty()
                                  ? std::string()
                                  : contract::eraOrBlank(m_rs->value("提出日付"), kDateFormat));
    // Pairs each label with the column printed in it; the names do not always match. The orderer's
    // name comes from the job's 発注者小分類, not from the ledger's 発注者名, and lblKantoku shows 主任技術者名.
    // 監督員名 is selected from both tables, so the job's one has to be asked for with its KJ. prefix.
    const std::pair<const char*, const char*> texts[] = {
        {"lblJigyou", "事業所名"},          {"lblkoujimei", "工事名称"},
        {"lblNaiyou", "工事内容"},          {"lblHacchuNm", "発注者小分類"},
        {"lblPostcode", "発注者郵便番号"},  {"lblHacchuAdd", "発注者住所"},
        {"lblHKantoku", "KJ.監督員名"},     {"lblKengen1", "権限意見申出1"},
        {"lblKengen2", "権限意見申出2"},    {"lblKengen3", "権限意見申出3"},
        {"lblKantoku", "主任技術者名"},     {"lblKanriNm", "監理技術者名"},
        {"lblSikaku", "資格内容"},          {"lblSenmon1", "専門技術者名1"},
        {"lblSenSikaku1", "専門資格内容1"}, {"lblTantou1", "担当工事内容1"},
        {"lblSenmon2", "専門技術者名2"},    {"lblSenSikaku2", "専門資格内容2"},
        {"lblTantou2", "担当工事内容2"},    {"lblDairiNm", "現場代理人名"}};
    for (auto [name, column] : texts)
        setCaption(name, text(column));
    // The job's start and end dates go through eraOfDigits, while the ledger's own dates go
    // through eraOrBlank. The two converters are not interchangeable just because the printed
    // format is the same.
    setCaption("lblKoukiStart", contract::eraOfDigits(m_rs->value("工期開始日"), kDateFormat));
    setCaption("lblKoukiEnd", contract::eraOfDigits(m_rs->value("工期終了日"), kDateFormat));
    setCaption("lblKeiyakubi", contract::eraOrBlank(m_rs->value("契約日"), kDateFormat));
    // A Null flag is taken as 0 and so leaves its ring hidden. The flags are read independently: a
    // newly created ledger has 専任 True and 非専任 False, which rings 専任 alone.
    setVisible("shpSennin", vb::CBool(Mod_ValCheck::gfNz(m_rs->value("専任"), 0)));
    setVisible("shpHiSennin", vb::CBool(Mod_ValCheck::gfNz(m_rs->value("非専任"), 0)));
    // The code is taken out before the set is closed, since the row cannot be read afterwards. It
    // is Null until a subcontractor has been chosen, and then no lookup is made.
    const vb::Variant code = m_rs->value("請負者コード");
    Mod_DBIO::gfCloseRecordset(m_rs);
    // An unreadable subcontractor leaves its own row empty; the own company
    // is printed all the same.
    if (!code.isNull())
        msFillSubcontractor(vb::CLng(code));
    msFillOwnCompany();
}

// Prints the subcontract row from the company's current master record, found by its code; the
// ledger's own 下請契約名称 and 下請契約住所 are not used. A status other than 0 ends the method quietly and
// does not reach the caller, so the rest of the page is still filled.
void rptB040::msFillSubcontractor(long code)
{
    Mod_DBIO::AdoRecordset rs;
    if (openReportSet(rs, modKaisyaMNT::gfGetSqlKaisya(code)) != 0)
        return;
    setCaption("lblSitaukeNm", gfNullToStr(rs->value("請負者商号")));
    setCaption("lblSitaukeAdd1", gfNullToStr(rs->value("請負者住所_1行目")));
    setCaption("lblSitaukeAdd2", gfNullToStr(rs->value("請負者住所_2行目")));
    Mod_DBIO::gfCloseRecordset(rs);
}

// Fills the heading, the licence table and the prime contract row from the single own-company row.
// The company is also the prime contractor, so 請負者商号 is printed twice, in lblKaisya and in
// lblMotoukeNm.
void rptB040::msFillOwnCompany()
{
    if (!m_own || !m_own->isOpen() || m_own->eof())
        return;
    auto text = [&](const std::string& column) { return gfNullToStr(m_own->value(column)); };
    setCaption("lblKaisya", text("請負者商号"));
    setCaption("lblkyokaGyou1", text("許可業種1"));
    setCaption("lblkyokaGyou2", text("許可業種2"));
    setCaption("lblMotoukeNm", text("請負者商号"));
    setCaption("lblMotoukeAdd1", text("請負者住所_1行目"));
    setCaption("lblMotoukeAdd2", text("請負者住所_2行目"));
    // The licence table has two rows, told apart by the digit that ends both the column and the
    // label names: "1" reads 許可番号1 into lblKyokaNo1 and 許可日付1 into lblkyoka1. The rings of a row
    // come from 県外営業所 and 特般区分 together. Note the small k in lblkyoka, which must be spelt as in
    // kLabels.
    for (const std::string n : {"1", "2"}) {
        showRings(n, contract::licenceMarks(m_own->value("県外営業所" + n),
                                            m_own->value("特般区分" + n)));
        setCaption(("lblTokuhanNo" + n).c_str(), text("特般番号" + n));
        setCaption(("lblKyokaNo" + n).c_str(), text("許可番号" + n));
        setCaption(("lblkyoka" + n).c_str(),
                   contract::eraOrBlank(m_own->value("許可日付" + n), kDateFormat));
    }
    // From here the own company can no longer be read; filling the page again needs runLoaders to
    // open it first.
    Mod_DBIO::gfCloseRecordset(m_own);
}
