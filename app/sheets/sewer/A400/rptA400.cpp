/*
 * Lays out and fills the as-built table for lateral pipes, which splits the columns of each record
 * over an upper and a lower table. Two static tables, Upper and Lower, drive the layout: for each
 * column buildLayout draws rules and captions and creates fields named by fieldName.
 * gfReportOutput opens the three recordsets, then DataInitialize blanks the fields and ReportStart
 * fills them through the same fieldName before closing each recordset. The names are the only link
 * between layout and data.
 */
#include "sheets/sewer/A400/rptA400.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"
#include "report/TextLayout.h"
#include "sheets/family/FetchedRows.h"
#include "sheets/sewer/A400/modA400.h"

#include <algorithm>

namespace {

using report::Align;

// Also fixes the geometry: the total row's top in UpperRows and LowerRows is worked out for six
// rows, so a change here has to move both.
constexpr int Rows = 6;
constexpr int Totals = 3;
// Two sections, the second for negative values, which keep their minus sign and two decimals.
const QString Format = QStringLiteral("###0.00;-###0.00");
const QString PlacesFormat = QStringLiteral("####0.00;-####0.00");

// The field of BODY column X on row n, or of total column X合計 on line n;
// the spare column's names end in "_" before the number.
QString fieldName(const std::string& column, int n)
{
    const QString c = QString::fromStdString(column);
    const QString spare = c.startsWith(QStringLiteral("空白1")) ? QStringLiteral("_") : QString();
    return QStringLiteral("f") + c + spare + QString::number(n);
}

// A column of the upper table: its edges, group, heading, unit, symbol,
// formula (with its size) and the BODY column it shows (none: 人孔番号).
struct UpperColumn
{
    double left, right;
    const char* group;
    const char* heading;
    const char* unit;
    const char* symbol;
    const char* formula;
    double formulaPoints;
    const char* column;
};

// The edges carry meaning: where a column's left equals its neighbour's right they share one rule,
// and where a gap is left, such as 3828 to 3852, buildLayout draws a double rule. Columns of one
// group must stand next to each other, since the group's caption spans an unbroken run.
const UpperColumn Upper[] = {
    {120, 740, "", "人孔番号", "", "", "", 7, nullptr},
    {740, 1360, "", "箇所数", "", "(A)", "", 7, "箇所数"},
    {1360, 1980, "", "距離", "(m)", "(B)", "", 7, "距離"},
    {1980, 2600, "", "本管掘幅", "(m)", "(W)", "", 7, "本管掘幅"},
    {2600, 3220, "", "延長距離", "(m)", "(C)", "A(B-W)/2", 7, "延長距離"},
    {3220, 3828, "", "道路距離", "(m)", "(D)", "", 7, "道路距離"},
    {3852, 4460, "掘削深", "本管", "(m)", "(E)", "", 7, "掘削深本管"},
    {4460, 5080, "掘削深", "桝", "(m)", "(F)", "", 7, "掘削深桐"},
    {5080, 5688, "掘削深", "平均", "(m)", "(G)", "(E+F)/2", 7, "掘削深平均"},
    {5712, 6320, "掘削幅", "上部", "(m)", "(H)", "0.55+0.2G", 6, "掘削幅上部"},
    {6320, 6928, "掘削幅", "平均", "(m)", "(I)", "(0.55+H)/2", 6, "掘削幅平均"},
    {6952, 7560, "舗装取壊", "舗装切断", "(m)", "", "A*D*2", 7, "舗装切断"},
    {7560, 8180, "舗装取壊", "舗装厚", "(m)", "(t)", "", 7, "舗装厚"},
    {8180, 8788, "舗装取壊", "取壊運搬", "(ｍ3)", "(R)", "A*D*H*t", 7, "取壊運搬"},
    {8812, 9420, "掘削", "全土量", "(ｍ3)", "(K)", "C*G*I-R", 7, "全土量"},
    {9420, 10028, "掘削", "機械掘削", "(ｍ3)", "(L)", "", 7, "機械掘削"},
    {10054, 10660, "残土量", "路盤厚", "", "(t)", "", 7, "路盤厚"},
    {10660, 11280, "残土量", "道路復旧", "(ｍ3)", "(M)", "A*D*I*t", 7, "道路復旧"},
    {11280, 11900, "残土量", "基礎床付", "(ｍ3)", "(N)", "C*0.214", 7, "基礎床付"},
    {11900, 12508, "残土量", "小計", "(ｍ3)", "(O)", "M+N", 7, "小計"},
    {12532, 13140, "埋戻工", "埋戻工", "(ｍ3)", "(Q)", "K-O", 7, "埋戻工"},
    {13140, 13748, "埋戻工", "", "", "", "", 7, "空白1"},
    {13772, 14368, "", "山砂基礎", "(ｍ3)", "", "C*0.193", 7, "山砂基礎"},
    {14392, 15000, "", "残土処理", "(ｍ3)", "", "K-9/0.9", 7, "残土処理"},
};

// A caption line of the lower table's heading, with its size.
struct Caption
{
    const char* text;
    double points;
};

struct LowerColumn
{
    double left, right;
    const char* group;
    std::vector<Caption> captions;
    const char* column;
};

// Gaps between columns mean a double rule, as in Upper. The captions are printed from top to
// bottom in the order given. nullptr marks the manhole column, which is repeated here so that a
// row can be read without the upper table.
const LowerColumn Lower[] = {
    {120, 728, "", {{"人孔番号", 7}}, nullptr},
    {752, 1360, "切込砕石", {{"(m)", 8.5}, {"(t)", 8.5}}, "切込砕石長"},
    {1360, 1968, "切込砕石", {{"(ｍ3)", 8.5}, {"A*D*I*t", 7}}, "切込砕石体積"},
    {1992, 2600, "取付管布設工", {{"立上管", 7}, {"(m)", 8.5}, {"(I)", 8.5}}, "立上管長"},
    {2600, 3208, "取付管布設工", {{"(m)", 8.5}, {"(P)", 8.5}, {"A*(B+I)", 7}}, "取付管布設工長"},
    {3232, 3852, "支管", {{"支管", 7}, {"本管管種", 7}, {"管径", 7}}, "支管本管管種管径"},
    {3852, 4448, "支管", {{"数量", 7}, {"(個)", 7}}, "支管数量"},
    // The caption stands in the top band of its column, between the group
    // rules that cross it, in the largest type that fits it (608 twips) a
    // hair clear of its rules.
    {4472, 5080, "", {{"ﾏﾝﾎｰﾙ継ぎ手", 5}, {"(A*D*H)", 7}, {"(本)", 7}}, "継ぎ手"},
    {5080, 5712, "塩ビ管", {{"直管", 7}, {"(本)", 7}}, "直管"},
    {5712, 6320, "塩ビ管", {{"曲管", 7}, {"(個)", 7}}, "曲管"},
    {6320, 6928, "", {{"止水ｷｬｯﾌﾟ", 6}, {"(個)", 7}}, "止水キャップ"},
    {6952, 7548, "", {{"止水ﾁｭｰﾌﾞ", 6}, {"(個所)", 7}}, "止水チューブ"},
    {7572, 8180, "○○砕石", {{"(m)", 8.5}, {"(t)", 8.5}}, "砕石長"},
    {8180, 8788, "○○砕石", {{"(ｍ3)", 8.5}, {"(A*D*H)", 7}}, "砕石体積"},
    {8812, 9420, "密粒アスコン", {{"厚さ", 7}, {"(m)", 8.5}, {"(t)", 8.5}}, "アスコン厚"},
    {9420, 10040, "密粒アスコン", {{"影響幅", 7}, {"(m)", 8.5}, {"(W)", 8.5}}, "アスコン影響幅"},
    {10040, 10648, "密粒アスコン", {{"(ｍ3)", 8.5}, {"A(D-W)H", 7}}, "アスコン体積"},
    {10672, 11280, "仮復旧", {{"(m)", 8.5}, {"(t)", 8.5}}, "仮復旧長"},
    {11280, 11900, "仮復旧", {{"(ｍ3)", 8.5}, {"(A*D*H)", 7}}, "仮復旧体積"},
};

// Where a table's rows stand: the top rule of data row 1, the row height,
// the total row's top rule.
struct RowBand
{
    double firstRow, height, totalRow;
};

// The total row follows the last data row directly: 1800 + 6 * 420 = 4320, and below 6780 + 6 *
// 420 = 9300.
constexpr RowBand UpperRows = {1800, 420, 4320};
constexpr RowBand LowerRows = {6780, 420, 9300};

// The group a column belongs to ("" none) and whether its left neighbour is
// in the same group.
template <class Column> bool sameGroup(const Column& a, const Column& b)
{
    // Two ungrouped neighbours do not count as one group, so 人孔番号 and 箇所数 get a full-height rule
    // between them. The texts are compared by content, as equal literals need not share an
    // address.
    return *a.group && QString::fromUtf8(a.group) == QString::fromUtf8(b.group);
}

} // namespace

rptA400::rptA400()
{
    documentName = QStringLiteral("取付管布設工出来型管理表");
    buildLayout();
}

void rptA400::buildLayout()
{
    PrintWidth = 15120;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 500);
    label(head, QStringLiteral("lblTitle"), 5640, 0, 3690, 345,
          QStringLiteral("取付管布設工出来型管理表"), 14.5);
    label(head, QStringLiteral("Label65"), 11169, 283, 793, 199, QStringLiteral("測定者："), 9,
          Align::Left);
    field(head, QStringLiteral("f測定者"), 11877, 283, 1956, 199, {}, Align::Center, 9);
    label(head, QStringLiteral("lblPage"), 14055, 285, 315, 195, QString(), 10);
    label(head, QStringLiteral("Label56"), 14370, 285, 660, 195, QStringLiteral("ページ"), 9,
          Align::Left);

    // One detail section holds both tables, with every row placed by hand. The lower table ends at
    // 9300 + 420 = 9720, inside the height of 9810.
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 9810);
    // Row and total fields of one column: "f" + column + n, 540 × 180, 7
    // points, centred, 50 twips right of the column's left rule.
    auto columnFields = [&](const char* column, double left, const RowBand& band) {
        // A std::string, so that the comparison with 箇所数 below is by content and not by pointer.
        const std::string c = column;
        // For 距離 in the upper table, row 2 stands at left 1360 + 50 = 1410 and top 1800 + 420 +
        // 135 = 2355.
        for (int n = 1; n <= Rows; ++n)
            field(d, fieldName(c, n), left + 50, band.firstRow + band.height * (n - 1) + 135, 540,
                  180, c == "箇所数" ? PlacesFormat : Format, Align::Center, 7);
        // The three total lines share one row band, 120 apart: 4335, 4455 and 4575 in the upper
        // table. They take the common format, 箇所数 included.
        for (int n = 1; n <= Totals; ++n)
            field(d, fieldName(c + "合計", n), left + 50, band.totalRow + 15 + 120 * (n - 1), 540,
                  180, Format, Align::Center, 7);
    };
    // The manhole number is text and gets no number format. The stem differs between the tables
    // because both show the same column and their controls need separate names.
    auto manholeFields = [&](const QString& stem, double left, const RowBand& band) {
        for (int n = 1; n <= Rows; ++n)
            field(d, stem + QString::number(n), left + 50,
                  band.firstRow + band.height * (n - 1) + 135, 540, 180, {}, Align::Center, 7);
    };
    // Draws the frame and the horizontal rules of one table. The last pass of the loop lands on
    // the total row's top rule, so only the bottom rule remains to be added.
    auto rowRules = [&](double top, const RowBand& band, double right) {
        hline(d, 120, right, top);
        hline(d, 120, right, band.firstRow);
        for (int n = 1; n <= Rows; ++n)
            hline(d, 120, right, band.firstRow + band.height * n);
        hline(d, 120, right, band.totalRow + band.height);
        vline(d, 120, top, band.totalRow + band.height);
        vline(d, right, top, band.totalRow + band.height);
    };

    // The upper table.
    const double upperBottom = UpperRows.totalRow + UpperRows.height;
    rowRules(60, UpperRows, 15000);
    // The line under the group captions. Rules inside a group start on it, at 240, while rules
    // between groups start at the table's top, 60.
    hline(d, 3852, 13760, 240);
    for (std::size_t k = 0; k < std::size(Upper); ++k) {
        const UpperColumn& c = Upper[k];
        if (k > 0) {
            const UpperColumn& before = Upper[k - 1];
            // Exact comparison holds here, since both edges are whole numbers taken straight from
            // the table.
            if (before.right != c.left) {
                // Groups are parted by a double rule.
                vline(d, before.right, 60, upperBottom);
                vline(d, c.left, 60, upperBottom);
            } else {
                vline(d, c.left, sameGroup(before, c) ? 240 : 60, upperBottom);
            }
        }
        const double w = c.right - c.left;
        // Only the first column of a group writes the caption, and the loop below stretches it to
        // the last one: 残土量 starts at 10054 and runs to 12508, a width of 2454.
        if (*c.group && (k == 0 || !sameGroup(Upper[k - 1], c))) {
            double right = c.right;
            for (std::size_t j = k + 1; j < std::size(Upper) && sameGroup(Upper[j], c); ++j)
                right = Upper[j].right;
            // Clear of the group rule under it (240).
            label(d, QStringLiteral("lblGroupU%1").arg(k + 1), c.left, 80, right - c.left, 150,
                  QString::fromUtf8(c.group), 7);
        }
        // The spare column 空白1 has an empty heading and gets no caption, though its fields are
        // still created.
        if (*c.heading)
            verticalCaption(d, QStringLiteral("lblHeadU%1_").arg(k + 1),
                            QString::fromUtf8(c.heading), c.left + (w - 240) / 2, 330, 240, 795,
                            8.5);
        // The three caption lines have fixed heights, so units, symbols and formulas line up
        // across the table even where a column lacks one of them.
        const struct
        {
            const char* text;
            double top, points;
        } lines[3] = {{c.unit, 1140, 9}, {c.symbol, 1380, 9}, {c.formula, 1620, c.formulaPoints}};
        // A formula centred on its column takes the column's whole width:
        // 「(0.55+H)/2」 at 6 points is as wide as the column less the
        // margins a box keeps. Its ink stands right of its characters'
        // middle (the bracket's bearing is wider than the figure's): set 6
        // twips left, it keeps 16 and 17 twips from the column's rules.
        for (int l = 0; l < 3; ++l) {
            if (!*lines[l].text)
                continue;
            const double left = l == 2 ? c.left - report::kTextMargin - 6 : c.left;
            const double width = l == 2 ? w + 2 * report::kTextMargin : w;
            label(d, QStringLiteral("lblU%1_%2").arg(k + 1).arg(l + 1), left, lines[l].top, width, 180,
                  QString::fromUtf8(lines[l].text), lines[l].points);
        }
        // nullptr stands for the manhole column, whose fields have no total lines.
        if (c.column)
            columnFields(c.column, c.left, UpperRows);
        else
            manholeFields(QStringLiteral("f人孔番号上"), c.left, UpperRows);
    }
    label(d, QStringLiteral("lbl計上"), 285, 4440, 300, 200, QStringLiteral("計"), 10);

    // The lower table.
    const double lowerBottom = LowerRows.totalRow + LowerRows.height;
    rowRules(5400, LowerRows, 11900);
    // The lower heading has two levels: group captions are underlined at 5640 between 1992 and
    // 6928, and at 5820 elsewhere. The extra rule at 6180 passes between the second and third
    // caption lines: a second line at 6000, at most 170 high here, ends at 6170.
    hline(d, 1992, 6928, 5640);
    hline(d, 1992, 6928, 6180);
    hline(d, 752, 1968, 5820);
    hline(d, 7572, 11900, 5820);
    // Repeats the heights of the horizontal rules above, so vertical rules and captions meet them.
    // The ranges and both numbers have to be changed together.
    auto groupRule = [](double x) { return (x >= 1992 && x <= 6928) ? 5640.0 : 5820.0; };
    for (std::size_t k = 0; k < std::size(Lower); ++k) {
        const LowerColumn& c = Lower[k];
        if (k > 0) {
            const LowerColumn& before = Lower[k - 1];
            if (before.right != c.left) {
                vline(d, before.right, 5400, lowerBottom);
                vline(d, c.left, 5400, lowerBottom);
            } else {
                // Inside a group the rule begins under the group caption, at 5640 for 2600 and at
                // 5820 for 1360; between groups it runs the full height from 5400.
                vline(d, c.left, sameGroup(before, c) ? groupRule(c.left) : 5400, lowerBottom);
            }
        }
        const double w = c.right - c.left;
        // Ungrouped columns start their captions at the top of the heading; grouped ones are moved
        // below the group's rule further down.
        double top = 5460;
        if (*c.group) {
            if (k == 0 || !sameGroup(Lower[k - 1], c)) {
                double right = c.right;
                for (std::size_t j = k + 1; j < std::size(Lower) && sameGroup(Lower[j], c); ++j)
                    right = Lower[j].right;
                // Either height keeps the caption, 160 high, above its rule: 5450 ends at 5610
                // before 5640, and 5560 ends at 5720 before 5820.
                label(d, QStringLiteral("lblGroupL%1").arg(k + 1), c.left,
                      groupRule(c.left) == 5640 ? 5450 : 5560, right - c.left, 160,
                      QString::fromUtf8(c.group), 7);
            }
            // With the rule at 5820 the lines stand at 5900, 6180 and 6460, so a third one still
            // ends above the first data row at 6780.
            top = groupRule(c.left) + 80;
        }
        // Each caption line one line high: its foot stays clear of the rule
        // under the captions.
        for (std::size_t l = 0; l < c.captions.size(); ++l)
            label(d, QStringLiteral("lblL%1_%2").arg(k + 1).arg(l + 1), c.left,
                  top + 280 * double(l), w, std::min(200.0, c.captions[l].points * 20),
                  QString::fromUtf8(c.captions[l].text), c.captions[l].points);
        if (c.column)
            columnFields(c.column, c.left, LowerRows);
        else
            manholeFields(QStringLiteral("f人孔番号下"), c.left, LowerRows);
    }
    label(d, QStringLiteral("lbl計下"), 285, 9405, 300, 200, QStringLiteral("計"), 10);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 450);
    field(foot, QStringLiteral("FooterNm"), 8589, 0, 3430, 255, {}, Align::Center, 10);
    field(foot, QStringLiteral("FooterVer"), 12161, 0, 2948, 255, {}, Align::Center, 9);
}

// Opens the records and starts the output; the first non-zero status is returned and nothing is
// printed. Only the head goes through family::openRows. For the other two,
// ActiveReport_ReportStart loops until eof, so a recordset without rows simply leaves its fields
// blank.
long rptA400::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = family::openRows(m_rsHead, modA400::gfGetSqlHead(mtypSheetKey)))
        return status;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsBody, modA400::gfGetSqlBody(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsFoot, modA400::gfGetSqlFoot(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    return outputByMode(aenmRpt);
}

void rptA400::ActiveReport_DataInitialize()
{
    setUpPage("rptA400");
    // Rows the page does not have must print blank, so each field is emptied before ReportStart
    // fills those with data. The two footer fields are left out to keep what they hold. The kind
    // is tested first, which makes the cast to Field valid.
    for (const auto& s : sections())
        for (const auto& c : s->controls())
            if (c->kind() == report::ControlKind::Field && c->Name() != QStringLiteral("FooterNm") &&
                c->Name() != QStringLiteral("FooterVer"))
                static_cast<report::Field*>(c.get())->DataValue = std::string();
}

void rptA400::ActiveReport_ReportStart()
{
    // A name without a control is skipped silently, so a column missing from Upper and Lower shows
    // up as a missing value and not as an error.
    auto set = [&](const QString& name, const vb::Variant& v) {
        if (auto* f = control<report::Field>(name))
            f->DataValue = Mod_ValCheck::gfNullToStr(v);
    };
    set(QStringLiteral("f測定者"), m_rsHead->value("測定者"));
    Mod_DBIO::gfCloseRecordset(m_rsHead);

    // n is the row's position in the query's order, not its カウンタ. The continue below still runs
    // the loop's MoveNext, so further rows are read past until eof and the loop ends.
    for (int n = 1; !m_rsBody->eof(); ++n, m_rsBody->MoveNext()) {
        if (n > Rows)
            continue; // a page prints its first six rows
        // The manhole number heads the row in both tables.
        const vb::Variant manhole = m_rsBody->value("人孔番号");
        set(QStringLiteral("f人孔番号上") + QString::number(n), manhole);
        set(QStringLiteral("f人孔番号下") + QString::number(n), manhole);
        // Starts at 1 because 人孔番号 has just been set under its own two names. The column list
        // covers both tables, and the field name alone decides where a value lands.
        for (std::size_t i = 1; i < modA400::bodyColumns().size(); ++i) {
            const std::string& c = modA400::bodyColumns()[i];
            set(fieldName(c, n), m_rsBody->value(c));
        }
    }
    Mod_DBIO::gfCloseRecordset(m_rsBody);

    for (int n = 1; !m_rsFoot->eof(); ++n, m_rsFoot->MoveNext()) {
        if (n > Totals)
            continue;
        for (const std::string& c : modA400::footColumns())
            set(fieldName(c, n), m_rsFoot->value(c));
    }
    Mod_DBIO::gfCloseRecordset(m_rsFoot);
}
