/*
 * Prints one sheet as a page: two plots side by side, each with a table of 36 foresights, a column
 * of levels and four charts, then the topsoil and levee blocks below the right one. The
 * constructor makes the charts and lays out named fields; gfReportOutput loads the limits and
 * opens five recordsets before it calls outputByMode. ActiveReport_DataInitialize blanks and
 * formats the fields, ActiveReport_ReportStart fills them and the charts and closes the
 * recordsets. Layout and filling meet only through the field names and the chart index 4 * h + g,
 * so both sides must form them alike.
 */
#include "sheets/landlevel/A090/rptA090.h"

#include "chart/Chart.h"
#include "core/Mod_Chart.h"
#include "core/Mod_ValCheck.h"
#include "report/PagePainter.h"
#include "sheets/landlevel/A090/LeveeSection.h"
#include "sheets/landlevel/A090/modA090.h"
#include "sheets/landlevel/A090/modA090Check.h"
#include "vb/Conversions.h"

#include <QPainter>

namespace {

using report::Align;

// The part after the semicolon is for negative values and writes out the sign. 1.2496 prints as
// 1.250 with Fs and as 1.2 with Cm.
const QString Fs = QStringLiteral("#0.000;-#0.000");
const QString Count = QStringLiteral("#0;-#0");
const QString Cm = QStringLiteral("#0.0;-#0.0");
// The measures depend on each other. A chart strip needs 160 for its point numbers and 975 for the
// chart, 1135 of the 1140 pitch; four strips end at 3000 + 4 × 1140 = 7560, just above the topsoil
// block at 7640.
constexpr double TableTop = 850, CellWidth = 520, CaptionWidth = 820;
constexpr double ChartTop = 3000, ChartPitch = 1140, ChartHeight = 975, ChartWidth = 5640;

// The level column: label, field base name, format.
struct LevelRow
{
    const char* label;
    const char* field;
    const QString* format;
};
// The count n_ is missing from this table because it has no line of its own: buildHalf sets it
// inside the FS合計 line.
const LevelRow LevelRows[] = {
    {"ＢＭｏr ＴＰCH=", "BMORTPCH", &Fs}, {"ＢＳ＝", "BS", &Fs},       {"ＩＨ＝", "IH", &Fs},
    {"∑ＦＳ １～", "FS合計", &Fs},         {"ＦＳ平均", "FS平均", &Fs}, {"仕上高＝", "仕上高", &Fs},
};

// h counts the plots from 0 but the names count from 1: 面積 of the right plot is f面積2.
QString fld(const char* base, int h)
{
    return QStringLiteral("f") + QString::fromUtf8(base) + QString::number(h + 1);
}

// Here i already counts from 1, so the last foresight of the left plot is fFS1_36.
QString fsField(int h, int i)
{
    return QStringLiteral("fFS%1_%2").arg(h + 1).arg(i);
}

// Columns nobody has filled in are still Null from the insert, so stored values pass through
// gfNullToStr on their way into a field.
vb::Variant shown(const vb::Variant& v)
{
    return vb::Variant(Mod_ValCheck::gfNullToStr(v));
}

} // namespace

// The charts have to exist before buildLayout runs, since buildHalf dereferences them to place
// them on the page.
rptA090::rptA090()
{
    documentName = QStringLiteral("整地工出来形管理表");
    for (auto& c : m_charts) {
        c = std::make_unique<chart::Chart>();
        // Same proportions as the rectangle the chart is placed in: 5640 by 975 becomes 376 by 65.
        c->resize(int(ChartWidth / 15), int(ChartHeight / 15));
        modA090Check::designChart(*c);
        // The plot takes the whole chart, as on the form: the band's marks
        // beside it meet their values, each point stands under its number,
        // and a mark for a height off the band stands on the plot's edge.
        Mod_Chart::gsSetChartPlotArea(*c);
    }
    buildLayout();
}

// Defined here, where chart::Chart is a complete type, which a unique_ptr needs in order to
// destroy its object.
rptA090::~rptA090() = default;

// Lays out one plot, h = 0 base levelling and h = 1 finish levelling. Every position is relative
// to left, and every control name carries h + 1, so both plots share this code without a clash of
// names. ActiveReport_DataInitialize and fillPlot look the fields up by these names; a name
// changed here must change there too.
void rptA090::buildHalf(report::Section& d, int h, double left)
{
    auto& title = label(d, QStringLiteral("lblTitle%1").arg(h + 1), left, 0, 7500, 400,
                        h == 0 ? QStringLiteral("基 盤 整 地 工 出 来 形 管 理 表")
                               : QStringLiteral("整 地 工 出 来 形 管 理 表"),
                        14);
    title.Font.bold = true;
    label(d, QStringLiteral("lblKouku%1").arg(h + 1), left, 480, 900, 250,
          QStringLiteral("耕区番号"), 9);
    field(d, fld("耕区番号", h), left + 900, 480, 1400, 250, {}, Align::Left, 9);
    label(d, QStringLiteral("lblA%1").arg(h + 1), left + 2400, 480, 400, 250,
          QStringLiteral("Ａ＝"), 9);
    field(d, fld("面積", h), left + 2800, 480, 1000, 250, Fs, Align::Right, 9);
    label(d, QStringLiteral("lblM2_%1").arg(h + 1), left + 3820, 480, 400, 250,
          QStringLiteral("ｍ2"), 9, Align::Left);
    label(d, QStringLiteral("lblSokutei%1").arg(h + 1), left + 4300, 480, 700, 250,
          QStringLiteral("測定者"), 9);
    field(d, fld("測定者", h), left + 5000, 480, 2400, 250, {}, Align::Left, 9);
    // Foresight table: heading row of point numbers over the value row.
    const double tableRight = left + CaptionWidth + 9 * CellWidth;
    // Four bands of nine points, each 500 high. Point numbers run on across the bands: g = 2, i =
    // 4 is point 9 × 2 + 4 = 22.
    for (int g = 0; g < 4; ++g) {
        const double top = TableTop + g * 500;
        label(d, QStringLiteral("lblSokuten%1_%2").arg(h + 1).arg(g), left, top, CaptionWidth, 250,
              QStringLiteral("測 点"), 8);
        label(d, QStringLiteral("lblFs%1_%2").arg(h + 1).arg(g), left, top + 250, CaptionWidth, 250,
              QStringLiteral("ＦＳ(ｍ)"), 8);
        for (int i = 1; i <= 9; ++i) {
            const double x = left + CaptionWidth + (i - 1) * CellWidth;
            label(d, QStringLiteral("lblNo%1_%2").arg(h + 1).arg(9 * g + i), x, top, CellWidth, 250,
                  QString::number(9 * g + i), 8);
            field(d, fsField(h, 9 * g + i), x + 20, top + 270, CellWidth - 40, 220, Fs,
                  Align::Right, 7);
            // Draws only the left edge of each cell; the table's right edge follows after the
            // loop.
            vline(d, x, top, top + 500);
        }
        hline(d, left, tableRight, top);
        hline(d, left, tableRight, top + 250);
    }
    // The loop rules the top and the middle of each band, so the foot of the last one, 4 × 500
    // below the top, is still open.
    hline(d, left, tableRight, TableTop + 2000);
    vline(d, left, TableTop, TableTop + 2000);
    vline(d, tableRight, TableTop, TableTop + 2000);
    // The level column beside the table.
    // Ten lines between the table's top and the charts' point numbers, which
    // reach under this column.
    const double lx = tableRight + 80;
    // Six levels, the control standard, two side lengths and the tolerance make ten lines: 850 +
    // 10 × 214 = 2990, just short of ChartTop at 3000. One more line or a wider pitch would run
    // into the point numbers.
    constexpr double Pitch = 214;
    double y = TableTop;
    for (const auto& r : LevelRows) {
        // Compared as a std::string because field is a plain char pointer, and == on two pointers
        // would compare addresses instead of text.
        const bool sum = std::string(r.field) == "FS合計";
        // The sum line reads "∑ＦＳ １～" n "=" total: its caption leaves room
        // for the count and the sign.
        label(d, QStringLiteral("lbl%1%2").arg(QString::fromUtf8(r.field)).arg(h + 1), lx, y,
              sum ? 920 : 1200, 200, QString::fromUtf8(r.label), 8, Align::Left);
        field(d, fld(r.field, h), lx + 1200, y, 700, 200, *r.format, Align::Right, 8);
        label(d, QStringLiteral("lblM%1%2").arg(QString::fromUtf8(r.field)).arg(h + 1), lx + 1900,
              y, 200, 200, QStringLiteral("ｍ"), 8);
        if (sum) {
            field(d, fld("n_", h), lx + 920, y, 200, 200, Count, Align::Right, 8);
            label(d, QStringLiteral("lblEq%1%2").arg(QString::fromUtf8(r.field)).arg(h + 1), lx + 1130, y,
                  100, 200, QStringLiteral("="), 8, Align::Left);
        }
        y += Pitch;
    }
    label(d, QStringLiteral("lblKanri%1").arg(h + 1), lx, y, 2100, 200,
          QStringLiteral("管理基準 27点／3000ｍ2"), 8, Align::Left);
    y += Pitch;
    for (const char* side : {"長辺方向", "短辺方向"}) {
        label(d, QStringLiteral("lbl%1%2").arg(QString::fromUtf8(side)).arg(h + 1), lx, y, 800, 200,
              QString::fromUtf8(side), 8, Align::Left);
        field(d, fld(side, h), lx + 800, y, 1000, 200, Fs, Align::Right, 8);
        label(d, QStringLiteral("lblM%1%2").arg(QString::fromUtf8(side)).arg(h + 1), lx + 1850, y,
              200, 200, QStringLiteral("ｍ"), 8);
        y += Pitch;
    }
    label(d, QStringLiteral("lblKinpei%1").arg(h + 1), lx, y, 2100, 200,
          QStringLiteral("均平度規格値 u.Ｌ＝±５cm"), 8, Align::Left);
    // The plan: the canal side along the left edge, four charts.
    verticalCaption(d, QStringLiteral("lblYousui%1_").arg(h + 1), QStringLiteral("用水路側"), left,
                    ChartTop, 250, 4 * ChartPitch - 200);
    // One strip per chart: the point numbers on top, the marks at the left, the chart 160 further
    // down. The chart starts at left + 900 to leave room for the canal caption and the marks.
    for (int g = 0; g < 4; ++g) {
        const double top = ChartTop + g * ChartPitch;
        const double x = left + 900;
        label(d, QStringLiteral("lblChSokuten%1_%2").arg(h + 1).arg(g), left + 300, top, 600, 160,
              QStringLiteral("測点"), 7);
        // The width is divided into nine equal columns and each number is centred on its own: the
        // middle of column 1 is 0.5 × 5640 / 9 ≈ 313, less half the label's width of 400.
        for (int i = 1; i <= 9; ++i)
            label(d, QStringLiteral("lblChNo%1_%2").arg(h + 1).arg(9 * g + i),
                  x + (i - 0.5) * ChartWidth / 9 - 200, top, 400, 160, QString::number(9 * g + i),
                  7);
        // The value axis is fixed by designChart from −10 to 10, so +5, 0 and −5 lie a quarter, a
        // half and three quarters of the way down. The 80 taken off is half the label's height and
        // centres the text on its value. Changing the axis range means changing these fractions.
        const char* marks[3] = {"+5cm", "0cm", "-5cm"};
        for (int m = 0; m < 3; ++m)
            label(d, QStringLiteral("lblMark%1_%2_%3").arg(h + 1).arg(g).arg(m), left + 300,
                  top + 160 + ChartHeight * (0.25 + 0.25 * m) - 80, 580, 160,
                  QString::fromLatin1(marks[m]), 6, Align::Right);
        // The index 4 * h + g is the one fillPlot writes to: the third chart of the right plot is
        // m_charts[6], named chFS7.
        chartFrom(d, QStringLiteral("chFS%1").arg(4 * h + g + 1),
                  QRectF(x, top + 160, ChartWidth, ChartHeight), *m_charts[4 * h + g]);
    }
}

// Builds the fixed layout once, from the constructor and without any data. The right plot starts
// at 7830, and the topsoil and levee blocks use the space under it.
void rptA090::buildLayout()
{
    PrintWidth = 15330;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 9850);
    buildHalf(d, 0, 0);
    buildHalf(d, 1, 7830);
    // Topsoil block.
    const double bx = 7815, by = 7640;
    label(d, QStringLiteral("lblHyodo"), bx, by, 1200, 250, QStringLiteral("表　土　厚"), 9,
          Align::Left);
    label(d, QStringLiteral("lblSekkei"), bx + 1200, by, 3000, 250,
          QStringLiteral("(設計厚　Ｈ＝　　　　cm)"), 9, Align::Left);
    // Printed into the gap left in the text of the label before it, so the two have to be moved
    // together.
    field(d, QStringLiteral("f設計厚"), bx + 2300, by, 700, 250, Cm, Align::Right, 9);
    // The table is kept narrow so that the limit line "管理規格値 (H-5)="
    // with its value fits whole at its right.
    // The station row is high enough for a station named in words (No.12-3)
    // to go on in a second line; the thickness row holds a number.
    constexpr double Head = 820, Cell = 400, StationRow = 300, ThickRow = 250;
    // With by = 7640 the station row starts at 7920, the thickness row at 8220, and the table ends
    // at 8470, leaving 70 before the levee block at 8540.
    const double stationTop = by + 280, thickTop = stationTop + StationRow, tableFoot = thickTop + ThickRow;
    label(d, QStringLiteral("lblHyodoSokuten"), bx, stationTop, Head, 250, QStringLiteral("測点"), 8);
    label(d, QStringLiteral("lblHyodoAtsu"), bx, thickTop, Head, 250, QStringLiteral("表土厚(cm)"),
          8);
    for (int n = 1; n <= 12; ++n) {
        const double x = bx + Head + (n - 1) * Cell;
        // A station its line cannot hold prints over the whole cell between
        // its rules, made smaller, rather than cut; its first line keeps
        // clear of the rule above as a value's line does.
        // A station is a text, printed as stored: 「12.5」 and 「007」 are
        // stations of their own, not the numbers 13 and 7.
        field(d, QStringLiteral("f測点%1").arg(n), x, stationTop, Cell - 10, 250, {}, Align::Center, 7)
            .Room = QRectF(x, stationTop + 20, Cell, StationRow - 20);
        field(d, QStringLiteral("f表土厚%1").arg(n), x, thickTop, Cell - 10, 250, Cm, Align::Right, 7);
        vline(d, x, stationTop, tableFoot);
    }
    hline(d, bx, bx + Head + 12 * Cell, stationTop);
    hline(d, bx, bx + Head + 12 * Cell, thickTop);
    hline(d, bx, bx + Head + 12 * Cell, tableFoot);
    const double rx = bx + Head + 12 * Cell + 80;
    label(d, QStringLiteral("lblHyodoKijun"), rx, by, 1700, 250,
          QStringLiteral("管理基準 9点／3000ｍ2"), 8, Align::Left);
    label(d, QStringLiteral("lblH5"), rx, stationTop, 1380, 250, QStringLiteral("管理規格値 (H-5)="),
          8, Align::Left);
    field(d, QStringLiteral("f表土厚差"), rx + 1380, stationTop, 400, 250, Cm, Align::Right, 8);
    label(d, QStringLiteral("lblH5cm"), rx + 1780, stationTop, 200, 250, QStringLiteral("cm"), 8);
    label(d, QStringLiteral("lblHyodoAve"), rx, thickTop, 900, 250, QStringLiteral("表土厚平均"), 8,
          Align::Left);
    field(d, QStringLiteral("f表土厚平均"), rx + 900, thickTop, 880, 250, Cm, Align::Right, 8);
    label(d, QStringLiteral("lblAveCm"), rx + 1780, thickTop, 200, 250, QStringLiteral("cm"), 8);
    // Levee block: caption, the section, the table.
    const double ly = by + 900;
    label(d, QStringLiteral("lblKeihan"), bx, ly, 1200, 250, QStringLiteral("畦畔工管理"), 9,
          Align::Left);
    auto& img = d.add<report::Chart>(QStringLiteral("Image1"), QRectF(bx + 1300, ly, 2700, 1250));
    // The cross-section is painted by code into the rectangle it is given and takes nothing from
    // the record.
    img.Paint = [](QPainter& p, const QRectF& r) { modA090::paintLeveeSection(p, r); };
    const double tx = bx + 4200;
    label(d, QStringLiteral("lblIchi"), tx, ly, 800, 250, QStringLiteral("位　置"), 8);
    label(d, QStringLiteral("lblKoumoku"), tx, ly + 250, 800, 250, QStringLiteral("項目"), 8);
    const char* rowsCap[3] = {"設計", "実測", "差"};
    const char* rowsField[3] = {"設計値", "実測値", "差"};
    for (int r = 0; r < 3; ++r)
        label(d, QStringLiteral("lblKeihanRow%1").arg(r), tx, ly + 500 + r * 250, 800, 250,
              QString::fromUtf8(rowsCap[r]), 8);
    for (int n = 1; n <= 3; ++n) {
        const double x = tx + 800 + (n - 1) * 700;
        auto& item =
            field(d, QStringLiteral("f項目%1").arg(n), x, ly + 250, 700, 250, {}, Align::Center, 8);
        // The headings a, b and c are set with the layout and last, because
        // ActiveReport_DataInitialize does not clear the f項目 fields.
        item.DataValue = std::string(1, char('a' + n - 1));
        // The names come out as f設計値1 to f差3, the same ones that are cleared and filled later.
        for (int r = 0; r < 3; ++r)
            field(d, QStringLiteral("f%1%2").arg(QString::fromUtf8(rowsField[r])).arg(n), x,
                  ly + 500 + r * 250, 680, 250, Cm, Align::Right, 8);
        vline(d, x, ly + 250, ly + 1250);
    }
    // Five lines enclose four rows: the item heading, then design, measured and difference. The 位置
    // caption above stays outside the rules.
    for (int r = 0; r <= 4; ++r)
        hline(d, tx, tx + 800 + 3 * 700, ly + 250 + r * 250);
    label(d, QStringLiteral("lblKeihanKikaku"), tx, ly + 1300, 3000, 250,
          QStringLiteral("管理規格値 は-5cmとする。"), 8, Align::Left);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 255);
    field(foot, QStringLiteral("FooterNm"), 8500, 0, 3600, 250, {}, Align::Left, 9);
    field(foot, QStringLiteral("FooterVer"), 12200, 0, 3000, 250, {}, Align::Left, 9);
}

// Loads the limits, opens the data and starts the output; the first non-zero status is returned
// and nothing is printed. The page draws only the levelness limits of mudtKijunti[1], yet a
// missing limit in any of the four reference items ends the output here with status 1.
long rptA090::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = modA090Check::gfGetKijyunA090(mudtKijunti, mtypSheetKey))
        return status;
    // The order fixes the meaning of m_rs for ActiveReport_ReportStart: 0 base plot, 1 finish
    // plot, 2 topsoil rows, 3 HEAD row, 4 levee rows.
    const std::string sql[5] = {
        modA090::gfGetSqlSeichiAll(mtypSheetKey, false),
        modA090::gfGetSqlSeichiAll(mtypSheetKey, true), modA090::gfGetSqlHyodoBody(mtypSheetKey),
        modA090::gfGetSqlHyodoKeihanHead(mtypSheetKey), modA090::gfGetSqlKeihanBody(mtypSheetKey)};
    for (int i = 0; i < 5; ++i)
        if (const long status = Mod_DBIO::gfOpenRecordset(m_rs[i], sql[i], Mod_DBIO::gAdoCon))
            return status;
    return outputByMode(aenmRpt);
}

// Sets up the paper and brings charts and fields to an empty, formatted state. It has to run
// before ActiveReport_ReportStart, as it would otherwise blank what was filled in there.
void rptA090::ActiveReport_DataInitialize()
{
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 2;
    PageSettings.LeftMargin = 880;
    PageSettings.RightMargin = 0;
    PageSettings.TopMargin = 950;
    PageSettings.BottomMargin = 570;
    hideEnginePrintTools();
    // Nine rows for the nine points of a group, matching the rows 1 to 9 that fillPlot writes.
    for (auto& c : m_charts) {
        Mod_Chart::gsSetChartMarker(*c, 1);
        Mod_Chart::gsSetChartRowCount(*c, 9);
    }
    // Blanking matters where a record is absent or has fewer rows than the layout: those fields
    // are not written again and print empty.
    auto clear = [&](const QString& name, const QString& format) {
        auto* f = control<report::Field>(name);
        f->DataValue = std::string();
        f->OutputFormat = format;
    };
    for (int h = 0; h < 2; ++h) {
        for (const char* b : {"面積", "BMORTPCH", "BS", "IH", "FS合計", "FS平均", "仕上高"})
            clear(fld(b, h), Fs);
        clear(fld("n_", h), Count);
        for (const char* b : {"長辺方向", "短辺方向"})
            clear(fld(b, h), Fs);
        for (int i = 1; i <= 36; ++i)
            clear(fsField(h, i), Fs);
        for (const char* b : {"耕区番号", "測定者"})
            clear(fld(b, h), {});
    }
    for (int n = 1; n <= 12; ++n) {
        // The empty format keeps a station as the text it is, whereas the thickness below it is
        // formatted as a number.
        clear(QStringLiteral("f測点%1").arg(n), {});
        clear(QStringLiteral("f表土厚%1").arg(n), Cm);
    }
    for (const char* b : {"f設計厚", "f表土厚差", "f表土厚平均"})
        clear(QString::fromUtf8(b), Cm);
    for (int n = 1; n <= 3; ++n)
        for (const char* b : {"f設計値", "f実測値", "f差"})
            clear(QString::fromUtf8(b) + QString::number(n), Cm);
}

// Fills the fields and four charts of plot h from its single row. Without a row the fields keep
// their blanks and the charts get no data; the recordset is closed either way.
void rptA090::fillPlot(Mod_DBIO::AdoRecordset& rs, int h)
{
    if (rs && !rs->eof()) {
        for (const char* b : {"耕区番号", "面積", "測定者", "BMORTPCH", "BS", "IH", "FS合計", "n_",
                              "FS平均", "仕上高", "長辺方向", "短辺方向"})
            control<report::Field>(fld(b, h))->DataValue = shown(rs->value(b));
        // Notes for each group of nine whether it holds a reading at all. This needs a pass of its
        // own, because the limit lines are set on every row of a group, including rows ahead of
        // its first reading.
        bool any[4] = {};
        for (int i = 1; i <= 36; ++i) {
            const vb::Variant v = rs->value("FS" + std::to_string(i));
            control<report::Field>(fsField(h, i))->DataValue = shown(v);
            // Integer division picks the group: points 1 to 9 give 0, points 10 to 18 give 1.
            any[(i - 1) / 9] = any[(i - 1) / 9] || (!v.isNull() && vb::IsNumeric(v));
        }
        // Judged and charted against the mean as printed and as the form
        // shows it: 1.300 from a stored 1.2496111 is the form's −5.0 ㎝.
        const vb::Variant average = modA090Check::averageAsShown(rs->value("FS平均"));
        // Point 22 goes to the plot's third chart, row 21 % 9 + 1 = 4. A point without a numeric
        // reading gets no value in column 1 but still gets its limits when others in its group
        // have readings; a group with none stays without limit lines.
        for (int i = 1; i <= 36; ++i)
            modA090Check::gfSetChartDiffA090(*m_charts[4 * h + (i - 1) / 9], mudtKijunti[1],
                                             average, rs->value("FS" + std::to_string(i)),
                                             any[(i - 1) / 9], (i - 1) % 9 + 1);
    }
    Mod_DBIO::gfCloseRecordset(rs);
}

// Moves the five recordsets opened by gfReportOutput into the page and closes each one once it is
// read.
void rptA090::ActiveReport_ReportStart()
{
    fillPlot(m_rs[0], 0);
    fillPlot(m_rs[1], 1);
    int n = 0;
    // Rows are numbered in reading order, and the layout has 12 places. Further rows are stepped
    // over, since no field exists for them; fewer rows leave the remaining places blank.
    for (; m_rs[2] && !m_rs[2]->eof(); m_rs[2]->MoveNext())
        if (++n <= 12) {
            control<report::Field>(QStringLiteral("f測点%1").arg(n))->DataValue =
                shown(m_rs[2]->value("測点"));
            control<report::Field>(QStringLiteral("f表土厚%1").arg(n))->DataValue =
                shown(m_rs[2]->value("表土厚"));
        }
    Mod_DBIO::gfCloseRecordset(m_rs[2]);
    if (m_rs[3] && !m_rs[3]->eof()) {
        const vb::Variant plan = m_rs[3]->value("設計厚");
        control<report::Field>(QStringLiteral("f設計厚"))->DataValue = shown(plan);
        // The lower limit is the design thickness less 5 cm: a plan of 20.0 prints 15.0. With no
        // plan entered the field stays empty, as there is nothing to subtract from.
        control<report::Field>(QStringLiteral("f表土厚差"))->DataValue =
            plan.isNull() ? vb::Variant(std::string()) : vb::Variant(vb::CDbl(plan) - 5);
        control<report::Field>(QStringLiteral("f表土厚平均"))->DataValue =
            shown(m_rs[3]->value("表土厚平均"));
    }
    Mod_DBIO::gfCloseRecordset(m_rs[3]);
    n = 0;
    // As with the topsoil rows, the position in カウンタ order gives the column: the first row goes
    // under a, the third under c, and later ones are passed over.
    for (; m_rs[4] && !m_rs[4]->eof(); m_rs[4]->MoveNext())
        if (++n <= 3)
            for (const char* b : {"設計値", "実測値", "差"})
                control<report::Field>(QStringLiteral("f") + QString::fromUtf8(b) +
                                       QString::number(n))
                    ->DataValue = shown(m_rs[4]->value(b));
    Mod_DBIO::gfCloseRecordset(m_rs[4]);
}
