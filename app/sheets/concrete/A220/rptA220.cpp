/*
 * Prints one page of the sheet: gfReportOutput reads the head row and the readings into members,
 * then hands over to outputByMode. The constructor lays out the controls at fixed positions, and
 * the ActiveReport_ handlers find them again by name, so the names on both sides must match.
 * ActiveReport_DataInitialize blanks the fields that may stay unfilled; ActiveReport_ReportStart
 * then fills the page from m_head and m_readings, which must be loaded by then. Readings that were
 * not adopted are shown by a strike through their cell.
 */
#include "sheets/concrete/A220/rptA220.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"
#include "sheets/concrete/A220/modA220.h"
#include "sketch/Mod_Picture.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Error.h"
#include "vb/Format.h"

#include <cmath>

namespace {

using report::Align;

// The inner rules of a strip. Nine rules make ten cells: cell c runs from CellBorders[c - 2] to
// CellBorders[c - 1], and the strip's own edges close cells 1 and 10.
const double CellBorders[9] = {1335, 2069, 2806, 3543, 4280, 5017, 5754, 6491, 7228};

// A strike runs from its cell's upper right corner to its lower left one,
// each end standing a few twips off its rule: the first and last cell of a
// strip give the offsets, the cells between take them in even steps.
struct StrikeEnds
{
    double top, bottom;
    double fromFirst, fromLast; // off the cell's right rule
    double toFirst, toLast;     // off the cell's left rule
};
const StrikeEnds Strikes[2] = {{3855, 4435, -3, 2, -5, -18}, {4649, 5244, -3, 0, 0, 0}};

// Spreads the change over nine steps, so cell 1 gets first and cell 10 gets last. From -5 to -18,
// cell 4 gives -5 - 13 * 3 / 9 = -9.33, rounded to -9.
double stepped(double first, double last, int cell)
{
    return double(std::lround(first + (last - first) * (cell - 1) / 9.0));
}

// Goes through the text so that a Null or empty column counts as no number.
bool isNumber(const vb::Variant& v)
{
    const std::string t = Mod_ValCheck::gfNullToStr(v);
    return !t.empty() && vb::IsNumeric(vb::Variant(t));
}

} // namespace

rptA220::rptA220()
{
    documentName = QStringLiteral("シュミットハンマーによる圧縮強度測定表");
    buildLayout();
}

void rptA220::buildLayout()
{
    PrintWidth = 10590;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 495);
    label(head, QStringLiteral("lblTitle"), 2551, 0, 5669, 340,
          QStringLiteral("シュミットハンマーによる圧縮強度測定表"), 14);
    head.add<report::Line>(QStringLiteral("linTitle"), 2551, 397, 8220, 397);

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 13860);
    d.add<report::Shape>(QStringLiteral("shpFrame"), QRectF(415, 170, 9864, 13663));
    // Head box, left.
    d.add<report::Shape>(QStringLiteral("shpHeadLeft"), QRectF(600, 390, 4620, 2070));
    // vline takes x and then the two heights, hline the two x values and then the height.
    vline(d, 1620, 390, 2460);
    for (double y : {737.0, 1077.0, 1417.0, 1757.0, 2098.0})
        hline(d, 600, 5220, y);
    const struct
    {
        const char* caption;
        const char* field;
        bool unit;
    } left[6] = {{"構造物名", "f工種名称", false}, {"設計強度", "f設計強度", true},
                 {"管理強度", "f管理強度", true},   {"試験強度", "f試験強度", true},
                 {"傾斜角度", "f傾斜角度", false},  {"試験者", "f測定者", false}};
    // The box top followed by the heights of the five rules drawn above; both lists must change
    // together, or the captions slip off their rows.
    const double rowTops[6] = {390, 737, 1077, 1417, 1757, 2098};
    for (int k = 0; k < 6; ++k) {
        const double top = rowTops[k] + 70;
        label(d, QStringLiteral("lblHeadL%1").arg(k), 620, top, 980, 240,
              QString::fromUtf8(left[k].caption), 10);
        // A field with a unit ends at 1700 + 1500 = 3200, short of the N/mm2 label at 3255.
        field(d, QString::fromUtf8(left[k].field), 1700, top, left[k].unit ? 1500 : 3450, 240, {},
              Align::Left, 10);
        if (left[k].unit)
            label(d, QStringLiteral("lblUnit%1").arg(k), 3255, top, 800, 240,
                  QStringLiteral("N/mm2"), 10, Align::Left);
    }
    // Head box, right.
    d.add<report::Shape>(QStringLiteral("shpHeadRight"), QRectF(5535, 390, 4565, 1050));
    vline(d, 6555, 390, 1440);
    hline(d, 5535, 10100, 737);
    hline(d, 5535, 10100, 1077);
    const struct
    {
        const char* caption;
        const char* field;
    } right[3] = {{"試験年月", "f試験日"}, {"打設年月", "f打設日"}, {"材　　令", "f材令"}};
    for (int k = 0; k < 3; ++k) {
        const double top = (k == 0 ? 390 : k == 1 ? 737 : 1077) + 70;
        label(d, QStringLiteral("lblHeadR%1").arg(k), 5555, top, 980, 240,
              QString::fromUtf8(right[k].caption), 10);
        // The third field ends at 6630 + 3100 = 9730 to leave room for the 日 label at 9751.
        field(d, QString::fromUtf8(right[k].field), 6630, top, k == 2 ? 3100 : 3400, 240, {},
              Align::Left, 10);
    }
    label(d, QStringLiteral("lblDay"), 9751, 1147, 300, 240, QStringLiteral("日"), 10, Align::Left);
    // Notes.
    label(d, QStringLiteral("lblBikoNote"), 5528, 1616, 800, 240, QStringLiteral("備考"), 10,
          Align::Left);
    label(d, QStringLiteral("lblHon"), 5528, 1960, 900, 240, QStringLiteral("本測定"), 10, Align::Left);
    label(d, QStringLiteral("lblHonText"), 6500, 1960, 3600, 240,
          QStringLiteral("１５点で内１０点の値を採用"), 10, Align::Left);
    label(d, QStringLiteral("lblKan"), 5528, 2300, 900, 240, QStringLiteral("簡便法"), 10, Align::Left);
    label(d, QStringLiteral("lblKanText"), 6500, 2300, 3600, 240,
          QStringLiteral("８点で内５点の値を採用"), 10, Align::Left);
    const char* const notes[3] = {"ただし偏差が平均値の±２０％以上のものは",
                                  "これを捨てて、これに代わるものを補ってか",
                                  "ら採用値の平均を求める。"};
    for (int k = 0; k < 3; ++k)
        label(d, QStringLiteral("lblNote%1").arg(k), 5528, 2700 + 260 * k, 4572, 240,
              QString::fromUtf8(notes[k]), 10, Align::Left);
    // Reading strips.
    const double stripTops[2] = {3855, 4649};
    const double stripHeights[2] = {590, 595};
    const double numberTops[2] = {3883, 4706};
    const double valueTops[2] = {4139, 4932};
    const double dividers[2] = {4080, 4904};
    const QString digits = QStringLiteral("０１２３４５６７８９");
    for (int s = 0; s < 2; ++s) {
        const double stripLeft = s == 0 ? 600 : 595, stripRight = s == 0 ? 8010 : 7994;
        d.add<report::Shape>(QStringLiteral("shpStrip%1").arg(s + 1),
                             QRectF(stripLeft, stripTops[s], stripRight - stripLeft,
                                    stripHeights[s]));
        for (double x : CellBorders)
            vline(d, x, stripTops[s], stripTops[s] + stripHeights[s]);
        hline(d, stripLeft, stripRight, dividers[s]);
        for (int c = 1; c <= 10; ++c) {
            // Numbering runs on across the strips: cell 3 of the second strip is reading 13, with
            // the controls f測定13 and l結果13.
            const int n = 10 * s + c;
            const double cellLeft = c == 1 ? 600 : CellBorders[c - 2];
            QString wide;
            // Swaps each digit for its full-width form, so 12 becomes １２.
            for (QChar ch : QString::number(n))
                wide += digits.at(ch.digitValue());
            label(d, QStringLiteral("lblNo%1").arg(n), cellLeft, numberTops[s], 735, 190, wide, 8);
            field(d, QStringLiteral("f測定%1").arg(n), cellLeft + 40, valueTops[s], 652, 240, {},
                  Align::Center, 10);
            const double cellRight = c == 10 ? stripRight : CellBorders[c - 1];
            const StrikeEnds& e = Strikes[s];
            // For reading 1 the strike runs from x = 1335 - 3 = 1332 at height 3855 to x = 600 - 5
            // = 595 at height 4435.
            auto& strike = d.add<report::Line>(
                QStringLiteral("l結果%1").arg(n), cellRight + stepped(e.fromFirst, e.fromLast, c),
                e.top, (c == 1 ? stripLeft : cellLeft) + stepped(e.toFirst, e.toLast, c), e.bottom);
            // Hidden until ActiveReport_ReportStart knows whether the reading was adopted.
            strike.Visible = false;
        }
    }
    // Adopted mean.
    label(d, QStringLiteral("lblAve"), 8400, 4110, 1700, 240, QStringLiteral("補正後の平均値"), 10);
    field(d, QStringLiteral("f採用値合計"), 8400, 4479, 750, 240, {}, Align::Right, 10);
    label(d, QStringLiteral("lblSlash"), 9150, 4479, 200, 240, QStringLiteral("／"), 10);
    field(d, QStringLiteral("f採用数"), 9350, 4479, 750, 240, {}, Align::Left, 10);
    field(d, QStringLiteral("f採用値平均"), 8419, 4857, 1681, 240, {}, Align::Center, 10);
    for (double y : {4425.0, 4815.0, 5187.0})
        hline(d, 8400, 10100, y);
    // Remarks and photo.
    d.add<report::Shape>(QStringLiteral("shpRemarks"), QRectF(600, 5550, 9500, 7915));
    vline(d, 964, 5550, 13465);
    verticalCaption(d, QStringLiteral("lblPicCap"), QStringLiteral("写真・記録・備考等"), 620, 6000,
                    330, 7000, 10);
    auto& remark = field(d, QStringLiteral("f備考"), 1080, 5670, 8895, 2445, {}, Align::Left, 10);
    remark.WordWrap = true;
    d.add<report::Shape>(QStringLiteral("shpPicture"), QRectF(1928, 8220, 7200, 4961));
    // Shares its rectangle with shpPicture, so both must be moved or resized together.
    auto& image = d.add<report::Image>(QStringLiteral("imgPicture"), QRectF(1928, 8220, 7200, 4961));
    image.SizeMode = report::Image::Zoom;

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 375);
    field(foot, QStringLiteral("FooterNm"), 5250, 60, 2745, 255, {}, Align::Left, 9);
    field(foot, QStringLiteral("FooterVer"), 7937, 57, 2466, 255, {}, Align::Right, 9);
}

// A nonzero status from either read ends the call before any output starts. The key is kept in a
// member because ActiveReport_ReportStart needs it again to load the photo.
long rptA220::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = readFirstRow(modA220::gfGetSqlSchmidtHead(mtypSheetKey), m_head))
        return status;
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs, modA220::gfGetSqlSchmidtBody(mtypSheetKey, 1, modA220::Readings), Mod_DBIO::gAdoCon))
        return status;
    m_readings.clear();
    try {
        // Stops at twenty because ActiveReport_ReportStart looks up the cell controls by row
        // position, and the layout has none beyond 20.
        for (; !rs->eof() && m_readings.size() < std::size_t(modA220::Readings); rs->MoveNext())
            m_readings.emplace_back(rs->value("測定"), rs->value("結果"));
    } catch (const vb::Error& e) {
        // The recordset is closed on this way out as well. An error numbered 0 is returned as -1,
        // since 0 would read as success.
        Mod_DBIO::gfCloseRecordset(rs);
        return e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return outputByMode(aenmRpt);
}

void rptA220::ActiveReport_DataInitialize()
{
    setUpPage("rptA220");
    // The three 採用 fields are set later only if a mean can be formed; otherwise they print as the
    // blanks given here.
    for (const char* f : {"f採用値合計", "f採用数", "f採用値平均", "f備考"})
        control<report::Field>(QString::fromUtf8(f))->DataValue = vb::Variant(std::string());
    // Covers all twenty cells, since the loaded rows may be fewer and would leave the last cells
    // untouched.
    for (int i = 1; i <= modA220::Readings; ++i) {
        auto* f = control<report::Field>(QStringLiteral("f測定%1").arg(i));
        f->DataValue = vb::Variant(std::string());
        f->OutputFormat = QStringLiteral("#0;-#0");
    }
}

void rptA220::ActiveReport_ReportStart()
{
    // Column positions in gfGetSqlSchmidtHead, starting at 1 because 管理番号 is column 0. 測定数 and
    // 測定値合計 are not printed but must stay, or the names after them would point at the wrong
    // columns.
    enum { 測定者 = 1, 工種名称, 設計強度, 管理強度, 試験強度, 傾斜角度, 試験日, 打設日, 材令,
           測定数, 測定値合計, 採用数, 採用値合計, 備考 };
    const auto set = [&](const char* name, const std::string& text) {
        control<report::Field>(QString::fromUtf8(name))->DataValue = vb::Variant(text);
    };
    // Turns a Null column into empty text; the angle below relies on this to avoid printing a lone
    // degree sign.
    const auto text = [&](int i) { return Mod_ValCheck::gfNullToStr(m_head[i]); };
    set("f測定者", text(測定者));
    set("f工種名称", text(工種名称));
    set("f設計強度", text(設計強度));
    set("f管理強度", text(管理強度));
    set("f試験強度", text(試験強度));
    set("f傾斜角度", text(傾斜角度).empty() ? std::string() : text(傾斜角度) + "°");
    for (const auto& [name, column] : {std::pair{"f試験日", 試験日}, std::pair{"f打設日", 打設日}}) {
        // The blank test comes first because a Null or empty text is no date for CDate. The format
        // writes the Japanese era and its year: 1 April 2020 prints as 令和2年4月1日.
        const vb::Variant v = m_head[column];
        set(name, v.isNull() || text(column).empty()
                      ? std::string()
                      : vb::Format(vb::Variant(vb::CDate(v)), "ggge年m月d日"));
    }
    set("f材令", text(材令));
    set("f備考", text(備考));
    // Guards the division below against a missing or zero count, and leaves all three fields blank
    // together. A sum of 325 over 10 prints as 32.5, 320 over 10 as 32.0 and 100 over 3 as
    // 33.3333.
    if (isNumber(m_head[採用値合計]) && isNumber(m_head[採用数]) &&
        vb::CDbl(m_head[採用値合計]) != 0 && vb::CDbl(m_head[採用数]) != 0) {
        set("f採用値合計", text(採用値合計));
        set("f採用数", text(採用数));
        set("f採用値平均", vb::Format(vb::Variant(vb::CDbl(m_head[採用値合計]) /
                                                  vb::CDbl(m_head[採用数])),
                                      "#0.0###"));
    }
    // The photo is not among the columns of m_head, so it is fetched separately by 管理番号.
    Mod_Picture::gfLoadPicture(modA220::HeadTable, "写真", mtypSheetKey.管理番号,
                               *control<report::Image>(QStringLiteral("imgPicture")));
    for (std::size_t i = 0; i < m_readings.size(); ++i) {
        const auto& [value, result] = m_readings[i];
        const int n = int(i) + 1;
        control<report::Field>(QStringLiteral("f測定%1").arg(n))->DataValue =
            vb::Variant(Mod_ValCheck::gfNullToStr(value));
        // Strikes each numeric reading that gfGetSqlSaiyoUpdate did not mark OK: one that is 20 %
        // or more off the mean, but also a closer one that fell outside the wanted count. An empty
        // cell gets no strike.
        control<report::Line>(QStringLiteral("l結果%1").arg(n))->Visible =
            isNumber(value) && Mod_ValCheck::gfNullToStr(result) != "OK";
    }
}
