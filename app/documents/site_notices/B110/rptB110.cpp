/*
 * Lays out and fills the printed page of the meeting record. The constructor turns the tables of
 * labels, rules and rings into controls, and ActiveReport_DataInitialize puts labels and rings
 * back to their starting state. runLoaders opens the sheet's and the own company's recordsets,
 * which ActiveReport_ReportStart copies into the labels and then closes, so it depends on the
 * loaders having succeeded. Controls are found by name throughout, so a name changed in a table
 * must change in the code that fills it as well.
 */
#include "documents/site_notices/B110/rptB110.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentDates.h"
#include "documents/site_notices/B110/modB110.h"
#include "report/ReportControl.h"
#include "vb/Conversions.h"

using contract::LabelSpec;
using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left;
constexpr Align C = Align::Center;

// An entry gives name, left, top, width, height, font size, alignment and, for fixed wording, the
// text: Label3 starts at 45 and is 1190 wide, so it ends at 1235. Entries without a text are
// filled in ActiveReport_ReportStart, except lblKantoku1 and lblDairinin2, whose cells are struck
// out.
const LabelSpec kLabels[] = {
    {"lblYaku1", 5280, 90, 1021, 227, 10, C},
    {"lblYaku2", 6385, 90, 1035, 225, 10, C},
    {"lblYaku3", 7515, 90, 1035, 225, 10, C},
    {"lblYaku4", 8595, 90, 1035, 225, 10, C},
    {"Label1", 50, 2205, 1110, 255, 11.5, C, "工 事 名"},
    {"lblKoujimei", 1361, 2126, 8192, 510, 11.5, L},
    {"Label2", 50, 2865, 1140, 255, 11.5, C, "工事場所"},
    {"lblBasyo", 1361, 2863, 8192, 227, 11.5, L},
    {"Label3", 45, 3120, 1190, 255, 11.5, C, "路線河川名"}, // ends before the column's rule at 1247
    {"lblRokasen", 1361, 3118, 8192, 227, 11.5, L},
    {"Label4", 50, 3735, 1140, 255, 11.5, C, "請負業者"},
    {"lblUkeoi", 1365, 3735, 8190, 240, 11.5, L},
    {"Label5", 3180, 4275, 3255, 285, 12, C, "事　　　　　　　　　　項"},
    {"Label6", 630, 4755, 1530, 255, 11.5, C, "項　　　　目"},
    {"Label7", 3285, 4755, 1365, 255, 11.5, C, "発議年月日"},
    {"Label8", 5610, 4755, 1365, 255, 11.5, C, "監　督　員"},
    {"Label9", 7875, 4755, 1365, 255, 11.5, C, "現場代理人"},
    {"Label10", 57, 5272, 540, 240, 11.5, C, "指示"},
    {"Label11", 750, 5265, 540, 240, 11.5, C, "承諾"},
    {"Label12", 1440, 5272, 540, 240, 11.5, C, "協議"},
    {"Label13", 2100, 5265, 540, 240, 11.5, C, "提出"},
    {"lblHatugibi", 2778, 5272, 2183, 255, 11.5, C},
    {"lblKantoku1", 5216, 5272, 2182, 255, 11.5, C},
    {"lblDairinin1", 7425, 5265, 2190, 255, 11.5, C},
    {"lblMemo", 510, 5896, 8589, 3827, 11.5, L},
    {"Label15", 510, 10395, 1545, 255, 11.5, L, "上記について"},
    {"Label16", 2098, 10035, 680, 226, 10, C, "承　諾"},
    {"Label17", 2098, 10290, 680, 227, 10, C, "不承諾"},
    {"Label18", 2100, 10545, 675, 225, 10, C, "回　答"},
    {"Label19", 2098, 10800, 680, 227, 10, C, "受　理"},
    {"Label20", 3285, 10125, 1365, 255, 11.5, C, "年　月　日"},
    {"Label21", 5505, 10125, 1365, 255, 11.5, C, "監　督　員"},
    {"Label22", 7875, 10125, 1365, 255, 11.5, C, "現場代理人"},
    {"lblTaioubi", 2835, 10658, 2126, 255, 11.5, C},
    {"lblKantoku2", 5046, 10658, 2182, 255, 11.5, C},
    {"lblDairinin2", 7427, 10658, 2182, 255, 11.5, C},
    {"Label23", 510, 11250, 915, 255, 11.5, L, "(理由)"},
    {"lblRiyuu", 510, 11707, 8589, 2665, 11.5, L},
};

// The rings over the chosen words, and the columns that show them.
// Each ring stands around its word within the word's cell: the first four
// between the column rules, the last four between "上記について" and the
// rule at 2835.
struct Ring
{
    const char* name;
    // The Yes/No column of the sheet that decides whether the ring is shown.
    const char* column;
    // The name of the label the ring goes around, not the word itself.
    const char* word;
    // Left, top, width and height of the area open to the ring. The lower four share one area from
    // 9978 to 11055, so there it is the label that sets the ring's height on the page.
    QRectF room;
};
const Ring kRings[] = {
    {"shpSiji", "項目1指示", "Label10", {0, 5100, 680, 570}},
    {"shpSyoudaku1", "項目1承諾", "Label11", {680, 5100, 681, 570}},
    {"shpKyougi", "項目1協議", "Label12", {1361, 5100, 680, 570}},
    {"shpTeisyutu", "項目1提出", "Label13", {2041, 5100, 680, 570}},
    {"shpSyoudaku2", "項目2承諾", "Label16", {2030, 9978, 805, 1077}},
    {"shpFusyoudaku", "項目2不承諾", "Label17", {2030, 9978, 805, 1077}},
    {"shpKaitou", "項目2回答", "Label18", {2030, 9978, 805, 1077}},
    {"shpJyuri", "項目2受理", "Label19", {2030, 9978, 805, 1077}},
};

// The whole cells of the inspection stamps' headings: the form takes twenty
// characters for each.
const contract::RoomSpec kRooms[] = {
    // Clear of the frame's thick top rule and of the rule under the titles.
    {"lblYaku1", 5270, 25, 1040, 360}, {"lblYaku2", 6376, 25, 1040, 360},
    {"lblYaku3", 7482, 25, 1040, 360}, {"lblYaku4", 8588, 25, 1040, 360},
};

// An entry is the height on the page, the left end, the right end and an optional weight: {397,
// 5236, 9660} runs under the seal titles from 5236 to 9660.
const contract::RuleSpec kHorizontal[] = {
    {14740, 0, 9660, 2}, {0, 5236, 9660, 2},  {397, 5236, 9660},  {1106, 0, 9660},
    {1956, 0, 9660},     {2721, 0, 9660},     {3458, 0, 9660},    {4195, 0, 9660},
    {4590, 0, 9660},     {5100, 0, 9660},     {5670, 0, 9660},    {9978, 0, 9666},
    {11055, 0, 9666},    {10488, 2835, 9666},
};
// Here the first number is the distance from the left, followed by top and bottom. The rules at
// 680, 1361 and 2041 divide the upper choices, and the areas in kRings repeat these numbers, so
// moving a rule means changing both.
const contract::RuleSpec kVertical[] = {
    {0, 1106, 14740, 2}, {9660, 0, 14740, 2}, {5236, 0, 1106, 2}, {6342, 0, 1106},
    {7448, 0, 1106},     {8554, 0, 1106},     {1247, 1956, 4195}, {2721, 4590, 5670},
    {5046, 4590, 5670},  {7370, 4590, 5670},  {680, 5100, 5670},  {1361, 5100, 5670},
    {2041, 5100, 5670},  {397, 9978, 11055},  {2835, 9978, 11055}, {4932, 9978, 11055},
    {7313, 9978, 11055},
};

// The gaps before 年, 月 and 日 leave space to write a date in by hand.
const char* const kBlank = "　　 　年　月　日";
const char* const kFormat = "ggg e年mm月dd日";

} // namespace

rptB110::rptB110()
{
    documentName = QStringLiteral("工 事 打 合 せ 書");
    PrintWidth = 10800;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 14940);
    auto& title = label(detail, QStringLiteral("lblTitle"), 3180, 1365, 3435, 390,
                        QStringLiteral("工 事 打 合 せ 書"), 18, L);
    title.Font.bold = true;
    // The labels must exist before the rings are placed further down, since ringWord looks for a
    // label by its name.
    addLabels(detail, kLabels);
    // The first title's area runs from 5270 to 6310 across and from 25 to 385 down, which keeps it
    // inside the rules at 5236, 6342 and 397.
    addRooms(kRooms);
    // "項　　目" stands in a narrow box, one character a line.
    auto& koumoku = label(detail, QStringLiteral("Label14"), 60, 10095, 285, 945,
                          QStringLiteral("項　　目"), 11.5, C);
    koumoku.VerticalText = true;
    addRules(detail, kHorizontal, kVertical);
    // The two cells that stay empty are struck out.
    detail.add<report::Line>(QStringLiteral("linStrike1"), 7370, 5100, 5046, 5670, 1);
    // The strokes run from upper right to lower left, corner to corner of the upper supervisor's
    // cell and of the lower agent's, so they follow the rules around those cells.
    detail.add<report::Line>(QStringLiteral("linStrike2"), 9660, 10488, 7313, 11055, 1);
    for (const Ring& r : kRings) {
        // The ring starts with an empty rectangle and gets its real place from ringWord.
        auto& ring = detail.add<contract::RingShape>(QString::fromUtf8(r.name), QRectF());
        ring.LineWeight = 2;
        ringWord(ring.Name(), QString::fromUtf8(r.word), r.room);
    }
    addFooter(360, 3317, 57, 3429, 7002, 57, 2948);
}

long rptB110::runLoaders()
{
    // A failure here returns at once, and the own company's recordset is then not opened.
    if (long s = openReportSet(m_head, modB110::gfGetSqlReportHead(mtypSheetKey.管理番号)); s != 0)
        return s;
    return mfOpenOwnCompany(m_own);
}

void rptB110::ActiveReport_DataInitialize()
{
    setUpPage(1000, 500, 1100, 0);
    clearLabels(kLabels, {});
    // The rings start hidden, so a ring shows after ActiveReport_ReportStart has found its column
    // True.
    for (const Ring& r : kRings)
        setVisible(r.name, false);
}

void rptB110::ActiveReport_ReportStart()
{
    auto text = [this](const char* column) { return gfNullToStr(m_head->value(column)); };
    for (int i = 1; i <= 4; ++i)
        setCaption(("lblYaku" + std::to_string(i)).c_str(), text(("印覧" + std::to_string(i)).c_str()));
    setCaption("lblKoujimei", text("工事名称"));
    setCaption("lblBasyo", text("工事箇所"));
    setCaption("lblRokasen", text("河川路線名等"));
    // Every True column gets its ring, whatever the others hold.
    for (const Ring& r : kRings) {
        // A record with 指示 and 協議 both True prints two rings, while the form shows 協議 alone. A
        // Null column counts as not chosen and does not reach CBool.
        const vb::Variant v = m_head->value(r.column);
        setVisible(r.name, !v.isNull() && vb::CBool(v));
    }
    setCaption("lblHatugibi", contract::eraOrBlank(m_head->value("発議年月日"), kFormat, kBlank));
    setCaption("lblKantoku2", text("監督員2"));
    setCaption("lblMemo", text("メモ"));
    setCaption("lblTaioubi", contract::eraOrBlank(m_head->value("対応年月日"), kFormat, kBlank));
    setCaption("lblRiyuu", text("理由"));
    // This name is the job's current agent, not the sheet's own column 現場代理人名1.
    setCaption("lblDairinin1", text("現場代理人名"));
    // The lambda text reads m_head, so calls to it must stay above this close.
    Mod_DBIO::gfCloseRecordset(m_head);
    auto own = [this](const char* column) { return gfNullToStr(m_own->value(column)); };
    // The parts are joined by full-width spaces whether or not they hold anything, so an empty
    // post leaves two spaces between company and name.
    setCaption("lblUkeoi", own("請負者商号") + "　" + own("請負者職名") + "　" + own("請負者氏名"));
    Mod_DBIO::gfCloseRecordset(m_own);
}
