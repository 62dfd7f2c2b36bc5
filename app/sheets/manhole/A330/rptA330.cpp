#include "sheets/manhole/A330/rptA330.h"

#include "core/Mod_ValCheck.h"
#include "report/TextLayout.h"
#include "sheets/family/FetchedRows.h"
#include "sheets/manhole/A330/modA330.h"
#include "sheets/manhole/QuantityReport.h"
#include "vb/Conversions.h"

namespace {

using report::Align;

constexpr double HeaderHeight = 2265;
constexpr double RowHeight = 460;
constexpr double FooterHeight = 2325;
constexpr double Left = 375;
constexpr double Narrow = 463;
constexpr double Right = 15885;

const char* const Fittings[9] = {"中間点", "合流点片側", "合流点両側", "起点", "ドロップ",
                                 "自在継ぎ手", "止水ギャップ", "立上管", "自在継手"};
const char* const Captions[9] = {"中間点・曲点", "合流点", "", "起点", "ドロップ",
                                 "自在継ぎ手", "止水キャップ", "立上管", "自在継手"};
const char* const FootCaptions[9] = {"中間点", "合流点", "", "起点", "ﾄﾞﾛｯﾌﾟ",
                                     "継手", "ｷｬｯﾌﾟ", "直管", "継手"};

// Left edge of table column k: 0 人孔番号, 1 規格, 2 人孔深, 3 鉄蓋, 4 内蓋,
// 5.. the fittings of the size classes, 32 the last empty column.
double colLeft(int k)
{
    const double widths[3] = {463, 545, 612};
    double x = Left;
    for (int i = 0; i < k && i < 3; ++i)
        x += widths[i];
    return x + (k > 3 ? (k - 3) * Narrow : 0);
}

double colWidth(int k)
{
    return colLeft(k + 1) - colLeft(k);
}

int fittingColumn(int n, int f) // size class 1-3, fitting 0-8
{
    return 5 + (n - 1) * 9 + f;
}

// Where the head's rule at the left of column k starts: a size class's
// bounds and the bound between its seven fittings and its riser pair from
// the top; the others under the group caption; the one between the two
// junction columns under their shared caption.
double headRuleTop(int k, double top, double underGroup, double underJunction)
{
    if (k < 5 || k >= 32)
        return top;
    const int f = (k - 5) % 9;
    if (f == 0 || f == 7)
        return top;
    return f == 2 ? underJunction : underGroup;
}

// The rules that run on below the footer's totals row: the bounds of the
// size classes and of their two blocks, and those of the left columns.
bool blockRule(int k)
{
    if (k <= 5 || k >= 32)
        return true;
    const int f = (k - 5) % 9;
    return f == 0 || f == 4 || f == 7;
}

// The rule under the junction caption "合流点" in the page head, and the
// second captions under it, clear of the rule.
constexpr double JunctionBottom = 1740;
constexpr double SecondTop = 1765;

QString n(int i)
{
    return QString::number(i);
}

} // namespace

rptA330::rptA330()
{
    documentName = QStringLiteral("塩化ビニル製特殊桝計算書");
    buildLayout();
}

void rptA330::buildLayout()
{
    PrintWidth = 16545;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"),
                            HeaderHeight);
    label(head, QStringLiteral("Label1"), Left, 0, 5000, 300,
          QStringLiteral("塩化ビニル製特殊桝計算書"), 12, Align::Left);
    label(head, QStringLiteral("Label31"), Left, 320, 800, 190, QStringLiteral("TT-8"), 7,
          Align::Left);
    label(head, QStringLiteral("lblTanto"), 11500, 40, 700, 240, QStringLiteral("測定者"), 10,
          Align::Left);
    field(head, QStringLiteral("f測定者"), 12250, 40, 2400, 240, {}, Align::Left, 10);
    label(head, QStringLiteral("lblPage"), 14700, 40, 500, 240, QString(), 10, Align::Right);
    label(head, QStringLiteral("lblPageNm"), 15250, 40, 700, 240, QStringLiteral("ページ"), 10,
          Align::Left);
    const double top = 550;
    hline(head, Left, Right, top);
    hline(head, Left, Right, HeaderHeight);
    const char* left[5][3] = {{"人孔番号", "", ""}, {"規格", "", ""}, {"人孔深", "", "(ｍ)"},
                              {"鉄蓋", "T-14", "(個)"}, {"内蓋", "φ300", "(個)"}};
    for (int k = 0; k < 5; ++k) {
        verticalCaption(head, QStringLiteral("lblCol%1_").arg(k), QString::fromUtf8(left[k][0]),
                        colLeft(k), top + 60, colWidth(k), 900, 7);
        // Under the covers the unit stands above the second caption.
        const bool unitFirst = k == 3 || k == 4;
        label(head, QStringLiteral("lblSecond%1").arg(k), colLeft(k), unitFirst ? 2000 : SecondTop,
              colWidth(k), 190, QString::fromUtf8(left[k][1]), 7);
        label(head, QStringLiteral("lblUnit%1").arg(k), colLeft(k), unitFirst ? SecondTop : 2000,
              colWidth(k), 190, QString::fromUtf8(left[k][2]), 7);
    }
    const char* groups[3] = {"φ150-300", "φ200-300", "φ250-300"};
    const char* seconds[3][9] = {{"15-90", "片側", "両側", "", "", "φ150", "φ150", "H-0.45", ""},
                                 {"15-90", "片側", "両側", "", "", "φ200", "φ200", "H-0.55", ""},
                                 {"15-90", "片側", "両側", "", "", "φ250", "φ250", "H-0.55", ""}};
    for (int s = 1; s <= 3; ++s) {
        const int first = fittingColumn(s, 0);
        label(head, QStringLiteral("lblGroup%1").arg(s), colLeft(first), top, 7 * Narrow, 250,
              QString::fromUtf8(groups[s - 1]), 7);
        label(head, QStringLiteral("lblGroup300_%1").arg(s), colLeft(first + 7), top, 2 * Narrow,
              250, QStringLiteral("φ300"), 7);
        hline(head, colLeft(first), colLeft(first + 9), top + 250);
        for (int f = 0; f < 9; ++f) {
            const int k = first + f;
            if (*Captions[f])
                verticalCaption(head, QStringLiteral("lblCol%1_").arg(k),
                                QString::fromUtf8(Captions[f]), colLeft(k), top + 300,
                                f == 1 ? 2 * Narrow : Narrow, 900, 7);
            label(head, QStringLiteral("lblSecond%1").arg(k), colLeft(k), SecondTop, Narrow, 190,
                  QString::fromUtf8(seconds[s - 1][f]), 6);
            label(head, QStringLiteral("lblUnit%1").arg(k), colLeft(k), 2000, Narrow, 190,
                  f == 7 ? QStringLiteral("(ｍ)") : QStringLiteral("(個)"), 7);
        }
    }
    // The rules between the columns of a size class start under the group
    // captions, and the one between the two junction columns under the
    // caption they share.
    for (int k = 0; k <= 33; ++k)
        vline(head, colLeft(k), headRuleTop(k, top, top + 250, JunctionBottom), HeaderHeight);
    for (int s = 1; s <= 3; ++s)
        hline(head, colLeft(fittingColumn(s, 1)), colLeft(fittingColumn(s, 3)), JunctionBottom);

    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), RowHeight);
    const auto& columns = modA330::bodyColumns();
    for (int k = 0; k < 32; ++k) {
        const QString name = QString::fromStdString(columns[k]);
        const bool decimals = k == 2 || name.startsWith(QStringLiteral("立上管"));
        auto& f = field(detail, QStringLiteral("f") + name, colLeft(k) + 20, 120,
                        colWidth(k) - 40, 220,
                        k < 2 ? QString()
                              : (decimals ? QStringLiteral("###0.00;-###0.00")
                                          : QStringLiteral("###0;-###0")),
                        k < 2 ? Align::Center : Align::Right, 7);
        f.DataField = name;
        // A manhole's number or size its line cannot hold prints over the
        // whole cell between its rules, made smaller, rather than cut.
        if (k < 2)
            f.Room = QRectF(colLeft(k), 0, colWidth(k), RowHeight - 5);
    }
    for (int k = 0; k <= 33; ++k)
        vline(detail, colLeft(k), 0, RowHeight);
    hline(detail, Left, Right, RowHeight - 5);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"),
                            FooterHeight);
    // The head band: group captions, column captions, then the units, the
    // rule under the shared junction caption between the last two, clear
    // of both.
    const double band = 600, totals = 900, bottom = 1950, junction = 385, units = 420;
    hline(foot, Left, Right, 10);
    hline(foot, Left, Right, band);
    hline(foot, Left, Right, bottom);
    foot.add<report::Line>(QStringLiteral("LineDiagonal"), Left, 10, colLeft(3), band, 0);
    // In the head band the rules of a size class start under its captions;
    // under the totals row only the two blocks of each class are ruled off.
    for (int k = 0; k <= 33; ++k)
        vline(foot, colLeft(k), headRuleTop(k, 10, 200, junction), blockRule(k) ? bottom : totals);
    for (int s = 1; s <= 3; ++s) {
        const int first = fittingColumn(s, 0);
        hline(foot, colLeft(first), colLeft(first + 9), 200);
        hline(foot, colLeft(first + 1), colLeft(first + 3), junction);
        hline(foot, colLeft(first), colLeft(first + 9), totals);
    }
    const QString count = QStringLiteral("###0;-###0");
    for (int k : {3, 4}) {
        label(foot, QStringLiteral("lblFootCol%1").arg(k), colLeft(k), 40, Narrow, 180,
              k == 3 ? QStringLiteral("鉄蓋") : QStringLiteral("内蓋"), 7);
        label(foot, QStringLiteral("lblFootSecond%1").arg(k), colLeft(k), 220, Narrow, 180,
              QStringLiteral("φ300"), 7);
        label(foot, QStringLiteral("lblFootUnit%1").arg(k), colLeft(k), units, Narrow, 180,
              QStringLiteral("(個)"), 7);
    }
    label(foot, QStringLiteral("lblKei"), colLeft(0), totals, colWidth(0), 600,
          QStringLiteral("計"), 7);
    const char* sizes[3] = {"150-300", "200-300", "250-300"};
    for (int s = 1; s <= 3; ++s) {
        const double y = totals + (s - 1) * 330;
        label(foot, QStringLiteral("lblSize%1").arg(s), colLeft(1), y, colWidth(1), 160,
              QString::fromUtf8(sizes[s - 1]), 7);
        // The count, then "ヶ所" whole in the last 280 twips of the column,
        // clear of its rule by the text margin.
        const double kasho = 280 + report::kTextMargin;
        field(foot, QStringLiteral("f合計%1").arg(s), colLeft(1), y + 160, colWidth(1) - kasho, 160,
              count, Align::Right, 7);
        label(foot, QStringLiteral("lblKasho%1").arg(s), colLeft(2) - kasho, y + 160, kasho, 160,
              QStringLiteral("ヶ所"), 7, Align::Left);
        label(foot, QStringLiteral("lblT14_%1").arg(s), colLeft(2), y, colWidth(2), 160,
              QStringLiteral("T-14"), 7);
        field(foot, QStringLiteral("f鉄蓋%1計").arg(s), colLeft(3) + 20, y + 80, Narrow - 40, 180,
              count, Align::Right, 7);
        field(foot, QStringLiteral("f内蓋%1計").arg(s), colLeft(4) + 20, y + 80, Narrow - 40, 180,
              count, Align::Right, 7);

        const int first = fittingColumn(s, 0);
        label(foot, QStringLiteral("lblFootGroup%1").arg(s), colLeft(first), 20, 7 * Narrow, 180,
              QString::fromUtf8(groups[s - 1]), 7);
        label(foot, QStringLiteral("lblFootGroup300_%1").arg(s), colLeft(first + 7), 20,
              2 * Narrow, 180, QStringLiteral("φ300"), 7);
        for (int f = 0; f < 9; ++f) {
            const int k = first + f;
            // The junction caption stands clear of the rule under it (385).
            if (*FootCaptions[f])
                label(foot, QStringLiteral("lblFootCol%1").arg(k), colLeft(k), 195,
                      f == 1 ? 2 * Narrow : Narrow, 180, QString::fromUtf8(FootCaptions[f]), 7);
            label(foot, QStringLiteral("lblFootUnit%1").arg(k), colLeft(k), units, Narrow, 180,
                  f == 7 ? QStringLiteral("(ｍ)") : QStringLiteral("(個)"), 7);
            const QString total = f == 7 ? QStringLiteral("f直管%1計").arg(s)
                                         : QStringLiteral("f%1%2計").arg(QString::fromUtf8(Fittings[f])).arg(s);
            field(foot, total, colLeft(k) + 10, band + 60, Narrow - 20, f == 7 ? 360 : 180,
                  f == 7 ? QStringLiteral("###0.00;-###0.00") : count, Align::Right, 7);
        }
        // Chamber installations by riser length, and the riser in pipes.
        const double bx = colLeft(first), by = totals + 60;
        label(foot, QStringLiteral("lblMasu%1").arg(s), bx, by, 2 * Narrow, 160,
              QStringLiteral("桝設置工"), 7, Align::Left);
        field(foot, QStringLiteral("f桝設置工%1計").arg(s), bx + 2 * Narrow, by, Narrow, 160, count,
              Align::Right, 7);
        label(foot, QStringLiteral("lblMasuKasho%1").arg(s), bx + 3 * Narrow, by, 300, 160,
              QStringLiteral("ヶ所"), 7, Align::Left);
        const char* ranges[4][2] = {{"lblRange1Low", "lblRange1High"},
                                    {"lblRange2Low", "lblRange2High"},
                                    {"lblRange3Low", "lblRange3High"},
                                    {"lblRange4_", nullptr}};
        for (int r = 0; r < 4; ++r) {
            const double y = by + 190 * (r + 1);
            label(foot, QString::fromUtf8(ranges[r][0]) + n(s), bx, y, 400, 160, QString(), 6,
                  Align::Right);
            if (ranges[r][1]) {
                label(foot, QStringLiteral("lblTilde%1_%2").arg(r + 1).arg(s), bx + 400, y, 180,
                      160, QStringLiteral("～"), 6);
                label(foot, QString::fromUtf8(ranges[r][1]) + n(s), bx + 580, y, 250, 160,
                      QString(), 6, Align::Left);
                label(foot, QStringLiteral("lblM%1_%2").arg(r + 1).arg(s), bx + 830, y, 120, 160,
                      QStringLiteral("ｍ"), 6, Align::Left);
            } else {
                label(foot, QStringLiteral("lblOver%1").arg(s), bx + 400, y, 550, 160,
                      QStringLiteral("ｍ以上"), 6, Align::Left);
            }
            field(foot, QStringLiteral("f範囲%1_%2計").arg(r + 1).arg(s), bx + 2 * Narrow, y, Narrow,
                  160, count, Align::Right, 7);
            label(foot, QStringLiteral("lblRangeKasho%1_%2").arg(r + 1).arg(s), bx + 3 * Narrow, y,
                  300, 160, QStringLiteral("ヶ所"), 7, Align::Left);
        }
        const double rx = colLeft(first + 4);
        label(foot, QStringLiteral("lblRiser%1").arg(s), rx, by, 3 * Narrow, 160,
              QStringLiteral("立上管(直管)"), 7, Align::Left);
        field(foot, QStringLiteral("f立上管%1計").arg(s), rx, by + 250, 2 * Narrow, 180,
              QStringLiteral("###0.00;-###0.00"), Align::Right, 7);
        label(foot, QStringLiteral("lblWari%1").arg(s), rx + 2 * Narrow, by + 250, Narrow, 180,
              QStringLiteral("/ 4.0"), 7, Align::Left);
        label(foot, QStringLiteral("lblEqual%1").arg(s), rx, by + 500, 200, 180,
              QStringLiteral("="), 7);
        field(foot, QStringLiteral("f立上管%1計算計").arg(s), rx + 200, by + 500, 2 * Narrow - 200,
              180, QStringLiteral("##0.00"), Align::Right, 7);
        label(foot, QStringLiteral("lblHon%1").arg(s), rx + 2 * Narrow, by + 500, Narrow, 180,
              QStringLiteral("本"), 7, Align::Left);
    }
    // Just under the table's bottom rule: the footer's words end 5 mm above
    // the paper's edge.
    // A hair under the footer's last rule, its line still 5 mm above the paper's edge.
    field(foot, QStringLiteral("FooterNm"), 8759, 1963, 3430, 256, {}, Align::Right, 10);
    field(foot, QStringLiteral("FooterVer"), 12331, 1963, 2948, 256, {}, Align::Right, 9);
}

long rptA330::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = Mod_DBIO::gfOpenRecordset(m_rsHead, modA330::gfGetSqlHead(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    if (m_rsHead->eof())
        return 1;
    if (const long status = Mod_DBIO::gfOpenRecordset(m_rsBody, modA330::gfGetSqlBody(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    if (const long status = Mod_DBIO::gfOpenRecordset(m_rsFoot, modA330::gfGetSqlFoot(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    // A page without its totals row is not printed, as the manhole sheet.
    if (m_rsFoot->eof())
        return 1;
    return outputByMode(aenmRpt);
}

void rptA330::ActiveReport_DataInitialize()
{
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 2;
    PageSettings.LeftMargin = 160;
    PageSettings.RightMargin = 0;
    PageSettings.TopMargin = 285;
    // The sections take all but 15 twips of what A4 landscape leaves below
    // the top margin and above this bottom margin, so the page stays one.
    PageSettings.BottomMargin = 112;
    hideEnginePrintTools();
    mlngRowNo = 1;
    manhole::setTotals(*this, modA330::footTotals(), nullptr);
    const char* bounds[7][2] = {{"lblRange1Low", "0"},    {"lblRange1High", "1.0"},
                                {"lblRange2Low", "1.01"}, {"lblRange2High", "1.5"},
                                {"lblRange3Low", "1.51"}, {"lblRange3High", "2.0"},
                                {"lblRange4_", "2.01"}};
    for (int s = 1; s <= 3; ++s)
        for (const auto& b : bounds)
            control<report::Label>(QString::fromUtf8(b[0]) + n(s))->Caption = QString::fromUtf8(b[1]);
}

void rptA330::ActiveReport_ReportStart()
{
    control<report::Field>(QStringLiteral("f測定者"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("測定者"));
    Mod_DBIO::gfCloseRecordset(m_rsHead);
    manhole::setTotals(*this, modA330::footTotals(), m_rsFoot);
    for (int s = 1; s <= 3; ++s) {
        const vb::Variant riser = m_rsFoot->value("立上管" + std::to_string(s) + "計");
        const bool none = riser.isNull() || (vb::IsNumeric(riser) && vb::CDbl(riser) == 0);
        auto* total = control<report::Field>(QStringLiteral("f立上管%1計").arg(s));
        if (none) {
            // No riser: the length prints as a bare 0 and the pipe count not.
            total->OutputFormat.clear();
            total->DataValue = std::string("0");
        }
        control<report::Field>(QStringLiteral("f立上管%1計算計").arg(s))->Visible = !none;
        for (const char* name : {"lblWari", "lblEqual", "lblHon"})
            control<report::Label>(QString::fromUtf8(name) + n(s))->Visible = !none;
    }
    Mod_DBIO::gfCloseRecordset(m_rsFoot);
}

void rptA330::ActiveReport_FetchData(bool& eof)
{
    family::fetchRow(*this, m_rsBody, mlngRowNo, modA330::BodyRows, modA330::bodyColumns(), eof);
}
