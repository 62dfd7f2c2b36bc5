/*
 * Prints one page of the gravel-road base course sheet: a table of 20 station columns over three
 * difference charts. The constructor builds the charts and the layout. gfReportOutput then loads
 * the tolerances, opens both recordsets and starts the output, and the report events blank the
 * fields, fill them with the chart rows, and close the recordsets. Layout and filling meet through
 * field names made of a prefix from Rows and the station number, so both must go on using the same
 * table.
 */
#include "sheets/roadbase/A020/rptA020.h"

#include "chart/Chart.h"
#include "core/Mod_Chart.h"
#include "core/Mod_ValCheck.h"
#include "sheets/roadbase/A020/modA020.h"
#include "sheets/roadbase/A020/modA020Check.h"
#include "sheets/family/DiffChart.h"

namespace {

using report::Align;

// Layout in twips: a caption column, then one column per station.
constexpr double CaptionGroupWidth = 500;
constexpr double CaptionWidth = 900;
constexpr double TableLeft = 0;
// 500 + 900 puts the first station at 1400, and 20 columns of 700 put the right edge at 15400
// twips. That is also the print width, so wider columns need more room between the page margins.
constexpr double StationLeft = TableLeft + CaptionGroupWidth + CaptionWidth;
constexpr double StationWidth = 700;
constexpr double TableRight = StationLeft + 20 * StationWidth;
constexpr double RowHeight = 280;
constexpr double HeaderHeight = 1100;
constexpr double ChartHeight = 2150;
constexpr double ChartGap = 60;
constexpr double UnitWidth = 300; // the "㎝" beside each chart, clear of it
constexpr double MeasurerWidth = 4400;

QString n(int i)
{
    return QString::number(i);
}

// The fields of one table row: name prefix per station, and the row caption.
struct TableRow
{
    // Null means the row belongs to the group above; the ruling and the caption span are both
    // worked out from this.
    const char* group; // caption of the row group, on its first row
    const char* captionName;
    const char* caption;
    const char* fieldPrefix;
    // Passed to the recordset by name, so it must be a field of gfGetSqlBody. Slopes and
    // differences have no row here; the differences appear in the charts.
    const char* column; // BODY column printed there
    bool number;
};

// Adding a row here moves the ruling, the charts and the section height with it, since they are
// all computed from RowCount.
const TableRow Rows[] = {
    {"測　　点", "Label16", "", "f測点1_", "測点", false},
    {nullptr, nullptr, "", "f測点2_", "追加距離", true},
    {"左横断", "Label_Keisan", "計画高", "f計画高左", "左横断計画高", true},
    {nullptr, "Label_Jissoku", "実測高", "f実測高左", "左横断実測高", true},
    {nullptr, "Label_Kinin", "巾　員", "f巾左", "左横断巾", true},
    {"縦　断", "Label1", "計画高", "f計画高縦", "縦断計画高", true},
    {nullptr, "Label2", "実測高", "f実測高縦", "縦断実測高", true},
    {"右横断", "Label5", "計画高", "f計画高右", "右横断計画高", true},
    {nullptr, "Label6", "実測高", "f実測高右", "右横断実測高", true},
    {nullptr, "Label7", "巾　員", "f巾右", "右横断巾", true},
};
constexpr int RowCount = int(std::size(Rows));

} // namespace

rptA020::rptA020()
{
    // The charts must exist before buildLayout, which hands references to them to the Detail
    // section. Their points are filled in later, at report start.
    for (auto& c : m_charts) {
        c = std::make_unique<chart::Chart>();
        c->setColumnCount(4);
        c->setRowCount(20);
        c->series(2).color = Qt::red;
        c->series(2).penStyle = Qt::DashLine;
        c->series(3).color = Qt::black;
        c->series(4).color = Qt::red;
        c->series(4).penStyle = Qt::DashLine;
    }
    documentName = QStringLiteral("路盤工出来形管理表（砂利道）");
    buildLayout();
}

// Defined here, where chart::Chart is a complete type, as deleting the charts requires.
rptA020::~rptA020() = default;

void rptA020::buildLayout()
{
    PrintWidth = TableRight;
    auto& head =
        addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), HeaderHeight);
    auto& title = label(head, QStringLiteral("Label_Head"), 0, 100, TableRight, 500,
                        QStringLiteral("路 盤 工 出 来 形 管 理 表（砂利道）"), 18);
    title.Font.bold = true;
    label(head, QStringLiteral("Label12"), 0, 750, 1500, 300, QStringLiteral("単位：ｍ"), 10,
          Align::Left);
    // The measurer's field holds the longest name the data take (20
    // full-width characters at 10 points).
    label(head, QStringLiteral("lblPageNm"), TableRight - MeasurerWidth - 2400, 750, 700, 300,
          QStringLiteral("ページ"), 10);
    label(head, QStringLiteral("lblPage"), TableRight - MeasurerWidth - 1700, 750, 500, 300,
          QString(), 10, Align::Left);
    label(head, QStringLiteral("Label13"), TableRight - MeasurerWidth - 1000, 750, 1000, 300,
          QStringLiteral("測定者："), 10, Align::Right);
    field(head, QStringLiteral("f測定者"), TableRight - MeasurerWidth, 750, MeasurerWidth, 300, {},
          Align::Left, 10);

    const double tableHeight = RowCount * RowHeight;
    // Ten rows of 280 make the table 2800 high, so the charts start at 2950 and the section ends
    // at 2950 + 3 × 2210 = 9580.
    const double chartsTop = tableHeight + 150;
    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"),
                              chartsTop + 3 * (ChartHeight + ChartGap));

    // Ruling of the table.
    hline(detail, TableLeft, TableRight, 0, 1);
    for (int r = 1; r < RowCount; ++r) {
        // A line inside a group starts to the right of the group column, so it does not cut
        // through the vertical caption, and it is drawn with weight 0 instead of 1.
        const bool groupEdge = Rows[r].group != nullptr;
        hline(detail, groupEdge ? TableLeft : TableLeft + CaptionGroupWidth, TableRight,
              r * RowHeight, groupEdge ? 1 : 0);
    }
    hline(detail, TableLeft, TableRight, tableHeight, 1);
    vline(detail, TableLeft, 0, tableHeight, 1);
    vline(detail, StationLeft, 0, tableHeight, 1);
    vline(detail, TableRight, 0, tableHeight, 1);
    for (int i = 1; i < 20; ++i)
        vline(detail, StationLeft + i * StationWidth, 0, tableHeight);

    for (int r = 0; r < RowCount; ++r) {
        const TableRow& row = Rows[r];
        const double top = r * RowHeight;
        if (row.group) {
            // Counts the rows up to the next group or the table's end: the groups starting at rows
            // 0, 2, 5 and 7 span 2, 3, 2 and 3 rows.
            int span = 1;
            while (r + span < RowCount && !Rows[r + span].group)
                ++span;
            if (r == 0) // the station caption spans its two rows and both caption columns
                label(detail, QString::fromUtf8(row.captionName), TableLeft, top,
                      CaptionGroupWidth + CaptionWidth, span * RowHeight,
                      QString::fromUtf8(row.group));
            else {
                vline(detail, TableLeft + CaptionGroupWidth, top, top + span * RowHeight);
                verticalCaption(detail, QStringLiteral("lblGroup%1_").arg(r),
                                QString::fromUtf8(row.group), TableLeft, top + 20,
                                CaptionGroupWidth, span * RowHeight - 40, 8);
            }
        }
        // Row 0 is left out because its caption was already placed with the group above, and row 1
        // has no caption name.
        if (r > 0 && row.captionName)
            label(detail, QString::fromUtf8(row.captionName), TableLeft + CaptionGroupWidth, top,
                  CaptionWidth, RowHeight, QString::fromUtf8(row.caption));
        // The number ending each name is the station from 1 to 20, as in f計画高左7, and later lookups
        // rely on it. Fields sit 20 twips inside their column: station 3 starts at 1400 + 2 × 700
        // + 20 = 2820 and is 660 wide.
        for (int i = 1; i <= 20; ++i)
            field(detail, QString::fromUtf8(row.fieldPrefix) + n(i),
                  StationLeft + (i - 1) * StationWidth + 20, top, StationWidth - 40, RowHeight,
                  row.number ? QStringLiteral("0.000") : QString(),
                  row.number ? Align::Right : Align::Center);
    }

    // The three difference charts under the table, captions set vertically.
    const char* chartNames[3] = {"chLOdan", "chJudan", "chROdan"};
    const char* captions[3] = {"横断（左）", "縦断", "横断（右）"};
    for (int c = 0; c < 3; ++c) {
        const double top = chartsTop + c * (ChartHeight + ChartGap);
        verticalCaption(detail, QStringLiteral("lblChart%1_").arg(c + 1),
                        QString::fromUtf8(captions[c]), TableLeft, top + 100, CaptionGroupWidth,
                        ChartHeight - 200);
        label(detail, QStringLiteral("lblCm%1").arg(c + 1), TableLeft + CaptionGroupWidth, top,
              UnitWidth, 250, QStringLiteral("㎝"), 8);
        // Starts after the caption and unit columns and ends at the table's right edge.
        chartFrom(detail, QString::fromUtf8(chartNames[c]),
                  QRectF(TableLeft + CaptionGroupWidth + UnitWidth, top,
                         TableRight - CaptionGroupWidth - UnitWidth, ChartHeight),
                  *m_charts[c]);
    }
    addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 0);
}

// The tolerances and both recordsets must be ready before outputByMode, because the report events
// read them without opening anything. A nonzero status ends the call before any output.
long rptA020::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = modA020Check::gfGetKijyunA020(mudtKijunti, mtypSheetKey)) {
        showKijuntiError();
        return status;
    }
    if (const long status = mfOpenHead())
        return status;
    if (const long status = mfOpenBody())
        return status;
    return outputByMode(aenmRpt);
}

long rptA020::mfOpenHead()
{
    if (const long status = Mod_DBIO::gfOpenRecordset(m_rsHead, modA020::gfGetSqlHead(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    // A missing head record counts as failure, since the report start reads the measurer without
    // testing for the end. An empty body is accepted and leaves the table blank.
    return m_rsHead->eof() ? 1 : 0;
}

long rptA020::mfOpenBody()
{
    return Mod_DBIO::gfOpenRecordset(m_rsBody, modA020::gfGetSqlBody(mtypSheetKey),
                                     Mod_DBIO::gAdoCon);
}

void rptA020::ActiveReport_DataInitialize()
{
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 2;
    PageSettings.TopMargin = 650;
    PageSettings.LeftMargin = 850;
    PageSettings.RightMargin = 400;
    PageSettings.BottomMargin = 0;
    hideEnginePrintTools();
    for (auto& c : m_charts) {
        Mod_Chart::gsSetChartAxisTick(*c);
        Mod_Chart::gsSetChartMarker(*c, 1);
    }
    // Blanks the 10 × 20 table fields, so stations without a record print empty.
    for (const auto& row : Rows)
        for (int i = 1; i <= 20; ++i)
            if (auto* f = control<report::Field>(QString::fromUtf8(row.fieldPrefix) + n(i)))
                f->DataValue = std::string();
}

// Fills the whole page in one go, because the single Detail section holds the 20 stations side by
// side rather than one record per section. Each recordset is closed once read, so a further output
// has to open them again.
void rptA020::ActiveReport_ReportStart()
{
    control<report::Field>(QStringLiteral("f測定者"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("測定者"));
    Mod_DBIO::gfCloseRecordset(m_rsHead);

    const char* diffs[3] = {"左横断差", "縦断差", "右横断差"};
    // Charts count from 0 and the tolerance records from 1, hence c + 1 here and below.
    for (int c = 0; c < 3; ++c)
        family::setLimitLines(*m_charts[c], mudtKijunti[c + 1]);
    // The i-th record goes to station i. The limit of 20 matters because there are no fields
    // beyond f測点1_20 and its like, and the lookup result is used without a null test.
    for (int i = 1; !m_rsBody->eof() && i <= 20; ++i, m_rsBody->MoveNext()) {
        for (const auto& row : Rows)
            control<report::Field>(QString::fromUtf8(row.fieldPrefix) + n(i))->DataValue =
                Mod_ValCheck::gfNullToStr(m_rsBody->value(row.column));
        // A station whose difference is empty or not numeric gets no chart values, as
        // gfSetChartDiff returns before writing.
        for (int c = 0; c < 3; ++c)
            modA020Check::gfSetChartDiff(*m_charts[c], mudtKijunti[c + 1],
                                         m_rsBody->value(diffs[c]), i);
    }
    Mod_DBIO::gfCloseRecordset(m_rsBody);
}

void rptA020::ActiveReport_PageStart()
{
    control<report::Label>(QStringLiteral("lblPage"))->Caption = QString::number(pageNumber());
}
