/*
 * Lays out and fills a chart in which a head column is tied by a vertical trunk to eight
 * first-tier boxes, each tied to a second-tier box. The constructor places every label and rule
 * from the tables below, so the geometry is fixed before a record is read. runLoaders opens the
 * head, the two body sets and the own company into members. ActiveReport_DataInitialize empties
 * the data labels, and ActiveReport_ReportStart then moves the open sets into them and closes each
 * one. Constructor, clearing and filling meet only through label names, which must agree in all
 * three.
 */
#include "documents/contract/B140/rptB140.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/B140/modB140.h"
#include "documents/contract/DocumentDates.h"

using contract::LabelSpec;
using contract::RuleSpec;
using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left, C = Align::Center;

// Each entry gives name, left, top, width, height, font size and alignment; one without a closing
// text is a data field that stays empty until ActiveReport_ReportStart fills it. The subcontractor
// boxes' labels are not listed here, since the constructor computes them.
const LabelSpec kLabels[] = {
    {"Label72", 90, 795, 1275, 255, 10, L, "発 注 者 名"},
    {"lblHacchuusya", 1470, 795, 5325, 225, 10, L},
    {"Label2", 90, 1155, 1275, 255, 10, L, "工 事 名 称"},
    {"lblKoujimei", 1474, 1080, 5301, 397, 10, L},
    {"Label67", 7427, 1020, 737, 227, 10, L, "工　期"},
    {"Label68", 8340, 855, 345, 285, 10, L, "自"},
    {"lblKoukiStart", 8759, 850, 2296, 227, 10, L},
    {"Label69", 8340, 1185, 345, 285, 10, L, "至"},
    {"lblKoukiEnd", 8759, 1191, 2296, 226, 10, L},
    {"Label74", 60, 1815, 1275, 255, 10, C, "元　請　名"},
    {"lblMotouke", 1410, 1810, 1875, 420, 10, L},
    {"Label73", 90, 2325, 1155, 195, 9, C, "監 督 員 名"},
    {"lblKantokuin", 1474, 2296, 1871, 227, 10, L},
    {"Label75", 50, 2610, 1275, 200, 9, C, "監理技術者名"},
    {"lblKanri", 1410, 2610, 1875, 225, 10, L},
    {"Label76", 45, 2865, 1275, 195, 9, C, "専門技術者名"},
    {"lblMotoSen1", 1410, 2850, 1875, 210, 10, L},
    {"Label79", 225, 3120, 1140, 195, 8.5, L, "担当工事内容"},
    {"lblMotoTan1", 1410, 3120, 1875, 420, 10, L},
    {"Label77", 45, 3600, 1275, 195, 9, C, "専門技術者名"},
    {"lblMotoSen2", 1410, 3590, 1875, 210, 10, L},
    {"Label78", 225, 3855, 1140, 195, 8.5, L, "担当工事内容"},
    {"lblMotoTan2", 1410, 3855, 1875, 390, 10, L},
    {"Label83", 3615, 3465, 1995, 255, 10, L, "元方安全衛生管理者"},
    {"lblMotokata", 3620, 3750, 1875, 255, 10, L},
    {"Label82", 1440, 4590, 1875, 255, 10, L, "統括安全衛生責任者"},
    {"Label81", 85, 4706, 1162, 255, 10, C, "会　　　長"},
    {"lblKaityou", 1417, 4876, 1871, 226, 10, L},
    {"Label84", 3660, 5220, 795, 215, 10, L, "書　記"},
    {"lblSyoki", 3628, 5499, 1871, 227, 10, L},
    {"Label80", 85, 5970, 1162, 255, 10, L, "副　会　長"},
    {"lblFukukai", 1417, 6123, 1871, 227, 10, L},
};

// The free room of the head's rows whose names the form takes longer than
// one line of the layout's box holds.
const contract::RoomSpec kRooms[] = {
    // Each stands clear of the rules above and under its row.
    {"lblKantokuin", 1410, 2288, 1930, 250}, {"lblKanri", 1410, 2572, 1930, 250},
    {"lblMotoSen1", 1410, 2850, 1930, 225},  {"lblMotoTan1", 1380, 3105, 1950, 452},
    {"lblMotoSen2", 1410, 3587, 1930, 225},  {"lblMotoTan2", 1375, 3842, 1965, 443},
    {"lblKaityou", 1410, 4870, 1930, 340},   {"lblSyoki", 3628, 5488, 1860, 285},
    {"lblFukukai", 1410, 5910, 1930, 480},
};

// Box i of both tiers has the same top; boxes 5 to 8 continue on page 2.
constexpr int kBoxTops[8] = {1757, 3685, 5613, 7540, 10148, 12076, 14003, 15931};
// Heights at which a connecting line meets box i, roughly the middle of the box: 1757 + 898 = 2655
// for the first. The trunk in kHeadVerticals begins at the first of these and ends at the last,
// 16831, so moving a branch at either end means moving the trunk too.
constexpr int kBranches[8] = {2655, 4590, 6483, 8440, 11048, 12976, 14903, 16831};
// The width must stay equal to kFieldX + kFieldW, 1757 + 2778 = 4535, or the fields no longer end
// at the frame.
constexpr int kBoxHeight = 1814, kBoxWidth = 4535;
// The first tier's right edge is 5783 + 4535 = 10318, which leaves 284 up to the second tier; the
// constructor's joining line has exactly that length.
constexpr int kTierLefts[2] = {5783, 10602};
// Rows of a box: their tops within it, captions and field names.
constexpr int kRowTops[7] = {0, 270, 540, 810, 1080, 1544, kBoxHeight};
// One text row of a box: the printed caption, the middle part of the label's name as boxName takes
// it, and the BODY column that fills it.
struct BoxRow
{
    const char* caption;
    const char* field;
    const char* column;
};
// The order is the order down the box and pairs with kRowTops by index. The constructor also
// treats index 0 as the company name and index 4 as the wrapping text, so reordering the rows
// needs changes there.
const BoxRow kBoxRows[5] = {
    {"会　社　名", "Kaisya", "会社名"},
    {"安全衛生責任者", "Anzen", "安全衛生責任者"},
    {"主任技術者名", "Syunin", "主任技術者名"},
    {"専門技術者名", "Senmon", "専門技術者名"},
    {"担当工事内容", "Tantou", "担当工事内容"},
};
// Offsets within a box: the job strip, the captions, the fields.
constexpr int kCaptionX = 517, kFieldX = 1757, kFieldW = 2778;
// The box periods: Null prints the blank form, a date without blanks.
const char* const kBoxDateFormat = "ggg e年m月d日";
const char* const kBoxBlankDate = "　 　年　月　日";

// Builds the name shared by the constructor, the clearing and the filling: part "Kaisya" of box 3
// gives "lblKaisya3" in the first tier and "lblSKaisya3" in the second. The number also keeps a
// box's "lblKoukiStart1" apart from the head's "lblKoukiStart".
std::string boxName(const char* part, const std::string& tier, int i)
{
    return "lbl" + tier + part + std::to_string(i);
}

// Horizontal rules as height, left end, right end; the verticals below hold x, top, bottom
// instead.
const RuleSpec kHeadRules[] = {
    {737, 0, 6917},    {1020, 0, 6917},   {1531, 0, 6917},  {737, 7313, 11112},
    {1134, 8164, 11112}, {1531, 7313, 11112},
    // The prime contractor's table.
    {1757, 0, 3345},   {2268, 0, 3345},   {2552, 0, 3345},  {2835, 0, 3345},
    {3090, 0, 3345},   {3572, 0, 3345},   {3827, 0, 3345},  {4300, 0, 3345},
    // The council's officers.
    {3430, 3600, 5500}, {3740, 3600, 5500}, {4050, 3600, 5500},
    {4560, 0, 3345},   {4860, 1361, 3345}, {5215, 0, 3345},
    {5200, 3600, 5500}, {5480, 3600, 5500}, {5780, 3600, 5500},
    {5900, 0, 3345},   {6400, 0, 3345},
    // From the council across the trunk to the first tier.
    {4590, 3345, 5670},
};
// The columns have to end on the heights of the horizontal rules above, for example 737 and 1531
// for the job table, or the frames stay open at their corners.
const RuleSpec kHeadVerticals[] = {
    {0, 737, 1531},    {1361, 737, 1531}, {6917, 737, 1531}, {7313, 737, 1531},
    {8164, 737, 1531}, {11112, 737, 1531},
    {0, 1757, 4300},   {1361, 1757, 4300}, {3345, 1757, 4300},
    {3600, 3430, 4050}, {5500, 3430, 4050},
    {0, 4560, 5215},   {1361, 4560, 5215}, {3345, 4560, 5215},
    {3600, 5200, 5780}, {5500, 5200, 5780},
    {0, 5900, 6400},   {1361, 5900, 6400}, {3345, 5900, 6400},
    // The trunk, in two pieces around the page break.
    {5670, 2655, 9740}, {5670, 9750, 16831},
};

} // namespace

rptB140::rptB140()
{
    documentName = QStringLiteral("工事作業所災害防止協議会兼施工体系図");
    PrintWidth = 15300;
    // The page header takes no height, so the tops in the tables count from the top of the detail.
    // The detail must hold the last box, which ends at 15931 + 1814 = 17745, within 18090.
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 18090);
    label(detail, QStringLiteral("Label1"), 4425, 0, 6105, 345,
          QStringLiteral("工事作業所災害防止協議会兼施工体系図"), 16, L);
    addLabels(detail, kLabels);
    addRooms(kRooms);
    addRules(detail, kHeadRules, kHeadVerticals);

    for (int tier = 0; tier < 2; ++tier) {
        const std::string t = tier ? "S" : "";
        const int left = kTierLefts[tier];
        for (int i = 1; i <= 8; ++i) {
            const int top = kBoxTops[i - 1];
            const std::string n = std::to_string(i);
            auto name = [&](const char* part) { return QString::fromStdString(boxName(part, t, i)); };
            auto& kouji = label(detail, QStringLiteral("Label%1Kouji%2").arg(tier).arg(i),
                                left + 40, top + 40, 435, 400, QStringLiteral("工事"), 9, C);
            // The "@" face is the font's vertical-writing form, which suits this strip: it is only
            // 435 wide, and the job name below it runs 1275 down.
            kouji.Font.name = QStringLiteral("@ＭＳ 明朝");
            auto& job = label(detail, name("Kouji"), left + 40, top + 480, 435, 1275, {}, 9, C);
            job.Font.name = QStringLiteral("@ＭＳ 明朝");
            job.WordWrap = true;
            for (int r = 0; r < 5; ++r) {
                // A row's height is the distance to the next top, so the fifth row relies on
                // kRowTops[5], where the period strip starts: 1544 - 1080 = 464.
                const int rowTop = top + kRowTops[r];
                const int h = kRowTops[r + 1] - kRowTops[r];
                label(detail, QStringLiteral("Label%1%2_%3").arg(tier).arg(i).arg(r),
                      left + kCaptionX, rowTop + 40, kFieldX - kCaptionX, 200,
                      QString::fromUtf8(kBoxRows[r].caption), r == 0 ? 9 : 8.5, C);
                auto& f = label(detail, name(kBoxRows[r].field), left + kFieldX + 40, rowTop + 40,
                                kFieldW - 80, h - 50, {}, 9, L);
                // Only the last text row wraps; it is 464 high where the four above it have 270.
                f.WordWrap = r == 4;
                // A company name takes its whole row, in two lines.
                if (r == 0)
                    addRoom(name("Kaisya"), QRectF(f.Left, rowTop + 5, f.Width, h - 10));
            }
            const int periodTop = top + kRowTops[5] + 40;
            label(detail, QStringLiteral("Label%1%2_Kouki").arg(tier).arg(i), left + kCaptionX,
                  periodTop, 600, 200, QStringLiteral("工期"), 8.5, C);
            // The strip is filled edge to edge: the start date runs from 1164 to 2664, the "～" to
            // 2904 and the end date to 4404, inside the box width of 4535. Widening one piece
            // pushes into the next.
            label(detail, name("KoukiStart"), left + 1164, periodTop, 1500, 200, {}, 8.5, L);
            label(detail, QStringLiteral("Label%1%2_Kara").arg(tier).arg(i), left + 2664,
                  periodTop, 240, 200, QStringLiteral("～"), 8.5, L);
            label(detail, name("KoukiEnd"), left + 2904, periodTop, 1500, 200, {}, 8.5, L);
            // The box's frame, its columns and a rule under every row.
            hline(detail, left, left + kBoxWidth, top, 1);
            hline(detail, left, left + kBoxWidth, top + kBoxHeight, 1);
            vline(detail, left, top, top + kBoxHeight, 1);
            vline(detail, left + kBoxWidth, top, top + kBoxHeight, 1);
            vline(detail, left + kCaptionX, top, top + kBoxHeight, 1);
            // This column line stops at the period strip, whose dates run across the place where
            // it would continue.
            vline(detail, left + kFieldX, top, top + kRowTops[5], 1);
            for (int r = 1; r <= 5; ++r)
                hline(detail, left + kCaptionX, left + kBoxWidth, top + kRowTops[r], 1);
            // Joined to the trunk (first tier) or to the first-tier box.
            const int y = kBranches[i - 1];
            // First-tier boxes hang on the trunk at x 5670; a second-tier box reaches back to the
            // right edge of the first-tier box with the same number.
            if (tier == 0)
                hline(detail, 5670, left, y, 1);
            else
                hline(detail, left - 284, left, y, 1);
        }
    }
    addFooter(360, 8589, 57, 3430, 12274, 57, 2948);
}

// Opens all the data before printing starts and stops at the first nonzero status, which it
// returns. The sets stay open in the members for ActiveReport_ReportStart.
long rptB140::runLoaders()
{
    if (long s = mfOpenReportData(); s != 0)
        return s;
    if (long s = mfOpenReportBody(); s != 0)
        return s;
    return mfOpenOwnCompany(m_own);
}

long rptB140::mfOpenReportData()
{
    // The SQL builder takes its argument by non-const reference, so it is given a copy and the
    // sheet key stays out of its reach.
    long sysId = mtypSheetKey.管理番号;
    return openReportSet(m_head, modB140::gfGetSqlSekouTaikeiHeadReport(sysId));
}

long rptB140::mfOpenReportBody()
{
    long sysId = mtypSheetKey.管理番号;
    if (long s = openReportSet(m_body1, modB140::gfGetSqlSekouTaikeiBody1(sysId)); s != 0)
        return s;
    return openReportSet(m_body2, modB140::gfGetSqlSekouTaikeiBody2(sysId));
}

void rptB140::ActiveReport_DataInitialize()
{
    // The chart's head column and connecting lines start at the layout's
    // left edge: a left margin of 340 keeps them 6 mm inside the paper,
    // where a printer's unprintable margin does not cut them.
    setUpPage(850, 1200, 340, 500, true);
    clearLabels(kLabels, {});
    // The generated box labels are not in kLabels and need their own pass. A box without a row
    // keeps this empty text, so it shows no date form either, unlike a row whose date is Null.
    for (const std::string t : {"", "S"})
        for (int i = 1; i <= 8; ++i) {
            for (const char* part : {"Kouji", "Kaisya", "Anzen", "Syunin", "Senmon", "Tantou",
                                     "KoukiStart", "KoukiEnd"})
                setCaption(boxName(part, t, i).c_str(), {});
        }
}

// Needs the sets that runLoaders opened. Without a HEAD row it returns before the boxes and the
// own company are read, so the form prints with its fixed captions alone.
void rptB140::ActiveReport_ReportStart()
{
    if (!m_head || !m_head->isOpen() || m_head->eof())
        return;
    auto text = [&](const char* column) { return gfNullToStr(m_head->value(column)); };
    setCaption("lblHacchuusya", text("発注者名"));
    setCaption("lblKoujimei", text("工事名称"));
    // The job's period is held as digits, hence eraOfDigits: "20040401" prints as "平成 16年 4月 1日",
    // and an empty value prints nothing. The boxes' dates go through eraOrBlank instead.
    setCaption("lblKoukiStart", contract::eraOfDigits(m_head->value("工期開始日"), "ggg e年 m月 d日"));
    setCaption("lblKoukiEnd", contract::eraOfDigits(m_head->value("工期終了日"), "ggg e年 m月 d日"));
    static const std::pair<const char*, const char*> kHead[] = {
        {"lblKantokuin", "監督員"},      {"lblKanri", "監理技術者名"},
        {"lblMotoSen1", "元請専門技術者1"}, {"lblMotoTan1", "元請担当工事内容1"},
        {"lblMotoSen2", "元請専門技術者2"}, {"lblMotoTan2", "元請担当工事内容2"},
        {"lblKaityou", "会長氏名"},      {"lblFukukai", "副会長氏名"},
        {"lblMotokata", "元方管理者名"},  {"lblSyoki", "書記氏名"},
    };
    for (auto [name, column] : kHead)
        setCaption(name, text(column));
    // The text lambda reads m_head, so the set may be closed only after the last head label is
    // filled.
    Mod_DBIO::gfCloseRecordset(m_head);
    fillBoxes(m_body1, "");
    fillBoxes(m_body2, "S");
    // The prime contractor's name comes from the own-company record, not from the sheet; without
    // that record the label stays empty.
    if (m_own && m_own->isOpen() && !m_own->eof())
        setCaption("lblMotouke", gfNullToStr(m_own->value("請負者商号")));
    Mod_DBIO::gfCloseRecordset(m_own);
}

// Puts the rows into the boxes in the order they are read and closes the caller's set at the end.
// For tier "S" the second row's 会社名 lands in "lblSKaisya2".
void rptB140::fillBoxes(Mod_DBIO::AdoRecordset& rs, const std::string& tier)
{
    if (!rs || !rs->isOpen())
        return;
    // Rows after the eighth have no box.
    for (int i = 1; !rs->eof() && i <= 8; rs->MoveNext(), ++i) {
        setCaption(boxName("Kouji", tier, i).c_str(), gfNullToStr(rs->value("工事名")));
        // The table that named the labels in the constructor also supplies the columns, so a field
        // and its data cannot drift apart.
        for (const BoxRow& row : kBoxRows)
            setCaption(boxName(row.field, tier, i).c_str(), gfNullToStr(rs->value(row.column)));
        // A Null or empty date prints the blank form for filling in by hand; text that is not a
        // date prints nothing.
        setCaption(boxName("KoukiStart", tier, i).c_str(),
                   contract::eraOrBlank(rs->value("工期開始日"), kBoxDateFormat, kBoxBlankDate));
        setCaption(boxName("KoukiEnd", tier, i).c_str(),
                   contract::eraOrBlank(rs->value("工期終了日"), kBoxDateFormat, kBoxBlankDate));
    }
    Mod_DBIO::gfCloseRecordset(rs);
}
