/*
 * Lays out and prints the monthly schedule report, filling named controls and drawing the grid and
 * strike-out lines directly on the page canvas. runLoaders resets the paging state, reads the data
 * and has msSetHead fill the head and derive the work period. From then on one Detail_Format call
 * makes one page, showing eight items against nine months, and msNextPage moves the shared
 * counters to the page that follows. Changed and initial values sit in paired controls, which
 * msShowChange compares once both are filled. Controls are found by name, so the names given in
 * the constructor must match those used everywhere else.
 */
#include "documents/schedule_report/B090/rptB090.h"

#include "input/TypedDate.h"
#include "core/Mod_ValCheck.h"
#include "documents/schedule_report/B090/ScheduleCells.h"
#include "documents/schedule_report/B090/modB090.h"
#include "forms/MsgBox.h"
#include "report/TextLayout.h"
#include "shell/Mod_Reports.h"
#include "text/Cp932.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <cmath>

using Mod_ValCheck::gfNullToStr;
using report::Align;

namespace {

constexpr Align L = Align::Left, R = Align::Right, C = Align::Center;
// Canvas drawing takes page coordinates while controls lie inside their section, so drawLine,
// drawLabel and msStrikeInitial add these margins themselves. The same 950 and 900 are passed to
// setUpPage; change them together or the lines drift away from the boxes.
constexpr double kLeftMargin = 900, kTopMargin = 950;
// Besides sizing the head section, this is the extra offset on page 1 in yOff and msStrikeInitial,
// so a taller head moves the strokes along with the detail.
constexpr double kReportHeadHeight = 1980;
// The month boundaries of the layout (LineCol1-LineCol9).
constexpr int kMonthLines[9] = {5613, 6746, 7880, 9014, 10148, 11282, 12416, 13550, 14685};
constexpr int kCaptionTop = 283;
// The columns of the item table.
constexpr int kSyubetuX = 1300, kSuryoX = 2500, kTaniX = 3350, kKouseiX = 3700, kPercentX = 4280;
// The bottom band.
constexpr int kBandTop = 6677, kBandMid = 7135, kBandBottom = 7592;
constexpr int kAmountRight = 2600, kRowLabelRight = 3700;

// runLoaders reads exactly these columns from the head row, and msSetHead looks values up by these
// names. A column missing here comes back as an empty text there, without an error.
const char* const kHeadColumns[] = {
    "管理番号", "月", "代表名", "提出日", "役職1", "役職2", "役職3", "役職4", "役職5", "工事名1", "工事名2",
    "工事箇所1", "工事箇所2", "工期開始日", "工期終了日", "変更工期終了日", "概要1", "変更概要1",
    "概要2", "変更概要2", "概要3", "変更概要3", "概要4", "変更概要4", "概要5", "変更概要5",
    "請負者商号", "請負者役職名", "請負者氏名", "技術者種類", "技術者名", "請負金額", "変更請負金額"};

// A stored date in era form "ggge年mm月dd日"; "" for a blank or unreadable one.
std::string eraDate(const std::string& stored)
{
    const auto d = vb::parseDate(vb::Trim(stored));
    return d ? vb::Format(vb::Variant(*d), "ggge年mm月dd日") : std::string();
}

} // namespace

// Creates every control once; the later pages reuse them with new contents. In the paired names
// the odd number is the changed value on the upper line and the even number the initial value
// below it, so item 3 has f数量5 over f数量6.
rptB090::rptB090()
{
    documentName = QStringLiteral("月分工事工程報告書");
    PrintWidth = 14685;
    auto& head = addSection(report::SectionType::ReportHeader, QStringLiteral("ReportHeader"),
                            kReportHeadHeight);
    field(head, QStringLiteral("f月"), 5200, 0, 600, 400, {}, R, 16);
    label(head, QStringLiteral("lblGatu"), 5800, 0, 900, 400, QStringLiteral("月分"), 16, L);
    label(head, QStringLiteral("lblTitle"), 6700, 0, 3200, 400, QStringLiteral("工事工程報告書"), 16,
          L);
    field(head, QStringLiteral("f代表名"), 0, 300, 2600, 255, {}, L, 11);
    label(head, QStringLiteral("lblSama"), 2650, 300, 300, 255, QStringLiteral("様"), 11, L);
    field(head, QStringLiteral("f提出日"), 11400, 300, 2600, 255, {}, R, 10);
    for (int i = 1; i <= 5; ++i)
        field(head, QStringLiteral("f役職%1").arg(i), 0, 560 + (i - 1) * 270, 3000, 255, {}, L, 9);
    label(head, QStringLiteral("lblKoujiCap"), 3300, 600, 800, 255, QStringLiteral("工事名"), 9, L);
    label(head, QStringLiteral("lblKoujimei1"), 4100, 600, 4300, 255, {}, 9, L);
    label(head, QStringLiteral("lblKoujimei2"), 4100, 860, 4300, 255, {}, 9, L);
    label(head, QStringLiteral("lblKasyoCap"), 3300, 1150, 800, 255, QStringLiteral("箇　所"), 9, L);
    label(head, QStringLiteral("lblKasyo1"), 4100, 1150, 4300, 255, {}, 9, L);
    label(head, QStringLiteral("lblKasyo2"), 4100, 1410, 4300, 255, {}, 9, L);
    label(head, QStringLiteral("lblStartCap"), 3300, 1700, 600, 255, QStringLiteral("着工"), 9, L);
    label(head, QStringLiteral("lblKoukiStart"), 3900, 1700, 2000, 255, {}, 9, L);
    label(head, QStringLiteral("lblEndCap"), 6000, 1700, 700, 255, QStringLiteral("完　成"), 9, L);
    label(head, QStringLiteral("lblTousyo"), 6700, 1580, 500, 200, QStringLiteral("当初"), 7, L);
    label(head, QStringLiteral("lblKoukiEnd"), 7200, 1580, 2000, 200, {}, 9, L);
    label(head, QStringLiteral("lblHenkou"), 6700, 1780, 500, 200, QStringLiteral("変更"), 7, L);
    label(head, QStringLiteral("lblKoukiHen"), 7200, 1780, 2000, 200, {}, 9, L);
    // A leading @ in a Windows font name selects the face for vertical writing, which suits this
    // box of 600 by 1300.
    label(head, QStringLiteral("lblGaiyoCap"), 8600, 560, 600, 1300, QStringLiteral("工　事　概　要"),
          9, C)
        .Font.name = QStringLiteral("@ＭＳ 明朝");
    for (int i = 1; i <= 8; ++i)
        field(head, QStringLiteral("f概要%1").arg(i), 9250, 560 + (i - 1) * 170, 2600, 170, {}, L, 7);
    label(head, QStringLiteral("lblUkeCap"), 12000, 700, 700, 255, QStringLiteral("請負者"), 9, L);
    label(head, QStringLiteral("lblSyougou"), 12700, 700, 2000, 255, {}, 9, L);
    label(head, QStringLiteral("lblSyokumei"), 12700, 960, 2000, 255, {}, 9, L);
    label(head, QStringLiteral("lblUkeoi"), 12700, 1220, 1700, 255, {}, 9, L);
    label(head, QStringLiteral("lblIn1"), 14400, 1220, 285, 255, QStringLiteral("印"), 9, L);
    label(head, QStringLiteral("lblSyurui"), 12000, 1550, 700, 255, QStringLiteral("主　任"), 9, L);
    label(head, QStringLiteral("lblGijutsu"), 12000, 1750, 700, 200, QStringLiteral("技術者"), 8, L);
    label(head, QStringLiteral("lblSyunin"), 12700, 1600, 1700, 255, {}, 9, L);
    label(head, QStringLiteral("lblIn2"), 14400, 1600, 285, 255, QStringLiteral("印"), 9, L);
    // The page number reads as one text "1-2" of three boxes: the first
    // number's box reaches over its margin to end at the bar, the second's
    // starts its left padding before the bar's end.
    label(head, QStringLiteral("lblPage1"), 13300 + report::kTextMargin, 0, 400, 255, {}, 9, R);
    label(head, QStringLiteral("lblBar"), 13700, 0, 150, 255, QStringLiteral("-"), 9, C);
    label(head, QStringLiteral("lblPage2"), 13850 - report::kTextMargin / 2, 0, 300, 255, {}, 9, L);
    label(head, QStringLiteral("lblMoji"), 14150, 0, 535, 255, QStringLiteral("ページ"), 9, L);

    // The section starts with no height because page 1 carries its number in the report head.
    // PageHeader_Format gives it the height that makes room for these labels at 879.
    auto& pageHead = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    label(pageHead, QStringLiteral("lblPPage1"), 13300 + report::kTextMargin, 879, 400, 255, {}, 9, R);
    label(pageHead, QStringLiteral("lblPBar"), 13700, 879, 150, 255, QStringLiteral("-"), 9, C);
    label(pageHead, QStringLiteral("lblPPage2"), 13850 - report::kTextMargin / 2, 879, 300, 255, {}, 9, L);
    label(pageHead, QStringLiteral("lblPMoji"), 14150, 879, 535, 255, QStringLiteral("ページ"), 9, L);

    using G = modB090::ChartGeometry;
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 7605);
    // The page break after the detail is what makes one Detail_Format call equal one printed page.
    detail.NewPage = report::Section::After;
    label(detail, QStringLiteral("lblKouji"), 0, 20, G::left, 255, QStringLiteral("工　　　　　　事"),
          10, C);
    label(detail, QStringLiteral("lblKoutei"), G::left, 20, G::right - G::left, 255,
          QStringLiteral("工　　　　　　　　　　　　程"), 10, C);
    label(detail, QStringLiteral("lblKousyuCap"), 0, 340, kSyubetuX, 255, QStringLiteral("工　　種"),
          9, C);
    label(detail, QStringLiteral("lblSuryoCap"), kSyubetuX, 340, kKouseiX - kSyubetuX, 255,
          QStringLiteral("数　　量"), 9, C);
    label(detail, QStringLiteral("lblKouseiCap"), kKouseiX, 340, G::left - kKouseiX, 255,
          QStringLiteral("構成比"), 9, C);
    // Despite the f in their names these are labels, so they must be looked up as report::Label; a
    // search for a Field of that name finds nothing.
    for (int m = 1; m <= 9; ++m)
        label(detail, QStringLiteral("f月%1").arg(m), 4535 + (m - 1) * G::monthWidth, 340, 1020, 255,
              {}, 9, C);
    for (int i = 1; i <= 8; ++i) {
        // Each item row is cut in two halves, the upper for changed figures and the lower for
        // initial ones. The unit and the percent sign are placed in the lower half only.
        const double top = G::top + (i - 1) * G::rowHeight, half = G::rowHeight / 2.0;
        field(detail, QStringLiteral("f工種%1").arg(i), 40, top + 20, kSyubetuX - 80,
              G::rowHeight - 40, {}, L, 8)
            .WordWrap = true;
        // A kind its line cannot hold prints over both lines of its cell,
        // left of the quantities.
        field(detail, QStringLiteral("f種別%1").arg(i), kSyubetuX + 40, top + 60, kSuryoX - kSyubetuX - 80,
              half - 80, {}, L, 8)
            .Room = QRectF(kSyubetuX, top, kSuryoX - kSyubetuX, G::rowHeight);
        field(detail, QStringLiteral("f数量%1").arg(2 * i - 1), kSuryoX, top + 60, kTaniX - kSuryoX - 40,
              half - 80, QStringLiteral("#,##0.00"), R, 8);
        field(detail, QStringLiteral("f数量%1").arg(2 * i), kSuryoX, top + half + 60,
              kTaniX - kSuryoX - 40, half - 80, QStringLiteral("#,##0.00"), R, 8);
        field(detail, QStringLiteral("f単位%1").arg(i), kTaniX, top + half + 60, kKouseiX - kTaniX,
              half - 80, {}, C, 8);
        field(detail, QStringLiteral("f構成比%1").arg(2 * i - 1), kKouseiX, top + 60,
              kPercentX - kKouseiX - 20, half - 80, QStringLiteral("##0.0"), R, 8);
        field(detail, QStringLiteral("f構成比%1").arg(2 * i), kKouseiX, top + half + 60,
              kPercentX - kKouseiX - 20, half - 80, QStringLiteral("##0.0"), R, 8);
        label(detail, QStringLiteral("lblPer%1").arg(i), kPercentX, top + half + 60, 180, half - 80,
              QStringLiteral("％"), 7, L);
    }
    label(detail, QStringLiteral("lblUkeTitle"), 60, kBandTop + 60, 1000, 255,
          QStringLiteral("請　負　額"), 9, L);
    field(detail, QStringLiteral("f請負額1"), 1000, kBandTop + 100, 1350, 300,
          QStringLiteral("#,##0"), R, 9);
    field(detail, QStringLiteral("f請負額2"), 1000, kBandMid + 100, 1350, 300,
          QStringLiteral("#,##0"), R, 9);
    label(detail, QStringLiteral("lblYen"), 2380, kBandMid + 100, 220, 300, QStringLiteral("円"), 9,
          L);
    label(detail, QStringLiteral("lblKeikaku"), kAmountRight + 40, kBandTop + 120,
          kRowLabelRight - kAmountRight - 80, 255, QStringLiteral("計 画 工 程"), 9, C);
    label(detail, QStringLiteral("lblJisseki"), kAmountRight + 40, kBandMid + 120,
          kRowLabelRight - kAmountRight - 80, 255, QStringLiteral("実 施 工 程"), 9, C);
    // The total's line keeps its foot clear of the rule under the band.
    field(detail, QStringLiteral("f構成比合計"), kKouseiX, kBandTop + 260, kPercentX - kKouseiX - 20,
          300, QStringLiteral("##0"), R, 9);
    label(detail, QStringLiteral("lblSumPer"), kPercentX, kBandTop + 260, 180, 300,
          QStringLiteral("％"), 8, L);
    for (int m = 1; m <= 9; ++m) {
        const double x = G::left + (m - 1) * G::monthWidth;
        // The first two heights belong to the plan row and the last two to the actual row, each as
        // changed over initial. For month 3 the names are f計画5, f計画6, f実測5 and f実測6, in the same
        // order as the heights.
        const double rows[4] = {kBandTop + 20, kBandTop + 240, kBandMid + 20, kBandMid + 240};
        const QString names[4] = {QStringLiteral("f計画%1").arg(2 * m - 1), QStringLiteral("f計画%1").arg(2 * m),
                                  QStringLiteral("f実測%1").arg(2 * m - 1), QStringLiteral("f実測%1").arg(2 * m)};
        for (int k = 0; k < 4; ++k) {
            field(detail, names[k], x + 100, rows[k], 800, 200, QStringLiteral("##0.0"), R, 8);
            label(detail, QStringLiteral("lblFig%1_%2").arg(m).arg(k), x + 910, rows[k], 180, 200,
                  QStringLiteral("％"), 7, L);
        }
    }
    // The outer frame and the fixed rules; the item grid is drawn per page.
    auto line = [&](const char* name, double x1, double y1, double x2, double y2) {
        detail.add<report::Line>(QString::fromUtf8(name), x1, y1, x2, y2, 0);
    };
    line("linPageLeft", 0, 0, 0, kBandBottom);
    line("linLeft", G::left, 0, G::left, kBandBottom);
    line("linTop", 0, G::top, G::right, G::top);
    line("linBottom", 0, G::bottom, G::right, G::bottom);
    line("Line2", 0, kCaptionTop, G::right, kCaptionTop);
    line("linHeadTop", 0, 0, G::right, 0);
    line("linBandBottom", 0, kBandBottom, G::right, kBandBottom);
    line("linBandMid", kAmountRight, kBandMid, G::right, kBandMid);
    line("linAmountRight", kAmountRight, G::bottom, kAmountRight, kBandBottom);
    line("linRowLabelRight", kRowLabelRight, G::bottom, kRowLabelRight, kBandBottom);
    line("linSyubetu", kSyubetuX, kCaptionTop, kSyubetuX, G::bottom);
    line("linKousei", kKouseiX, kCaptionTop, kKouseiX, kBandBottom);
    line("linSuryo", kSuryoX, G::top, kSuryoX, G::bottom);
    line("linTani", kTaniX, G::top, kTaniX, G::bottom);
    // These rules cover only the bottom band, because msDrawGrid draws the same x positions
    // through the item rows on every page. LineCol9 runs the full height as the right edge of the
    // frame.
    for (int m = 0; m < 8; ++m)
        line(("LineCol" + std::to_string(m + 1)).c_str(), kMonthLines[m], G::bottom, kMonthLines[m],
             kBandBottom);
    line("LineCol9", kMonthLines[8], 0, kMonthLines[8], kBandBottom);
    // The diagonal crosses out the contract amount box. Detail_Format shows it from page 2 on,
    // where the amounts and their captions are hidden.
    line("LinSolidus", 0, kBandBottom, kAmountRight, G::bottom);
    line("LinPellu1", 900, kBandMid, kAmountRight, kBandMid);

    addFooter(315, 8000, 30, 4500, 12600, 30, 2085);
}

void rptB090::ActiveReport_DataInitialize()
{
    setUpPage(950, 950, 900, 0, true);
}

// Returns 0 when the report can be printed, the status of a failing read, 1 when there is no head
// row, or -1 after the message about unreadable cells.
long rptB090::runLoaders()
{
    // All paging state goes back to its start here, so a second run of the same object does not
    // begin with the counters, the carried share or the end flags of the first.
    m_pageNumbers.clear();
    m_itemPage = m_monthPage = 1;
    m_newItemPage = true;
    m_lastPage = m_dataEnd = m_afterEnd = m_hasPeriod = false;
    m_shareCarry = 0;
    m_nextItem = 0;
    const long sysId = mtypSheetKey.管理番号;
    if (long s = m_data.load(sysId); s != 0)
        return s;
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, modB090::gfGetSqlHead(sysId), Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    if (rs->eof())
        return 1;
    // The two lists run in parallel: the name at an index belongs to the value at the same index.
    // Both are cleared together to keep them aligned.
    m_head.clear();
    m_headNames.clear();
    for (const char* c : kHeadColumns) {
        m_headNames.emplace_back(c);
        m_head.push_back(gfNullToStr(rs->value(c)));
    }
    Mod_DBIO::gfCloseRecordset(rs);
    // The cell check: a BODY that cannot be read stops the output here.
    if (Mod_DBIO::gfOpenRecordset(rs,
                                  " SELECT * FROM TK工程報告書_BODY WHERE 管理番号 = " +
                                      std::to_string(sysId) +
                                      " AND 変更区分 = 0 AND (開始日 <> '' OR  終了日 <>'' OR 進捗率 IS NOT NULL)",
                                  Mod_DBIO::gAdoCon) != 0) {
        forms::MsgBox("データ取得に失敗しました。処理を中断します。", forms::vbExclamation, "印刷エラー");
        return -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    // Must come before the reset of m_bars, which takes the number of month pages that msSetHead
    // works out through msSetWorkMonths.
    msSetHead();
    m_bars.reset(m_data, m_monthPages);
    return 0;
}

// Besides filling the head controls, this keeps the amounts and the period texts in members, since
// the detail pages need them after the recordset is closed.
void rptB090::msSetHead()
{
    auto col = [&](const char* name) -> std::string {
        for (std::size_t i = 0; i < m_headNames.size(); ++i)
            if (m_headNames[i] == name)
                return m_head[i];
        return {};
    };
    auto setField = [&](const char* name, const std::string& v) {
        if (auto* f = control<report::Field>(QString::fromUtf8(name)))
            f->DataValue = vb::Variant(v);
    };
    setField("f月", col("月"));
    setField("f代表名", col("代表名"));
    setField("f提出日", eraDate(col("提出日")));
    for (int i = 1; i <= 5; ++i)
        setField(("f役職" + std::to_string(i)).c_str(), col(("役職" + std::to_string(i)).c_str()));
    setCaption("lblKoujimei1", col("工事名1"));
    setCaption("lblKoujimei2", col("工事名2"));
    setCaption("lblKasyo1", col("工事箇所1"));
    setCaption("lblKasyo2", col("工事箇所2"));
    setCaption("lblKoukiStart", eraDate(col("工期開始日")));
    setCaption("lblKoukiEnd", eraDate(col("工期終了日")));
    setCaption("lblKoukiHen", eraDate(col("変更工期終了日")));
    // The changed text goes to the odd line and the initial text to the even one: 変更概要2 lands in
    // f概要3 and 概要2 in f概要4. ReportHeader_Format relies on this order when it compares the pairs.
    for (int i = 1; i <= 4; ++i) {
        setField(("f概要" + std::to_string(2 * i - 1)).c_str(),
                 col(("変更概要" + std::to_string(i)).c_str()));
        setField(("f概要" + std::to_string(2 * i)).c_str(), col(("概要" + std::to_string(i)).c_str()));
    }
    setCaption("lblSyougou", col("請負者商号"));
    setCaption("lblSyokumei", col("請負者役職名"));
    setCaption("lblUkeoi", col("請負者氏名"));
    setCaption("lblSyurui", col("技術者種類"));
    setCaption("lblSyunin", col("技術者名"));
    m_amount = col("請負金額");
    m_amountChanged = col("変更請負金額");
    m_workStart = eraDate(col("工期開始日"));
    // The first month of the page about to be printed. mfSetDetail moves it on by nine months for
    // each month page and msNextPage sets it back for a new group of items.
    m_pageMonth = m_workStart;
    const std::string end = eraDate(col("工期終了日")), changedEnd = eraDate(col("変更工期終了日"));
    // The comparison uses the printed era texts, so two stored spellings of the same day count as
    // equal and the changed line is hidden.
    setVisible("lblKoukiHen", changedEnd != end);
    // The changed end date decides the length of the chart wherever there is one; the initial end
    // date serves only when the changed one is blank or unreadable.
    m_workEnd = changedEnd.empty() ? end : changedEnd;
    msSetWorkMonths();
}

// Counts the calendar months the work touches, both ends included, and divides them into pages of
// nine, rounded up. April to the following March is 12 months, and (12 + 8) / 9 gives 2 pages;
// exactly nine months give 17 / 9 = 1. With an unreadable date, or an end month before the start
// month, there is no period and the page count stays 0.
void rptB090::msSetWorkMonths()
{
    m_hasPeriod = false;
    m_monthPages = 0;
    const auto start = modB090::monthOfDay(input::typedDay(m_workStart)), end = modB090::monthOfDay(input::typedDay(m_workEnd));
    if (!start || !end)
        return;
    const int months = end->index() - start->index() + 1;
    if (months <= 0)
        return;
    m_hasPeriod = true;
    m_monthPages = (months + 8) / 9;
}

// The strike-outs are drawn here and not in msSetHead because they go onto the canvas of the page
// being made.
void rptB090::ReportHeader_Format()
{
    setCaption("lblPage1", std::to_string(m_monthPage));
    setCaption("lblPage2", std::to_string(m_itemPage));
    // The outline pairs: a changed line above its initial one.
    for (int i = 1; i <= 4; ++i)
        msShowChange(QStringLiteral("f概要%1").arg(2 * i - 1), QStringLiteral("f概要%1").arg(2 * i),
                     false);
}

// The first number is the month page and the second the item page: "2-1" is the second stretch of
// nine months for the first eight items. Both sets of labels are filled, as page 1 shows the one
// in the report head and later pages the one in the page header.
void rptB090::ActiveReport_PageStart()
{
    for (const char* n : {"lblPage1", "lblPPage1"})
        setCaption(n, std::to_string(m_monthPage));
    for (const char* n : {"lblPage2", "lblPPage2"})
        setCaption(n, std::to_string(m_itemPage));
}

void rptB090::PageHeader_Format()
{
    auto* s = section(report::SectionType::PageHeader);
    // Pages that follow the end of the detail data get a low header, with the number labels moved
    // up to fit inside it.
    if (m_afterEnd) {
        s->Height = 320;
        for (const char* n : {"lblPPage1", "lblPBar", "lblPPage2", "lblPMoji"})
            control(QString::fromUtf8(n))->Top = 57;
        return;
    }
    // The 1140 is also the value Detail_Format puts in m_detailTop for later pages and has to stay
    // equal to it, otherwise the drawn grid leaves the detail's controls.
    s->Height = m_itemPage > 1 || m_monthPage > 1 ? 1140 : 0;
    // A band of no height shows nothing of its own on page 1.
    for (const char* n : {"lblPPage1", "lblPBar", "lblPPage2", "lblPMoji"})
        control(QString::fromUtf8(n))->Visible = s->Height > 0;
}

// m_lastPage is set while a detail is being formatted, so the end is reported on the next fetch
// and that last page still prints. At least one page is made even when there is no period.
void rptB090::ActiveReport_FetchData(bool& eof)
{
    eof = m_lastPage;
    if (eof)
        m_dataEnd = true;
}

void rptB090::PageFooter_Format()
{
    DocumentReportFrame::PageFooter_Format();
    // The height is chosen before m_afterEnd is raised below. The footer that first sees the end
    // of the data therefore still gets its height from its page number, and only the footers after
    // it use the low form.
    section(report::SectionType::PageFooter)->Height = m_afterEnd || pageNumber() < 2 ? 315 : 1140;
    if (m_dataEnd)
        m_afterEnd = true;
}

void rptB090::ActiveReport_ReportEnd() {}

// The part of the offset that page 1 adds through its report head. drawLabel adds the margins and
// the page header but not this, whereas drawLine takes detail coordinates and adds m_detailTop.
int rptB090::yOff() const
{
    return pageNumber() == 1 ? static_cast<int>(kReportHeadHeight) : 0;
}

// Mind the order of the arguments: both x values come first, then both y values. Colour 1 is red
// and any other black; pen 1 is the wide line and pen 2 the style msDrawGrid uses for its
// subdivisions.
void rptB090::drawLine(double x1, double x2, double y1, double y2, int pen, int colour)
{
    auto& c = Canvas();
    c.ForeColor = colour == 1 ? QColor(255, 0, 0) : QColor(0, 0, 0);
    c.PenStyle = pen == 2 ? 3 : 1;
    c.PenWidth = pen == 1 ? 3 : 0;
    c.DrawLine(x1 + kLeftMargin, y1 + kTopMargin + m_detailTop, x2 + kLeftMargin,
               y2 + kTopMargin + m_detailTop);
}

// Measures the text and, as a side effect, leaves the canvas set to the small label font. It
// starts from a fresh FontSpec so that nothing of an earlier font carries over.
double rptB090::labelWidth(const std::string& text)
{
    auto& c = Canvas();
    c.Font = report::FontSpec{};
    c.Font.name = QStringLiteral("ＭＳ 明朝");
    c.Font.size = 7;
    return c.TextWidth(QString::fromStdString(text));
}

double rptB090::drawLabel(double x, double y, const std::string& text, int colour)
{
    auto& c = Canvas();
    // Called for the font it sets, not for its result; without it the text would be measured and
    // drawn in whatever font the canvas had last.
    labelWidth(text);
    const QString t = QString::fromStdString(text);
    const double w = c.TextWidth(t), h = c.TextHeight(t);
    c.ForeColor = colour == 1 ? QColor(255, 0, 0) : QColor(0, 0, 0);
    const double pageHead = section(report::SectionType::PageHeader)->Height;
    c.DrawText(t, x + kLeftMargin, y + kTopMargin + pageHead, w, h);
    return w;
}

void rptB090::setFigure(const std::string& name, const std::string& text)
{
    if (auto* f = control<report::Field>(QString::fromStdString(name)))
        f->DataValue = vb::Variant(text);
}

// The controls keep their contents from page to page, so this has to run before a page is filled.
// It also turns visibility back on, because msShowChange hides changed figures that equal the
// initial ones. The amounts become visible again on later pages too, but print nothing there since
// mfSetDetail fills them on page 1 only.
void rptB090::msClearDetail()
{
    auto clear = [&](const QString& name, const char* format = nullptr) {
        if (auto* f = control<report::Field>(name)) {
            f->DataValue = vb::Variant();
            f->Visible = true;
            if (format)
                f->OutputFormat = QString::fromUtf8(format);
        } else if (auto* l = control<report::Label>(name)) {
            l->Caption.clear();
        }
    };
    for (int i = 1; i <= 8; ++i)
        for (const char* n : {"f工種", "f種別", "f単位"})
            clear(QString::fromUtf8(n) + QString::number(i));
    for (int i = 1; i <= 16; ++i) {
        clear(QStringLiteral("f数量%1").arg(i), "#,##0.00");
        clear(QStringLiteral("f構成比%1").arg(i), "##0.0");
    }
    for (int i = 1; i <= 9; ++i)
        clear(QStringLiteral("f月%1").arg(i));
    for (int i = 1; i <= 18; ++i) {
        clear(QStringLiteral("f計画%1").arg(i), "##0.0");
        clear(QStringLiteral("f実測%1").arg(i), "##0.0");
    }
    clear(QStringLiteral("f請負額1"), "#,##0");
    clear(QStringLiteral("f請負額2"), "#,##0");
    clear(QStringLiteral("f構成比合計"), "##0");
}

void rptB090::msDrawGrid()
{
    using G = modB090::ChartGeometry;
    // Fifteen lines divide eight rows into halves. Even ones are the borders between items and
    // cross the whole width; odd ones separate the changed half from the initial half and start at
    // the chart. The lower edge is the fixed linBottom.
    for (int i = 1; i <= 15; ++i) {
        const double y = G::top + std::nearbyint(i * G::rowHeight / 2.0);
        if (i % 2 == 0)
            drawLine(0, G::right, y, y, 0, 0);
        else
            drawLine(G::left, G::right, y, y, 2, 0);
    }
    for (int j = 1; j <= 27; ++j) {
        // Every third line is a month boundary: j = 6 takes kMonthLines[1] = 6746. Reading the
        // table instead of computing x makes it meet the LineCol rules of the band exactly; the
        // lines between cut each month into thirds.
        if (j % 3 == 0) {
            const double x = kMonthLines[j / 3 - 1];
            drawLine(x, x, kCaptionTop, G::bottom, 0, 0);
        } else {
            const double x = G::left + std::nearbyint(G::monthWidth / 3.0 * j);
            drawLine(x, x, G::top, G::bottom, 2, 0);
        }
    }
}

// Moves m_nextItem past the items of the new page, stopping at the end of the list: with 20 items
// it goes 8, 16, 20. msNextPage reads it to learn whether items are left, so it must run once per
// item page and not once per month page.
void rptB090::msLoadItemPage()
{
    for (int i = 0; i < 8 && m_nextItem < m_data.items.size(); ++i)
        ++m_nextItem;
}

namespace {

// An empty text becomes an empty value, so the box stays blank and does not print a zero. Numeric
// text is stored as a number so that the field's output format applies; text that does not begin
// with a number is kept as it is.
void setValue(report::ActiveReport& r, const QString& name, const std::string& v)
{
    if (auto* f = r.control<report::Field>(name)) {
        if (v.empty()) {
            f->DataValue = vb::Variant();
            return;
        }
        try {
            f->DataValue = vb::Variant(std::stod(v));
        } catch (...) {
            f->DataValue = vb::Variant(v);
        }
    } else if (auto* l = r.control<report::Label>(name)) {
        l->Caption = QString::fromStdString(v);
    }
}

} // namespace

void rptB090::mfSetDetail()
{
    // Index of the page's first item: item page 3 starts at 16, so its second row shows item 17,
    // counted from zero. The same rows are filled again on each month page of the group.
    const std::size_t first = static_cast<std::size_t>(m_itemPage - 1) * 8;
    double sum = 0;
    for (int i = 1; i <= 8; ++i) {
        const std::size_t k = first + i - 1;
        if (k >= m_data.items.size())
            break;
        const modB090::ItemText& t = m_data.items[k];
        if (auto* f = control<report::Field>(QStringLiteral("f工種%1").arg(i)))
            f->DataValue = vb::Variant(t.kousyu);
        if (auto* f = control<report::Field>(QStringLiteral("f種別%1").arg(i)))
            f->DataValue = vb::Variant(t.syubetu);
        setValue(*this, QStringLiteral("f数量%1").arg(2 * i - 1), t.henSuryo);
        setValue(*this, QStringLiteral("f数量%1").arg(2 * i), t.suryo);
        if (auto* f = control<report::Field>(QStringLiteral("f単位%1").arg(i)))
            f->DataValue = vb::Variant(t.tani);
        setValue(*this, QStringLiteral("f構成比%1").arg(2 * i - 1), t.henKousei);
        setValue(*this, QStringLiteral("f構成比%1").arg(2 * i), t.kousei);
        try {
            // The total adds up the initial shares, not the changed ones. A blank or unreadable
            // share counts as nothing.
            sum += t.kousei.empty() ? 0 : std::stod(t.kousei);
        } catch (...) {
        }
        // Both fields of a pair must be filled before this call, since it compares what they would
        // print.
        msShowChange(QStringLiteral("f数量%1").arg(2 * i - 1), QStringLiteral("f数量%1").arg(2 * i), true);
        msShowChange(QStringLiteral("f構成比%1").arg(2 * i - 1), QStringLiteral("f構成比%1").arg(2 * i),
                     true);
    }
    // A running total over the item pages: shares of 40.4 on the first and 30.3 on the second give
    // 70.7 on the second, printed as 71. The carry changes only with the item page, so the month
    // pages of one group show the same total.
    control<report::Field>(QStringLiteral("f構成比合計"))->DataValue = vb::Variant(sum + m_shareCarry);
    if (pageNumber() <= 1) {
        setValue(*this, QStringLiteral("f請負額2"), m_amount);
        setValue(*this, QStringLiteral("f請負額1"), m_amountChanged);
        msShowChange(QStringLiteral("f請負額1"), QStringLiteral("f請負額2"), true);
    }
    // Month captions: the era year in January only.
    auto d = modB090::monthOfDay(input::typedDay(m_pageMonth));
    const auto end = modB090::monthOfDay(input::typedDay(m_workEnd));
    if (!d || !end)
        return;
    for (int i = 1; i <= 9; ++i) {
        // Stops after the last month of the work, leaving the remaining captions blank as
        // msClearDetail left them.
        if (end->index() - d->index() + 1 <= 0)
            break;
        const vb::Date date = vb::DateSerial(d->year, d->month, 1);
        const std::string caption = d->month == 1 ? vb::Format(vb::Variant(date), "ggge年m月")
                                                  : std::to_string(d->month) + "月";
        if (auto* l = control<report::Label>(QStringLiteral("f月%1").arg(i)))
            l->Caption = QString::fromStdString(caption);
        // The index counts months as year * 12 + month - 1, so dividing by 12 gives the year and
        // the remainder plus 1 the month. Day 0 of the month after is the last day of the month
        // wanted, which caps the day: from 31 January 2023 the next month is February with day 28,
        // not an invalid 31 February.
        const int next = d->index() + 1;
        const int day = std::min(d->day, static_cast<int>(vb::dateParts(
                                                 vb::DateSerial(next / 12, next % 12 + 2, 0))
                                                 .day));
        d = modB090::YearMonth{next / 12, next % 12 + 1, day};
    }
    // Left ready for the next month page. When the loop stopped early this lies past the end of
    // the work, but then no further month page follows and msNextPage either resets it or ends the
    // report.
    m_pageMonth = vb::Format(vb::Variant(vb::DateSerial(d->year, d->month, d->day)), "ggge年mm月dd日");
}

// Runs through all month pages of a group of items before going to the next group. Twelve months
// and ten items give the pages 1-1, 2-1, 1-2 and 2-2.
void rptB090::msNextPage()
{
    if (m_monthPage < m_monthPages) {
        m_newItemPage = false;
        ++m_monthPage;
        return;
    }
    if (m_nextItem >= m_data.items.size()) {
        m_lastPage = true;
        return;
    }
    // The value itself: the printed whole number would lose up to half a
    // percent at every item page.
    m_shareCarry = vb::CDbl(control<report::Field>(QStringLiteral("f構成比合計"))->DataValue);
    m_bars.newItemPage();
    ++m_itemPage;
    m_monthPage = 1;
    m_pageMonth = m_workStart;
    m_newItemPage = true;
}

void rptB090::Detail_Format()
{
    // Noted before msNextPage changes the counters, which from then on describe the following
    // page.
    m_pageNumbers.push_back(std::to_string(m_monthPage) + "-" + std::to_string(m_itemPage));
    const bool first = pageNumber() <= 1;
    setVisible("LinSolidus", !first);
    for (const char* n : {"LinPellu1", "lblUkeTitle", "lblYen", "f請負額1", "f請負額2"})
        setVisible(n, first);
    m_detailTop = first ? 1970 : 1140;
    msDrawGrid();
    msClearDetail();
    if (m_newItemPage)
        msLoadItemPage();
    // Without a usable period the report is a single page with the head, the grid and empty rows.
    if (!m_hasPeriod) {
        m_lastPage = true;
        return;
    }
    mfSetDetail();
    // Rows past the end of the list stay default items, so both editions are always drawn from a
    // full set of eight.
    std::array<modB090::ItemText, 8> pageItems;
    for (int i = 0; i < 8; ++i) {
        const std::size_t k = static_cast<std::size_t>(m_itemPage - 1) * 8 + i;
        if (k < m_data.items.size())
            pageItems[i] = m_data.items[k];
    }
    for (int e = 0; e < 2; ++e)
        m_bars.drawEditionPage(e, m_itemPage, m_monthPage, pageItems, *this);
    for (int c = 1; c <= 9; ++c) {
        // The monthly pairs wait until both editions are drawn, because the comparison needs the
        // changed and the initial figure together.
        msShowChange(QStringLiteral("f計画%1").arg(2 * c - 1), QStringLiteral("f計画%1").arg(2 * c), true);
        msShowChange(QStringLiteral("f実測%1").arg(2 * c - 1), QStringLiteral("f実測%1").arg(2 * c), true);
    }
    msNextPage();
    // msNextPage goes by the length of the item list, while this goes by maxItem and can end the
    // report sooner. With maxItem 10, item page 2 starts at item 9 and prints, but page 3 would
    // start at 17 and is dropped.
    if ((m_itemPage - 1) * 8 + 1 > m_data.maxItem)
        m_lastPage = true;
}

// Decides between three outcomes: the initial value is struck through with the changed one above
// it, the changed value stands alone, or the changed value is hidden. The formatted texts are
// compared, so 10.04 and 10.0 count as equal under "##0.0".
void rptB090::msShowChange(const QString& changedName, const QString& initialName, bool number)
{
    auto* changed = control<report::TextControl>(changedName);
    auto* initial = control<report::TextControl>(initialName);
    if (!changed || !initial)
        return;
    const QString c = changed->displayText().trimmed(), i = initial->displayText().trimmed();
    bool strike = false;
    // In the change edition every difference counts, even a changed value that is blank or zero,
    // so a dropped figure is struck with nothing above it. Otherwise a blank or zero changed value
    // means no change was entered.
    if (m_data.changeEdition) {
        strike = i != c;
    } else {
        bool zero = false;
        if (number) {
            bool ok = false;
            const double v = QString(c).remove(QChar(',')).toDouble(&ok);
            zero = ok && v == 0;
        }
        strike = !c.isEmpty() && !zero && c != i;
    }
    // An empty initial figure (a first plan total never given) has nothing
    // to strike: the changed figure stands alone, without a line through
    // the empty place below it.
    if (strike && !i.isEmpty())
        msStrikeInitial(*changed, *initial, number);
    else if (!strike)
        changed->Visible = false;
}

void rptB090::msStrikeInitial(report::TextControl& changed, report::TextControl& initial,
                              bool number)
{
    const double pageHead = section(report::SectionType::PageHeader)->Height;
    // Numeric pairs lie in the detail, below the page header and, on page 1, below the report head
    // as well. The outline texts lie in the report head at the top of page 1 and need no further
    // offset.
    const double b = number ? pageHead + (pageNumber() <= 1 ? kReportHeadHeight : 0) : 0;
    report::TextControl& r = initial.displayText().isEmpty() ? changed : initial;
    // The stroke runs through the middle of the struck figures where their
    // box lays them (a figure stands about seven tenths of an em over its
    // baseline).
    double middle = initial.Height / 2;
    std::vector<report::DrawOp> laid;
    // Renders into a list that is then thrown away, purely to learn where the text ends up inside
    // its box.
    r.render(laid, {});
    // The edges start swapped so that the first text narrows them correctly. If nothing is laid
    // out they stay swapped, and the stroke falls back to the box less 50 at either end.
    double inkLeft = r.Left + r.Width, inkRight = r.Left;
    bool first = true;
    for (const report::DrawOp& op : laid)
        if (const auto* t = std::get_if<report::TextOp>(&op)) {
            // Only the first line of text sets the height, while all lines widen the stroke. At 8
            // points the stroke lies 0.35 * 8 * 20 = 56 twips above the baseline.
            if (first)
                middle = t->origin.y() - r.Top - 0.35 * t->font.size * report::kTwipsPerPoint;
            first = false;
            inkLeft = std::min(inkLeft, t->origin.x());
            inkRight = std::max(inkRight, t->origin.x() + t->width);
        }
    const double y = std::nearbyint(initial.Top + kTopMargin + middle + b);
    // Through the box, and through the whole printed text where it takes
    // the box's margins; never past the box, where the page has fitted the
    // text (it ran into 「請」 of 「請負者」 beside the outline).
    const double boxLeft = r.Left + kLeftMargin, boxRight = boxLeft + r.Width;
    // For a box from 3400 to 4210 on the page with text from 3800 to 4190, the stroke starts at
    // 3450, the 50 inset, and ends at 4190, because the text reaches beyond the inset of 4160.
    const double x1 = std::max(boxLeft, std::min(boxLeft + 50, inkLeft + kLeftMargin));
    const double x2 = std::min(boxRight, std::max(boxRight - 50, inkRight + kLeftMargin));
    auto& c = Canvas();
    c.ForeColor = Qt::black;
    c.PenStyle = 1;
    c.PenWidth = 0;
    c.DrawLine(x1, y, x2, y);
}
