/*
 * Lays out and fills the printed manhole page from one table of 33 columns, with coordinates in
 * twips. The constructor builds the page header, detail and page footer, so each control exists
 * before a record is opened. gfReportOutput then opens the head, body and foot recordsets and
 * hands over to outputByMode; the ActiveReport_ methods take the data from those members. Controls
 * are looked up by name, so a name given in buildLayout must match the one used in the events.
 */
#include "sheets/manhole/A310/rptA310.h"

#include "core/Mod_ValCheck.h"
#include "sheets/family/FetchedRows.h"
#include "sheets/manhole/A310/modA310.h"
#include "sheets/manhole/QuantityReport.h"
#include "vb/Conversions.h"

namespace {

using report::Align;

// The heights must fit one A4 landscape page, about 11906 twips high: 2100 + 17 * 440 + 1605 =
// 11185, and the top and bottom margins of 450 and 140 bring it to 11775. A row taller by 10 twips
// would already use 170 and push the footer off the page.
constexpr double HeaderHeight = 2100;
constexpr double RowHeight = 440;
constexpr double FooterHeight = 1605;

// One column of the table: its extent, the captions over it, and its field.
struct Column
{
    // Left and right edge in twips; a column's x1 lies 30 beyond its neighbour's x2 where a double
    // rule parts them.
    double x1, x2;
    // Null on the later columns of a group, whose groupX2 is then 0 and not read.
    const char* group; // vertical caption over the group, on its first column
    double groupX2;    // the group's right edge
    // Null where the column has no caption of its own below the group's; this also decides the
    // caption's height and the place of the unit.
    const char* second;
    const char* unit;
    // Binds the detail field to its value and, with "f" before it, names the control.
    const char* field; // BODY column
    double points;
    // Null prints the value without a format.
    const char* format;
};

// The position counts: entry 0 is table column 1, and the numbers in typedWords and buildLayout
// refer to that order, so an inserted column shifts them all. The field texts are data names and
// not captions: the block columns are captioned 躯体 but bound as 駆体.
const Column Columns[33] = {
    {15, 455, "人孔番号", 455, nullptr, nullptr, "人孔番号", 9, nullptr},
    {455, 1105, "規格", 1105, nullptr, nullptr, "規格", 7, nullptr},
    {1105, 1755, "人孔深", 1755, nullptr, "（ｍ）", "人孔深", 9, nullptr},
    {1755, 2195, "鉄蓋", 2195, "規格", nullptr, "鉄蓋", 9, nullptr},
    {2225, 2665, "削孔数", 3105, "管種", "(箇所)", "削孔数管種", 7, nullptr},
    {2665, 3105, nullptr, 0, "数量", nullptr, "削孔数数量", 9, nullptr},
    {3135, 3575, "斜壁", 4455, "H=0.30", "(個)", "斜壁030", 9, nullptr},
    {3575, 4015, nullptr, 0, "H=0.45", nullptr, "斜壁045", 9, nullptr},
    {4015, 4455, nullptr, 0, "H=0.60", nullptr, "斜壁060", 9, nullptr},
    {4485, 4925, "直壁", 7125, "H=0.30", "(個)", "直壁030", 9, nullptr},
    {4925, 5365, nullptr, 0, "H=0.60", nullptr, "直壁060", 9, nullptr},
    {5365, 5805, nullptr, 0, "H=0.90", nullptr, "直壁090", 9, nullptr},
    {5805, 6245, nullptr, 0, "H=1.20", nullptr, "直壁120", 9, nullptr},
    {6245, 6685, nullptr, 0, "H=1.50", nullptr, "直壁150", 9, nullptr},
    {6685, 7125, nullptr, 0, "H=1.80", nullptr, "直壁180", 9, nullptr},
    {7155, 7590, "躯体ブロック", 9355, "H=0.60", "(個)", "駆体060", 9, nullptr},
    {7590, 8040, nullptr, 0, "H=0.90", nullptr, "駆体090", 9, nullptr},
    {8040, 8475, nullptr, 0, "H=1.20", nullptr, "駆体120", 9, nullptr},
    {8475, 8915, nullptr, 0, "H=1.50", nullptr, "駆体150", 9, nullptr},
    {8915, 9355, nullptr, 0, "H=1.80", nullptr, "駆体180", 9, nullptr},
    {9385, 9825, "底版", 10265, "ﾌﾞﾛｯｸ", "(個)", "底版ブロック", 9, nullptr},
    {9825, 10265, nullptr, 0, "ｲﾝﾊﾞｰﾄ", nullptr, "底版インバート", 9, nullptr},
    {10295, 10735, "調整リング", 11615, "H=0.05", "(個)", "調整005", 9, nullptr},
    {10735, 11175, nullptr, 0, "H=0.10", nullptr, "調整010", 9, nullptr},
    {11175, 11615, nullptr, 0, "H=0.15", nullptr, "調整015", 9, nullptr},
    {11645, 12090, "固定金具", 12090, nullptr, "(個)", "固定金具", 9, nullptr},
    {12090, 12525, "無収縮モルタル", 12525, nullptr, "(ｍ3)", "無収縮モルタル", 7, "#0.00;-#0.00"},
    {12555, 12990, "モルタル", 12990, nullptr, "(ｍ3)", "モルタル", 7, "#0.00;-#0.00"},
    {12990, 13435, "構造物取壊", 13435, nullptr, "(ｍ3)", "構造物取壊", 7, "#0.00;-#0.00"},
    {13465, 13905, "可とう継手", 14345, "管種", "(個)", "可とう管種", 7, nullptr},
    {13905, 14345, nullptr, 0, "数量", nullptr, "可とう数量", 9, nullptr},
    {14375, 14815, "副管設置", 15255, "管底差", "(箇所)", "副管管底差", 9, "#0.0;-#0.0"},
    {14815, 15255, nullptr, 0, "箇所数", nullptr, "副管箇所数", 9, nullptr},
};

// Every vertical rule of the table; the pairs 30 twips apart are double rules.
const double Rules[] = {15,    455,   1105,  1755,  2195,  2225,  2665,  3105,  3135,  3575,
                        4015,  4455,  4485,  4925,  5365,  5805,  6245,  6685,  7125,  7155,
                        7590,  8040,  8475,  8910,  9355,  9385,  9825,  10265, 10295, 10735,
                        11175, 11615, 11645, 12090, 12525, 12555, 12990, 13435, 13465, 13905,
                        14345, 14375, 14815, 15255};

// The rules between the columns of one group: in the head they run only
// through the band of the second captions, under the group's caption.
bool insideGroup(double x)
{
    // Exact comparison works because the listed positions are whole numbers, which a double holds
    // exactly. A rule moved in Rules has to be moved here too, or it will run up through the
    // group's caption.
    for (double inner : {2665, 3575, 4015, 4925, 5365, 5805, 6245, 6685, 7590, 8040, 8475, 8910,
                         9825, 10735, 11175, 13905, 14815})
        if (x == inner)
            return true;
    return false;
}

QString fieldName(const Column& c)
{
    // Gives the control's name, from which the footer loops also form their totals: column 7 gives
    // f斜壁030 and then f斜壁030計. The one renamed column still gets its data, since DataField is set
    // from c.field and not from this name.
    return QString::fromUtf8(c.field) == QStringLiteral("削孔数数量")
               ? QStringLiteral("f削孔数")
               : QStringLiteral("f") + QString::fromUtf8(c.field);
}

const Column& column(int n) // 1-based table column
{
    // n must be 1 to 33; column 1 is entry 0.
    return Columns[n - 1];
}

// The columns whose values are words the user types (the size, the depth
// as written, the two pipe kinds), not counts or measures.
bool typedWords(int n)
{
    return n == 2 || n == 3 || n == 5 || n == 30;
}

} // namespace

rptA310::rptA310()
{
    documentName = QStringLiteral("人孔計算書");
    buildLayout();
}

void rptA310::buildLayout()
{
    // The last rule stands at 15255, 30 twips inside this width. With the left margin of 800 the
    // page takes 16085 of the roughly 16838 twips of A4 landscape.
    PrintWidth = 15285;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"),
                            HeaderHeight);
    label(head, QStringLiteral("lblTitle"), 5040, 0, 4875, 369, QStringLiteral("人孔計算書"), 16);
    head.add<report::Line>(QStringLiteral("Line142"), 5046, 369, 9921, 369, 4);
    label(head, QStringLiteral("lblTanto"), 10998, 198, 640, 240, QStringLiteral("担当者"), 10,
          Align::Left);
    field(head, QStringLiteral("f担当者"), 11650, 198, 2098, 240, {}, Align::Left, 10);
    label(head, QStringLiteral("lblPage"), 14060, 198, 300, 240, QString(), 10, Align::Left);
    label(head, QStringLiteral("Label56"), 14372, 198, 800, 240, QStringLiteral("ページ"), 9,
          Align::Left);
    hline(head, 15, 15255, 450);
    hline(head, 15, 15255, HeaderHeight);
    // These two rules part the second captions from what stands above them, over columns 5-25 and
    // 30-33. Columns 26-29 between them have no second caption and stay open.
    hline(head, 2225, 11615, 1845);
    hline(head, 13470, 15255, 1845);
    for (int n = 1; n <= 33; ++n) {
        const Column& c = column(n);
        if (c.group) {
            // Centres a caption 250 wide over the whole group: for column 5 the group is 3105 -
            // 2225 = 880 wide, so the caption starts at 2225 + 315 = 2540.
            const double w = c.groupX2 - c.x1;
            // A single column without a second caption has its unit at 1900, so its caption may
            // run from 510 to 1810. In the others the unit stands at 1650 and the caption has to
            // end at 1610.
            const bool narrow = c.second == nullptr && c.groupX2 == c.x2;
            verticalCaption(head, QStringLiteral("lblGroup%1_").arg(n), QString::fromUtf8(c.group),
                            c.x1 + (w - 250) / 2, 510, 250, narrow ? 1300 : 1100, 9);
            // The unit is written once per group, across the group's full width. The smaller type
            // is for single columns under 500 twips, such as column 26 with 445; column 3 with 650
            // keeps 8.5.
            if (c.unit)
                label(head, QStringLiteral("lblUnit%1").arg(n), c.x1, c.second ? 1650 : 1900, w,
                      190, QString::fromUtf8(c.unit), c.x2 - c.x1 < 500 && !c.second ? 7 : 8.5);
        }
        if (c.second)
            label(head, QStringLiteral("lblSecond%1").arg(n), c.x1, 1900, c.x2 - c.x1, 190,
                  QString::fromUtf8(c.second), 6);
    }
    // Stands at the foot of column 2's caption, a place left free because that column has neither
    // a unit nor a second caption.
    field(head, QStringLiteral("f規格区分"), 455, 1900, 650, 190, {}, Align::Center, 7);
    // insideGroup is asked with the listed 8910 and not with the 8915 that is drawn, because it
    // compares exactly and knows only 8910.
    for (double x : Rules)
        vline(head, x == 8910 ? 8915 : x, insideGroup(x) ? 1845 : 450, HeaderHeight);

    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), RowHeight);
    for (int n = 1; n <= 33; ++n) {
        const Column& c = column(n);
        // The field keeps 20 twips clear of the rule on either side.
        auto& f = field(detail, fieldName(c), c.x1 + 20, 135, c.x2 - c.x1 - 40, 250,
                        c.format ? QString::fromUtf8(c.format) : QString(), Align::Center,
                        c.points);
        // The value is bound by the data name, which for column 6 differs from the control's name.
        f.DataField = QString::fromUtf8(c.field);
        // Words their line cannot hold print over the whole cell between
        // its rules, made smaller, rather than cut.
        if (typedWords(n))
            f.Room = QRectF(c.x1, 0, c.x2 - c.x1, RowHeight - 5);
    }
    for (double x : Rules)
        vline(detail, x, 0, RowHeight);
    // 435 is also the height given to Room above, so enlarged text ends at this rule.
    hline(detail, 15, 15255, 435);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"),
                            FooterHeight);
    hline(foot, 15, 15255, 10);
    hline(foot, 15, 15255, 1245);
    for (double x : Rules)
        vline(foot, x, 10, 1245);
    // Places a total in table column n, with the same 20 twips of clearance as the detail fields.
    // A negative x1 or x2 means the column's own edge; passing both lets a total take only part of
    // a column, as the counts that share it with "ｹ所" do.
    auto total = [&](const QString& name, int n, double top, const QString& format,
                     double points = 9, Align align = Align::Center, double x1 = -1,
                     double x2 = -1) {
        const Column& c = column(n);
        const double left = x1 < 0 ? c.x1 : x1, right = x2 < 0 ? c.x2 : x2;
        field(foot, name, left + 20, top, right - left - 40, 190, format, align, points);
    };
    // The second section is for negative numbers; a zero falls under the first and prints as 0.
    const QString count = QStringLiteral("###0;-###0");
    label(foot, QStringLiteral("Label13"), 40, 65, 300, 190, QStringLiteral("計"), 9, Align::Left);
    // The second F keeps this control apart from the page header's f規格区分, which is filled from the
    // HEAD record.
    total(QStringLiteral("fF規格区分"), 1, 260, {}, 6);
    // "ｹ所" takes the last 180 twips of the narrow first column whole, ending
    // clear of its rule.
    total(QStringLiteral("f合計"), 1, 455, count, 6, Align::Right, 15, 290);
    label(foot, QStringLiteral("Label57"), 245, 455, 200, 190, QStringLiteral("ｹ所"), 6,
          Align::Left);
    const char* classes[6] = {"1.01-2.00m", "2.01-3.00m", "3.01-4.00m",
                              "4.01-5.00m", "5.01-6.00m", "6.01-7.00m"};
    for (int k = 1; k <= 6; ++k) {
        // Six lines at a pitch of 195: the last starts at 65 + 975 = 1040 and ends at 1230, just
        // above the bottom rule at 1245.
        const double y = 65 + 195 * (k - 1);
        // Column 2 is shared: the count ends at 850 and "ｹ所" follows it. The depth class it
        // belongs to is written beside it in column 3.
        total(QStringLiteral("f人孔深区分%1計").arg(k), 2, y, count, 8.5, Align::Right, 455, 850);
        label(foot, QStringLiteral("Label%1").arg(57 + k), 850, y, 255, 190, QStringLiteral("ｹ所"),
              8.5, Align::Left);
        label(foot, QStringLiteral("lbl人孔深区分%1").arg(k), 1105, y, 650, 190,
              QString::fromUtf8(classes[k - 1]), 6);
        // The pipe kinds are words and get no format; each stands on the same line as its count in
        // the next column.
        total(QStringLiteral("f削孔管種%1").arg(k), 5, y, {}, 7);
        total(QStringLiteral("f削孔数計%1").arg(k), 6, y, count);
        total(QStringLiteral("f可とう管種%1").arg(k), 30, y, {}, 7);
        total(QStringLiteral("f可とう数量計%1").arg(k), 31, y, count);
    }
    // Column 4 alternates caption and count: captions at 65, 455 and 845, each count 195 lower.
    // The captions stay empty here and are filled in ActiveReport_DataInitialize, as are those of
    // lblInv beside the slab counts.
    for (int k = 1; k <= 3; ++k) {
        label(foot, QStringLiteral("lblTetuM%1").arg(k), 1775, 65 + 390 * (k - 1), 400, 190,
              QString(), 8.5, Align::Left);
        total(QStringLiteral("f鉄蓋計%1").arg(k), 4, 260 + 390 * (k - 1), count, 6, Align::Right);
        total(QStringLiteral("f底版計%1").arg(k), 21, 270 + 195 * (k - 1), count);
        label(foot, QStringLiteral("lblInv%1").arg(k), 9825, 270 + 195 * (k - 1), 440, 190,
              QString(), 8.5);
    }
    // Columns with a second caption and a single total. Columns 21 and 22 are left out because
    // they hold three counts and their captions, and column 26 because it has no second caption to
    // repeat.
    for (int n : {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 23, 24, 25}) {
        label(foot, QStringLiteral("lblFootSecond%1").arg(n), column(n).x1, 100,
              column(n).x2 - column(n).x1, 190, QString::fromUtf8(column(n).second), 6);
        total(fieldName(column(n)) + QStringLiteral("計"), n, 465, count);
    }
    label(foot, QStringLiteral("lblFootSecond21"), column(21).x1, 80, 440, 190,
          QStringLiteral("ﾌﾞﾛｯｸ"), 6);
    label(foot, QStringLiteral("lblFootSecond22"), column(22).x1, 80, 440, 190,
          QStringLiteral("ｲﾝﾊﾞｰﾄ"), 6);
    total(QStringLiteral("f固定金具計"), 26, 465, count);
    // Volumes, so they keep two decimals like their rows; smaller type and right alignment make
    // room for the extra digits.
    for (int n : {27, 28, 29})
        total(fieldName(column(n)) + QStringLiteral("計"), n, 465, QStringLiteral("###0.00;-###0.00"),
              7, Align::Right);
    total(QStringLiteral("f副管管底差計"), 32, 465, QStringLiteral("###0.0;-###0.0"), 7,
          Align::Right);
    total(QStringLiteral("f副管箇所数計"), 33, 465, count);
    // Just under the table's bottom rule: the footer's words end 5 mm above
    // the paper's edge.
    field(foot, QStringLiteral("FooterNm"), 8759, 1265, 3430, 256, {}, Align::Right, 10);
    field(foot, QStringLiteral("FooterVer"), 12331, 1265, 2948, 256, {}, Align::Right, 9);
}

// The key is stored first because the three SELECT texts are built from it. The first status other
// than 0 ends the call before anything is output.
long rptA310::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = family::openRows(m_rsHead, modA310::gfGetSqlHead(mtypSheetKey)))
        return status;
    if (const long status = family::openRows(m_rsBody, modA310::gfGetSqlBody(mtypSheetKey)))
        return status;
    if (const long status = family::openRows(m_rsFoot, modA310::gfGetSqlFoot(mtypSheetKey)))
        return status;
    // The recordsets have to be open by now, since the events read them without opening them.
    return outputByMode(aenmRpt);
}

void rptA310::ActiveReport_DataInitialize()
{
    // 9 and 2 are the Windows printer codes for A4 and landscape.
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 2;
    PageSettings.LeftMargin = 800;
    PageSettings.RightMargin = 0;
    PageSettings.TopMargin = 450;
    PageSettings.BottomMargin = 140;
    hideEnginePrintTools();
    const char* lids[3] = {"M-1", "M-2", "M-3"};
    const char* inverts[3] = {"有", "無", "ｲﾝﾊﾞｰﾄﾉﾐ"};
    for (int k = 1; k <= 3; ++k) {
        control<report::Label>(QStringLiteral("lblTetuM%1").arg(k))->Caption =
            QString::fromUtf8(lids[k - 1]);
        control<report::Label>(QStringLiteral("lblInv%1").arg(k))->Caption =
            QString::fromUtf8(inverts[k - 1]);
    }
    // The third caption is the longest of the three and has to fit the same width of 440 twips,
    // hence the smaller type.
    control<report::Label>(QStringLiteral("lblInv3"))->Font.size = 4.5;
    // Each run starts counting its rows anew; without this a second run of the same object would
    // go on from the last row of the first.
    mlngRowNo = 1;
    manhole::setTotals(*this, modA310::footTotals(), nullptr);
}

void rptA310::ActiveReport_ReportStart()
{
    // The title stored in the HEAD record goes before the fixed words.
    control<report::Label>(QStringLiteral("lblTitle"))->Caption =
        QString::fromStdString(Mod_ValCheck::gfNullToStr(m_rsHead->value("タイトル名称"))) +
        QStringLiteral("人孔計算書");
    // The control is named after its printed caption 担当者, while the value comes from the column
    // 測定者.
    control<report::Field>(QStringLiteral("f担当者"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("測定者"));
    control<report::Field>(QStringLiteral("f規格区分"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("規格区分"));
    // The totals print as the entry form stored them: nothing is added up.
    manhole::setTotals(*this, modA310::footTotals(), m_rsFoot);
    // Closed only here, after the title, the measurer and the size class have been copied out.
    Mod_DBIO::gfCloseRecordset(m_rsHead);
}

void rptA310::ActiveReport_FetchData(bool& eof)
{
    // One control prints this column in all rows, so its size is set anew for each fetched row. If
    // it were only reduced for the long word ｲﾝﾊﾞｰﾄﾉﾐ, the rows after it would stay at 5 points
    // too.
    if (family::fetchRow(*this, m_rsBody, mlngRowNo, modA310::BodyRows, modA310::bodyColumns(),
                          eof))
        control<report::Field>(QStringLiteral("f底版インバート"))->Font.size =
            vb::CStr(Fields()[QStringLiteral("底版インバート")]) == "ｲﾝﾊﾞｰﾄﾉﾐ" ? 5 : 9;
}
