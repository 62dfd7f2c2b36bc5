/*
 * Lays out and fills the printed pipe construction report. The constructor builds the sections
 * once; gfReportOutput then opens the head and body recordsets and starts the output, during which
 * the ActiveReport_ handlers read them. DataInitialize declares one report field per BODY column,
 * ReportStart prints the measurer and closes the head, and FetchData supplies the table rows one
 * at a time. Layout controls and data meet by name only, so a column must be spelled alike in
 * DetailFields and in modA320::bodyColumns().
 */
#include "sheets/sewer/A320/rptA320.h"

#include "core/Mod_ValCheck.h"
#include "report/PageRecorder.h"
#include "report/ReportControl.h"
#include "sheets/family/FetchedRows.h"
#include "sheets/sewer/A320/StandardSection.h"
#include "sheets/sewer/A320/modA320.h"

#include <QPainter>

namespace {

using report::Align;

// The table's outer edges, used by the heading, the detail row and the footer alike, so that the
// vertical rules of the three sections meet in one line.
constexpr double Left = 624, Right = 10517;
// The column rules of the table, left to right.
constexpr double Rules[] = {3345, 4195, 5060, 5924, 6576, 7228, 7880, 8546, 9198, 9850};
constexpr double HeadTop = 1205, HeadBottom = 3402;

const char* const TwoDecimals = "###0.00";
const char* const Whole = "###0";

// The detail fields: report field (the BODY column), left, width, format,
// alignment.
struct DetailField
{
    // Used twice: as the DataField the value comes from and, with "f" in front, as the control's
    // name.
    const char* column;
    double left, width;
    // nullptr leaves the value as it is, as for the text columns such as 取付管No.
    const char* format;
    Align align;
};

const DetailField DetailFields[] = {
    {"取付管No", 660, 810, nullptr, Align::Left},
    {"プラスマイナス", 1517, 269, nullptr, Align::Left},
    {"取付管", 1830, 570, nullptr, Align::Right},
    {"取付管左右", 2764, 397, nullptr, Align::Center},
    {"距離", 3348, 840, TwoDecimals, Align::Right},
    {"延長距離", 4208, 840, TwoDecimals, Align::Right},
    {"道路部分距離", 5068, 840, TwoDecimals, Align::Right},
    {"本管", 5926, 644, TwoDecimals, Align::Right},
    {"桝", 6582, 644, TwoDecimals, Align::Right},
    {"支管", 7230, 645, Whole, Align::Right},
    {"直管L1", 7892, 644, TwoDecimals, Align::Right},
    {"直管L2", 8548, 644, TwoDecimals, Align::Right},
    {"曲管", 9204, 644, Whole, Align::Center},
    {"止水キャップ", 9860, 644, Whole, Align::Right},
};

} // namespace

rptA320::rptA320()
{
    documentName = QStringLiteral("取付管施工報告書");
    buildLayout();
}

void rptA320::buildLayout()
{
    // Heights must add up to one page: the heading 3402, fifteen detail rows of 390 (5850) and the
    // footer 5175 make 14427 twips, against about 16838 for A4 portrait. A taller row counts
    // fifteen times.
    PrintWidth = 10935;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 3402);
    label(head, QStringLiteral("Label2"), 709, 935, 992, 233, QStringLiteral("別紙１５"), 11.5,
          Align::Left);
    label(head, QStringLiteral("Label1"), 4394, 850, 2636, 341, QStringLiteral("取付管施工報告書"),
          16);
    label(head, QStringLiteral("Label160"), 7455, 964, 879, 227, QStringLiteral("測定者:"), 11.5,
          Align::Left);
    field(head, QStringLiteral("f測定者"), 8334, 950, 2140, 250, {}, Align::Left, 11.5);
    label(head, QStringLiteral("lblPage"), 9496, 737, 326, 198, QString(), 10, Align::Right);
    label(head, QStringLiteral("Label56"), 9836, 737, 638, 198, QStringLiteral("ページ"), 9,
          Align::Left);

    // The table's heading block.
    hline(head, Left, Right, HeadTop);
    hline(head, Left, Right, HeadBottom - 8);
    vline(head, Left, HeadTop, HeadBottom);
    vline(head, Right, HeadTop, HeadBottom);
    // Two rules start lower because a shared caption stands above them: 6576 parts 本管 and 桝 under
    // 掘削深 and starts at 1743, 8546 parts L1 and L2 under 直管 and starts at 2480. The two horizontal
    // rules drawn next close those captions off at the same heights.
    for (double x : Rules)
        vline(head, x, x == 6576 ? 1743 : (x == 8546 ? 2480 : HeadTop), HeadBottom);
    hline(head, 5924, 7228, 1743);
    hline(head, 7880, 9198, 2480);
    verticalCaption(head, QStringLiteral("lbl位置"), QStringLiteral("取付管位置"), 650, 1300, 260,
                    1950, 11.5);
    const char* notes[3] = {"( )内は左・右", "〔＋表示は写真管理用〕", "〔－表示は完成引継用〕"};
    for (int k = 0; k < 3; ++k)
        label(head, QStringLiteral("lblNote%1").arg(k + 1), 930, 1700 + k * 420, 2400, 260,
              QString::fromUtf8(notes[k]), 10.5, Align::Left);
    // A column's vertical caption, then its unit and symbol lines.
    struct Caption
    {
        const char* name;
        const char* text;
        double left, right, top, bottom;
        std::vector<const char*> lines;
    };
    const Caption captions[] = {
        {"lbl距離", "距　離", 3345, 4195, 1300, 2500, {"ｍ", "（Ｂ）"}},
        {"lbl延長", "延長距離", 4195, 5060, 1300, 2500, {"ｍ", "（Ｃ）"}},
        {"lbl道路", "道路部分", 5060, 5492, 1300, 2500, {}},
        {"lbl道路距離", "距　離", 5492, 5924, 1300, 2500, {"ｍ", "（Ｄ）"}},
        {"lbl支管", "支　　管", 7228, 7880, 1300, 2700, {"（個）"}},
        {"lbl曲管", "曲　管", 9198, 9850, 1300, 2700, {"（度）"}},
        {"lbl止水", "止水キャップ", 9850, 10517, 1260, 2860, {"（個）"}},
    };
    for (const Caption& c : captions) {
        // Centres a strip 300 wide in the column. For 距離 (3345 to 4195) that is 3345 + (850 - 300)
        // / 2 = 3620.
        verticalCaption(head, QString::fromUtf8(c.name), QString::fromUtf8(c.text),
                        c.left + (c.right - c.left - 300) / 2, c.top, 300, c.bottom - c.top, 11.5);
        for (std::size_t k = 0; k < c.lines.size(); ++k) {
            // True for a line opening with a full-width bracket. It only matters in the column
            // starting at 3345, where （Ｂ） is set in 10 points instead of 11.5.
            const bool symbol = QString::fromUtf8(c.lines[k]).startsWith(QStringLiteral("（"));
            // The unit line under the 道路部分 caption spans both of its halves.
            const double l = c.left == 5492 ? 5060 : c.left;
            // Lines follow 60 below the caption's bottom, 300 apart: with a bottom of 2500 the
            // unit stands at 2560 and the symbol at 2860.
            label(head, QString::fromUtf8(c.name) + QStringLiteral("_%1").arg(k + 1), l,
                  c.bottom + 60 + k * 300, c.right - l, 260, QString::fromUtf8(c.lines[k]),
                  symbol && c.left == 3345 ? 10 : 11.5);
        }
    }
    label(head, QStringLiteral("lbl掘削深"), 5924, 1350, 1304, 260, QStringLiteral("掘 削 深"),
          11.5);
    label(head, QStringLiteral("lbl本管"), 5924, 2300, 652, 260, QStringLiteral("本管"), 11.5);
    label(head, QStringLiteral("lbl本管E"), 5924, 2700, 652, 260, QStringLiteral("（Ｅ）"), 11.5);
    label(head, QStringLiteral("lbl桝"), 6576, 2300, 652, 260, QStringLiteral("　桝"), 11.5);
    label(head, QStringLiteral("lbl桝F"), 6576, 2700, 652, 260, QStringLiteral("（Ｆ）"), 11.5);
    label(head, QStringLiteral("lbl直管"), 7880, 1500, 1318, 260, QStringLiteral("直　管"), 11.5);
    label(head, QStringLiteral("lbl直管m"), 7880, 1950, 1318, 260, QStringLiteral("（ｍ）"), 11.5);
    label(head, QStringLiteral("lblL1"), 7880, 2800, 666, 260, QStringLiteral("（L1）"), 11.5);
    label(head, QStringLiteral("lblL2"), 8546, 2800, 652, 260, QStringLiteral("（L2）"), 11.5);

    // One table row.
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 390);
    // The vertical rules overshoot the row, from -10 to 395 in a height of 390, so that those of
    // successive rows overlap and print without gaps.
    vline(d, Left, -10, 395);
    vline(d, Right, -10, 395);
    for (double x : Rules)
        vline(d, x, -10, 395);
    hline(d, Left, Right, 390);
    for (const DetailField& f : DetailFields) {
        auto& fld = field(d, QStringLiteral("f") + QString::fromUtf8(f.column), f.left, 75, f.width,
                          240, f.format ? QString::fromUtf8(f.format) : QString(), f.align, 10);
        // Binds the control to the report field of the same name, which
        // ActiveReport_DataInitialize declares.
        fld.DataField = QString::fromUtf8(f.column);
    }
    // Fixed text around two fields: 取付管 ends at 2400, just before the ｍ, and 取付管左右 (2764 to 3161)
    // is centred between the brackets.
    label(d, QStringLiteral("Label92"), 2424, 75, 893, 240, QStringLiteral("ｍ(　　)"), 10,
          Align::Left);

    // The table's frame goes on around the cross-section.
    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 5175);
    vline(foot, Left, 0, 4776);
    vline(foot, Right, 0, 4776);
    hline(foot, Left, Right, 4765);
    auto& picture = foot.add<report::Chart>(QStringLiteral("imgTorituke"),
                                            QRectF(865, 99, 9510, 4479));
    // The section is painted when the page is drawn, not here. The recorder is declared before the
    // painter, so the painter is destroyed first, while its device still exists. The target
    // rectangle starts at 0,0 because the recorder is already given the area.
    picture.Draw = [](report::PageCanvas& canvas, const QRectF& area) {
        report::PageRecorder device(canvas, area);
        QPainter p(&device);
        p.setFont(QFont(QStringLiteral("IPAMincho")));
        modA320::paintStandardSection(p, QRectF(0, 0, area.width(), area.height()), true);
    };
    field(foot, QStringLiteral("FooterNm"), 4025, 4819, 3430, 260, {}, Align::Right, 10);
    field(foot, QStringLiteral("FooterVer"), 7597, 4819, 2920, 260, {}, Align::Right, 9);
}

long rptA320::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // The key has to be set before this, as both queries are built from it. A non-zero status ends
    // the call before any output, so the handlers can rely on a head row being there.
    if (const long status = family::openRows(m_rsHead, modA320::gfGetSqlHead(mtypSheetKey)))
        return status;
    if (const long status = family::openRows(m_rsBody, modA320::gfGetSqlBody(mtypSheetKey)))
        return status;
    return outputByMode(aenmRpt);
}

void rptA320::ActiveReport_DataInitialize()
{
    setUpPage("rptA320");
    mlngRowNo = 1;
    // Every bound field exists with an empty text before the first row is fetched.
    for (const std::string& c : modA320::bodyColumns())
        Fields()[QString::fromStdString(c)] = vb::Variant(std::string());
}

void rptA320::ActiveReport_ReportStart()
{
    // The control is used without a null check, so its name must stay the one given in
    // buildLayout. The value has to be read before the recordset is closed below.
    control<report::Field>(QStringLiteral("f測定者"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("測定者"));
    Mod_DBIO::gfCloseRecordset(m_rsHead);
}

void rptA320::ActiveReport_FetchData(bool& eof)
{
    // mlngRowNo carries the position from one call to the next and starts at 1 in
    // ActiveReport_DataInitialize; BodyRows is the number of rows to print, blank ones included.
    family::fetchRow(*this, m_rsBody, mlngRowNo, modA320::BodyRows, modA320::bodyColumns(), eof);
}
