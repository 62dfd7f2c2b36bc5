/*
 * Prints the pile-head treatment table of one page of the sheet, padded with blank lines to full
 * blocks of twenty. gfReportOutput fills the head and opens the body rows before the output
 * starts; ActiveReport_FetchData then hands over a line per call and closes the rows at the end.
 * One column index, 0 to 19, links the geometry helpers, the field names and valueColumns. The
 * empty-body flag and the row count together decide when the report ends.
 */
#include "sheets/river_bridge_pile/A240/rptA240.h"

#include "core/Mod_ValCheck.h"
#include "report/PageRecorder.h"
#include "report/ReportControl.h"
#include "sheets/river_bridge_pile/A240/modA240.h"
#include "sheets/river_bridge_pile/PileFigures.h"

#include <QPainter>


namespace {

using report::Align;

constexpr double TableLeft = 300, NumberWidth = 800, ValueWidth = 690, RemarkWidth = 2300;
constexpr double TableTop = 3560, TableMid = 3990, HeadBottom = 4395;

double columnLeft(int k) // k: 0 杭番号, 1..18 the values, 19 備考
{
    // The general formula also serves the remark column: 300 + 800 + 18 × 690 = 13520 for k = 19.
    // The pile number needs its own case, as k = 0 would give 410.
    return k == 0 ? TableLeft : TableLeft + NumberWidth + (k - 1) * ValueWidth;
}

double columnWidth(int k)
{
    return k == 0 ? NumberWidth : k == 19 ? RemarkWidth : ValueWidth;
}

QString fieldName(int k)
{
    return QStringLiteral("f") + QString::fromStdString(modA240::valueColumns()[std::size_t(k)]);
}

// A fixed figure of the page header, painted in twips.
void figure(report::Section& s, const QString& name, const QRectF& rect,
            void (*painter)(QPainter&, const QRectF&))
{
    auto& c = s.add<report::Chart>(name, rect);
    c.Draw = [painter](report::PageCanvas& canvas, const QRectF& area) {
        // The recorder lets a QPainter function draw on the report canvas, so paintPileHead serves
        // both the entry form and the page. The painter works from 0,0 in an area of the given
        // size; the place on the page is left to the recorder.
        report::PageRecorder device(canvas, area);
        QPainter p(&device);
        p.setFont(QFont(QStringLiteral("IPAMincho")));
        painter(p, QRectF(0, 0, area.width(), area.height()));
    };
}

} // namespace

rptA240::rptA240() : PileReport(modA240::HeadTable, modA240::SketchColumn)
{
    documentName = QStringLiteral("基礎クイ杭頭処理　出来形管理表");
    // The entry form also constructs this report just to find texts that print cut, so the layout
    // has to be complete without a sheet key or an open recordset.
    buildLayout();
}

rptA240::~rptA240() = default;

void rptA240::buildLayout()
{
    auto& head = addPageHeader(QStringLiteral("　　　　基礎クイ杭頭処理　出来形管理表"), 3200, 9000,
                               5300, 11800, "lblPageNm", "lblSokutei");
    addHeadRow(head, "lblKousyu", QStringLiteral("工　種"), 700, "f工種名称");
    addHeadRow(head, "lblSyubetu", QStringLiteral("種　別"), 1050, "f種別名称");
    addHeadRow(head, "lblKikaku", QStringLiteral("規　格"), 1400, nullptr);
    label(head, QStringLiteral("lblPhi"), 1250, 1400, 250, 260, QStringLiteral("φ"), 10,
          Align::Left);
    field(head, QStringLiteral("f杭径"), 1500, 1400, 900, 260, {}, Align::Right, 10);
    label(head, QStringLiteral("lblMm"), 2420, 1400, 300, 260, QStringLiteral("㎜"), 10,
          Align::Left);
    label(head, QStringLiteral("lblKakeru"), 2750, 1400, 1900, 260,
          QStringLiteral("×               ｍ"), 10, Align::Left);
    // Prints over the blanks between × and ｍ in lblKakeru, so the two have to be moved together.
    field(head, QStringLiteral("f杭長"), 3000, 1400, 900, 260, {}, Align::Right, 10);
    figure(head, QStringLiteral("Image1"), QRectF(300, 1750, 3200, 1450),
           river_bridge_pile::paintFlowLegendAcross);
    addSketchFrame(head, "lblMame");
    figure(head, QStringLiteral("Image2"), QRectF(12700, 1100, 3300, 2300),
           river_bridge_pile::paintPileHead);
    label(head, QStringLiteral("lblTable"), 300, 3300, 3000, 260,
          QStringLiteral("クイ頭処理測定表"), 11, Align::Left);
    label(head, QStringLiteral("lblTani"), 14000, 3300, 1700, 260, QStringLiteral("(単位 ： mm)"),
          9, Align::Right);
    const double right = columnLeft(19) + RemarkWidth;
    hline(head, TableLeft, right, TableTop);
    hline(head, columnLeft(1), columnLeft(19), TableMid);
    label(head, QStringLiteral("lblKui"), TableLeft, 3680, NumberWidth, 240, QStringLiteral("杭"),
          9);
    label(head, QStringLiteral("lblBangou"), TableLeft, 4060, NumberWidth, 240,
          QStringLiteral("番号"), 9);
    const char* quantities[6][2] = {{"杭長", "（ｍ）"}, {"Ｈ", "（㎜）"},   {"Ｈ１", "（㎜）"},
                                    {"Ｈ２", "（㎜）"}, {"Ｈ３", "（㎜）"}, {"杭高", "（ｍ）"}};
    for (int q = 0; q < 6; ++q) {
        // Each quantity covers three columns: q = 0 starts at column 1 and q = 5 at column 16, the
        // design value of 杭高.
        const double x = columnLeft(1 + 3 * q);
        label(head, QStringLiteral("lblQ%1").arg(q), x, 3620, 3 * ValueWidth, 240,
              QString::fromUtf8(quantities[q][0]) + QString::fromUtf8(quantities[q][1]), 9);
        const char* parts[3] = {"設計", "実測", "差"};
        for (int k = 0; k < 3; ++k)
            label(head, QStringLiteral("lblQ%1_%2").arg(q).arg(k), x + k * ValueWidth, 4060,
                  ValueWidth, 240, QString::fromUtf8(parts[k]), 9);
    }
    label(head, QStringLiteral("lblBikou"), columnLeft(19), 3850, RemarkWidth, 240,
          QStringLiteral("備考"), 9);
    // A line reaches the table top where a quantity begins (k = 1, 4, up to 16) and at the two
    // outer columns; the others stop at the middle rule to spare the captions. k = 0 needs its own
    // test because -1 % 3 is -1 in C++, not 0.
    for (int k = 0; k <= 19; ++k)
        vline(head, columnLeft(k), (k - 1) % 3 == 0 || k == 0 || k == 19 ? TableTop : TableMid,
              HeadBottom);
    vline(head, right, TableTop, HeadBottom);

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 285);
    for (int k = 0; k <= 19; ++k) {
        // The text box is 30 narrower than its column on each side, which keeps the digits off the
        // rules: 630 of 690 for a value.
        field(d, fieldName(k), columnLeft(k) + 30, 25, columnWidth(k) - 60, 240, {},
              k == 0 || k == 19 ? Align::Left : Align::Right, 8);
        vline(d, columnLeft(k), 0, 285);
    }
    vline(d, right, 0, 285);
    // Each line is ruled above and below: the last line of a page is closed
    // where it ends, not by a rule at the footer.
    hline(d, TableLeft, right, 0);
    hline(d, TableLeft, right, 285);

    addPageFooter({});
}

long rptA240::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfOpenHead())
        return status;
    const long body = mfOpenBody();
    // A result of -1 is no failure: the page has no piles but still prints, and the flag lets
    // ActiveReport_FetchData produce its blank lines. Other nonzero results end the call.
    mblnEmptyBody = body == -1;
    if (body != 0 && body != -1)
        return body;
    return outputByMode(aenmRpt);
}

long rptA240::mfOpenHead()
{
    // Local, because the head is used up here, while the body rows have to stay open as a member
    // until the last fetch.
    Mod_DBIO::AdoRecordset rs;
    if (const long status =
            Mod_DBIO::gfOpenRecordset(rs, modA240::gfGetSqlHead(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    if (rs->eof()) {
        Mod_DBIO::gfCloseRecordset(rs);
        return 1;
    }
    showHead([&](const char* column) { return rs->value(column); });
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

long rptA240::mfOpenBody()
{
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsBody, modA240::gfGetSqlBodyReport(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    return m_rsBody->eof() ? -1 : 0;
}

void rptA240::ActiveReport_DataInitialize()
{
    setUpPage("rptA240");
    // Binds each control to the key under which ActiveReport_FetchData stores its value. The head
    // is not touched here, since mfOpenHead has already shown it.
    for (int k = 0; k <= 19; ++k)
        control<report::Field>(fieldName(k))->DataField =
            QString::fromStdString(modA240::valueColumns()[std::size_t(k)]);
    for (const char* f : {"f杭長設計", "f杭長実測", "f杭高設計", "f杭高実測"})
        control<report::Field>(QString::fromUtf8(f))->OutputFormat =
            QStringLiteral("###0.000;-###0.000;±0.000");
    // The lengths in metres keep three decimals: a difference of 0.005 prints as +0.005 and none
    // as ±0.000.
    for (const char* f : {"f杭長差", "f杭高差"})
        control<report::Field>(QString::fromUtf8(f))->OutputFormat =
            QStringLiteral("+###0.000;-###0.000;±0.000");
    for (const char* f : {"fH差", "fH1差", "fH2差", "fH3差"})
        control<report::Field>(QString::fromUtf8(f))->OutputFormat = QStringLiteral("+#0;-#0;±0");
    mlngRowCount = 0;
}

// The page's piles in カウンタ order, then blank rows up to a multiple of 20;
// a page without piles prints 20 blank rows.
void rptA240::ActiveReport_FetchData(bool& eof)
{
    // The end is accepted only after a full block. With 23 piles, 17 blank lines follow and the
    // call at count 40 ends the report. For a page without piles the flag lets the first call
    // through at count 0.
    if (mlngRowCount % modA240::RowsPerPage == 0 && m_rsBody->eof() && !mblnEmptyBody) {
        eof = true;
        Mod_DBIO::gfCloseRecordset(m_rsBody);
        return;
    }
    // Cleared after the first line, so that an empty page ends at count 20 and does not go on
    // forever.
    mblnEmptyBody = false;
    eof = false;
    const auto& columns = modA240::valueColumns();
    const bool blank = m_rsBody->eof();
    for (const auto& c : columns)
        Fields()[QString::fromStdString(c)] =
            blank ? vb::Variant(std::string())
                  : vb::Variant(Mod_ValCheck::gfNullToStr(m_rsBody->value(c)));
    if (!blank)
        m_rsBody->MoveNext();
    endPageAfterBlock(mlngRowCount, modA240::RowsPerPage);
}
