/*
 * Lays out and fills the printed survey page. The constructor creates all controls under fixed
 * names; gfReportOutput then stores the sheet key, opens the head and disposal recordsets and
 * starts the output. ActiveReport_ReportStart copies those two records into the named fields, and
 * Detail_Format gives each of the three sub-report frames a row report with its own SELECT. Layout
 * and filling meet through the control names alone, so a name changed on one side has to be
 * changed on the other.
 */
#include "sheets/roadworks/A340/rptA340.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"
#include "sheets/roadworks/A340/modA340.h"

namespace {

using report::Align;

// The names are decoded as UTF-8, so the narrow literals in this file must be compiled to UTF-8.
QStringList columnList(std::initializer_list<const char*> names)
{
    QStringList l;
    for (const char* c : names)
        l << QString::fromUtf8(c);
    return l;
}

struct SubField
{
    const char* name;
    const char* format; // "" prints the value as stored
    double left, width, points;
};

// Fields named after their columns ("f" + column), 240 twips high.
void addFields(report::Section& d, std::initializer_list<SubField> fields, double top)
{
    for (const auto& f : fields) {
        auto& field = d.add<report::Field>(QStringLiteral("f") + QString::fromUtf8(f.name),
                                           QRectF(f.left, top, f.width, 240));
        // The bare column name, without the "f". It has to be one of the names that the
        // sub-report's constructor passes to RowsSubReport.
        field.DataField = QString::fromUtf8(f.name);
        field.OutputFormat = QString::fromUtf8(f.format);
        // A format marks a number, which is set to the right; an empty format starts with the
        // terminating zero and gives left. 種別1 has no format, so a diameter such as 200 stands at
        // the left.
        field.Alignment = *f.format ? Align::Right : Align::Left;
        field.Font.size = f.points;
        field.WordWrap = false;
    }
}

// Draws one row's share of the grid: a vertical rule at each x and one horizontal rule at the
// bottom. The verticals are numbered from 1 in the order given, so the first of the pipe rows is
// linS1_1 and the horizontal one is linS1_B.
void addRules(report::Section& d, const QString& prefix, std::initializer_list<double> xs,
              double height, double bottom, double right)
{
    int k = 0;
    for (double x : xs)
        d.add<report::Line>(prefix + QString::number(++k), x, 0, x, height, 0);
    d.add<report::Line>(prefix + QStringLiteral("B"), 0, bottom, right, bottom, 0);
}

// Page positions of the outer frame. The sub-reports are placed at 907 and measure from their own
// left edge, so the right rule lies at 10414 - 907 = 9507 for them.
constexpr double FrameLeft = 907, FrameRight = 10414;

} // namespace

// One pipe row reads 内径, the diameter from 種別1, then ㎜, followed by the kind; the two labels are
// fixed text around the field, not data.
rptA340S1::rptA340S1()
    : RowsSubReport(12, columnList({"種別1", "種別2", "管種", "距離", "距離単位", "管路長",
                                    "管路長単位", "本数", "本数単位", "製造元", "工場名"}))
{
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 311);
    auto& naikei = d.add<report::Label>(QStringLiteral("lblNaikei"), QRectF(8, 40, 454, 240),
                                        QStringLiteral("内径"));
    naikei.Font.size = 9;
    auto& mm = d.add<report::Label>(QStringLiteral("lblMM"), QRectF(800, 40, 218, 240),
                                    QStringLiteral("㎜"));
    mm.Font.size = 9;
    // A number ends where its unit begins: right-aligned over the whole box
    // it would run under the unit's first character. A unit ends before the
    // column's rule: one longer than its one character is shrunk there, or
    // cut and said cut, never printed over the rule.
    constexpr double RuleClearance = 15;
    // With these numbers the distance ends at 3960, where its unit starts, and the unit is 4166 -
    // 15 - 3960 = 191 wide. The pipe count keeps one decimal because a half pipe is entered as
    // 0.5, as the note at the foot of the page asks.
    addFields(d,
              {{"種別1", "", 442, 362, 9},
               {"種別2", "", 1020, 1000, 9},
               {"管種", "", 2100, 972, 9},
               {"距離", "####0.00;-####0.00", 3110, 3960 - 3110, 9},
               {"距離単位", "", 3960, 4166 - RuleClearance - 3960, 9},
               {"管路長", "####0.00;-####0.00", 4200, 5030 - 4200, 9},
               {"管路長単位", "", 5030, 5231 - RuleClearance - 5030, 9},
               {"本数", "####0.0;-####0.0", 5240, 6060 - 5240, 9},
               {"本数単位", "", 6060, 6296 - RuleClearance - 6060, 8.5},
               {"製造元", "", 6345, 1515, 6},
               {"工場名", "", 7965, 1500, 6}},
              40);
    // Shifted by the frame's 907, these rules meet those of the heading in buildLayout: 2036 + 907
    // = 2943 and 7901 + 907 = 8808. Move both sets together.
    addRules(d, QStringLiteral("linS1_"), {2036, 3101, 4166, 5231, 6296, 7901}, 311, 300, 9496);
}

// Hides the fixed 内径 and ㎜ once ten rows have been counted. With m_count at 0 before the first
// row, the test first holds on the call for the eleventh. Nothing here shows the labels again; a
// new report object starts with them visible.
void rptA340S1::ActiveReport_FetchData(bool& eof)
{
    if (m_count > 9) {
        control<report::Label>(QStringLiteral("lblNaikei"))->Visible = false;
        control<report::Label>(QStringLiteral("lblMM"))->Visible = false;
    }
    // The base class decides whether there is another row, so the count goes up after its call and
    // not at the end of the data.
    RowsSubReport::ActiveReport_FetchData(eof);
    if (!eof)
        ++m_count;
}

rptA340S2::rptA340S2()
    : RowsSubReport(int(modA340::Body2Rows),
                    columnList({"現場人孔", "箇所1", "組立人孔", "箇所2", "製造元1", "工場名1",
                                "鉄蓋", "箇所3", "製造元2", "工場名2"}))
{
    // The section is 330 high and so are its vertical rules, which lets the lines of one row run
    // into those of the next. A change of the height has to be made in addRules as well.
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 330);
    addFields(d,
              {{"現場人孔", "", 0, 990, 10},
               {"箇所1", "####0;-####0", 1040, 510, 10},
               {"組立人孔", "", 1560, 990, 10},
               {"箇所2", "####0;-####0", 2580, 510, 10},
               {"製造元1", "", 3150, 1530, 6},
               {"工場名1", "", 4740, 990, 6},
               {"鉄蓋", "####0;-####0", 5775, 520, 8.5},
               {"箇所3", "####0;-####0", 6315, 510, 10},
               {"製造元2", "", 6885, 1530, 6},
               {"工場名2", "", 8475, 1030, 6}},
              45);
    // Nine rules part the ten columns, each lying in the gap between two fields: 現場人孔 ends at 990,
    // the rule is at 1001 and 箇所1 starts at 1040.
    addRules(d, QStringLiteral("linS2_"), {1001, 1545, 2557, 3101, 4698, 5752, 6296, 6840, 8428},
             330, 326, 9514);
}

rptA340S3::rptA340S3()
    : RowsSubReport(int(modA340::Body3Rows), columnList({"塩ビ製簡易桝", "種別", "箇所", "製造元",
                                                         "工場名", "その他", "数量", "単位"}))
{
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 330);
    addFields(d,
              {{"塩ビ製簡易桝", "", 0, 1530, 8.5},
               {"種別", "", 1560, 990, 10},
               {"箇所", "###0;-###0", 2580, 510, 10},
               {"製造元", "", 3150, 1530, 6},
               {"工場名", "", 4740, 1530, 6},
               {"その他", "", 6332, 1541, 8.5},
               {"数量", "####0.0;-####0.0", 7994, 907, 10},
               // The unit ends clear of the frame's rule at 9507.
               {"単位", "", 8955, 9507 - 15 - 8955, 9}},
              45);
    // A unit its line cannot hold goes on in a second line, down to the
    // row's rule and up to the frame's, clear of the heading's rule that
    // the first row starts under (22 twips down).
    control<report::Field>(QStringLiteral("f単位"))->Room = QRectF(8955, 40, 9507 - 8955, 285);
    addRules(d, QStringLiteral("linS3_"), {1545, 2557, 3101, 4698, 6296}, 330, 325, 9514);
    // Kept out of addRules so that it has a name of its own, by which ActiveReport_FetchData can
    // hide it. It parts その他, which ends at 7873, from 数量, which starts at 7994.
    d.add<report::Line>(QStringLiteral("Line31"), 7901, 0, 7901, 330, 0);
}

// Removes the rule before 数量 when two things hold: at least ten rows are counted and the data
// source is at its end. Until the tenth row the rule stays even if the data has run out. The test
// comes before the base call, so it sees the source as the previous fetch left it.
void rptA340S3::ActiveReport_FetchData(bool& eof)
{
    if (m_count > 9 && adoRptDc.eof())
        control<report::Line>(QStringLiteral("Line31"))->Visible = false;
    RowsSubReport::ActiveReport_FetchData(eof);
    if (!eof)
        ++m_count;
}

rptA340::rptA340()
{
    documentName = QStringLiteral("使用資材調査票");
    // The controls have to exist before ActiveReport_ReportStart and Detail_Format look them up by
    // name.
    buildLayout();
}

rptA340::~rptA340() = default;

void rptA340::buildLayout()
{
    // Positions are in twips, 1440 to the inch, so the print width is 7.5 inches and has to hold
    // the frame's right edge at 10414.
    PrintWidth = 10800;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 1425);
    auto& title = label(head, QStringLiteral("Label表題"), 4034, 624, 3132, 380,
                        QStringLiteral("使用資材調査票"), 18);
    title.Font.bold = true;
    label(head, QStringLiteral("Label別紙20"), 907, 840, 978, 260, QStringLiteral("別紙２０"), 10,
          Align::Left);
    label(head, QStringLiteral("lblPage"), 9071, 737, 500, 260, QString(), 10, Align::Right);
    label(head, QStringLiteral("Label10"), 9581, 737, 700, 260, QStringLiteral("ページ"), 10,
          Align::Left);
    label(head, QStringLiteral("Label工事名1"), 900, 1155, 800, 260, QStringLiteral("工事名"), 10);
    field(head, QStringLiteral("f工事名"), 1740, 1170, 3600, 240, {}, Align::Left, 8.5);
    label(head, QStringLiteral("Label施工業者"), 5410, 1155, 1000, 260, QStringLiteral("施工業者"),
          10);
    field(head, QStringLiteral("f施工業者"), 6470, 1165, 1755, 240, {}, Align::Left, 8.5);
    label(head, QStringLiteral("Label担当者"), 8280, 1155, 720, 260, QStringLiteral("担当者"), 10);
    field(head, QStringLiteral("f担当者"), 9055, 1165, 1325, 240, {}, Align::Left, 8.5);
    hline(head, FrameLeft, FrameRight, 1063);
    hline(head, FrameLeft, FrameRight, 1423);
    // The verticals span the two horizontal rules at 1063 and 1423. The lower one lies 2 twips
    // above the section's end, so the header box closes directly on top of the detail frame.
    for (double x : {FrameLeft, 1707.0, 5389.0, 6442.0, 8255.0, 9018.0, FrameRight})
        vline(head, x, 1063, 1423);

    // Header, detail and footer together need 1425 + 13560 + 360 = 15345 twips between the margins
    // to stay on one page.
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 13560);
    hline(d, FrameLeft, FrameRight, 0, 1);
    hline(d, FrameLeft, FrameRight, 13528, 1);
    vline(d, FrameLeft, 0, 13528, 1);
    vline(d, FrameRight, 0, 13528, 1);

    // Pipes.
    const struct
    {
        const char* text;
        double left, width;
    } pipeHeads[7] = {{"種　　　　別", 900, 2040}, {"管　種", 2955, 1050}, {"距　離", 4025, 1050},
                      {"管路長", 5074, 1060},      {"本　数", 6151, 1050}, {"製 造 元", 7200, 1600},
                      {"工 場 名", 8816, 1590}};
    // Seven headings cover eleven columns: the first spans 種別1 and 種別2, and distance, pipe length
    // and count each share a heading with their unit.
    for (int k = 0; k < 7; ++k)
        label(d, QStringLiteral("lblPipe%1").arg(k + 1), pipeHeads[k].left, 27, pipeHeads[k].width,
              220, QString::fromUtf8(pipeHeads[k].text), 10);
    hline(d, FrameLeft, FrameRight, 256);
    for (double x : {2943.0, 4008.0, 5073.0, 6138.0, 7203.0, 8808.0})
        vline(d, x, 0, 256);
    // Twelve rows of 311 twips reach down to 250 + 3732 = 3982, next to the manhole heading's rule
    // at 3976. A higher row would run into that block unless everything below is moved.
    d.add<report::SubReport>(QStringLiteral("SubBody1"), QRectF(907, 250, 9496, 3792));

    // Manholes.
    const struct
    {
        const char* text;
        double left, width;
    } holeHeads[10] = {{"現場人孔", 900, 1050}, {"箇所", 1956, 480},      {"組立人孔", 2438, 1030},
                       {"箇所", 3478, 520},     {"製 造 元", 4005, 1600}, {"工場名", 5627, 1040},
                       {"鉄蓋", 6675, 560},     {"箇所", 7243, 500},      {"製 造 元", 7753, 1600},
                       {"工場名", 9359, 1050}};
    hline(d, FrameLeft, FrameRight, 3976);
    for (int k = 0; k < 10; ++k)
        label(d, QStringLiteral("lblHole%1").arg(k + 1), holeHeads[k].left, 4030,
              holeHeads[k].width, 220, QString::fromUtf8(holeHeads[k].text), 10);
    hline(d, FrameLeft, FrameRight, 4302);
    // Seven rows of 330 end at 4275 + 2310 = 6585, close to the rule at 6576 that opens the next
    // block.
    d.add<report::SubReport>(QStringLiteral("SubBody2"), QRectF(907, 4275, 9514, 2355));

    // Chambers and other materials.
    const struct
    {
        const char* text;
        double left, width;
    } boxHeads[7] = {{"塩ビ製簡易桝", 900, 1540}, {"種　別", 2438, 1030},
                     {"箇所", 3478, 520},         {"製 造 元", 4025, 1600},
                     {"工 場 名", 5641, 1600},    {"そ の 他", 7200, 1600},
                     {"数　　量", 8816, 1590}};
    hline(d, FrameLeft, FrameRight, 6576);
    for (int k = 0; k < 7; ++k)
        label(d, QStringLiteral("lblMasu%1").arg(k + 1), boxHeads[k].left, 6640, boxHeads[k].width,
              220, QString::fromUtf8(boxHeads[k].text), 10);
    hline(d, FrameLeft, FrameRight, 6917);
    // Thirteen rows of 330 end at 6895 + 4290 = 11185, which leaves 40 twips before the disposal
    // block starts at 11225.
    d.add<report::SubReport>(QStringLiteral("SubBody3"), QRectF(907, 6895, 9514, 4365));

    // Disposal.
    for (double y : {11225.0, 11551.0, 11877.0, 12203.0, 12529.0})
        hline(d, FrameLeft, FrameRight, y);
    for (double x : {2943.0, 4008.0, 5605.0, 6672.0, 7739.0, 8808.0})
        vline(d, x, 11225, 12529);
    // The three fields are named "f" plus the column name, the names under which
    // ActiveReport_ReportStart fills them.
    const struct
    {
        const char* caption;
        double labelTop;
        const char* field;
        double unitLeft;
    } soil[3] = {{"建設残土自由処分", 11310, "f建設残土自由処分", 3775},
                 {"建設残土指定処分", 11640, "f建設残土指定処分", 3780},
                 {"再生アスコン使用量", 11962, "f再生アスコン使用量", 3780}};
    for (int k = 0; k < 3; ++k) {
        label(d, QStringLiteral("lblSoil%1").arg(k + 1), 907, soil[k].labelTop, 2030, 240,
              QString::fromUtf8(soil[k].caption), 10, Align::Left);
        field(d, QString::fromUtf8(soil[k].field), 2955, soil[k].labelTop, 800, 240, {},
              Align::Right, 9);
        label(d, QStringLiteral("lblSoilM3_%1").arg(k + 1), soil[k].unitLeft, soil[k].labelTop, 220,
              240, QStringLiteral("m3"), 8.5, Align::Left);
    }
    label(d, QStringLiteral("lblHaizai"), 4025, 11310, 1560, 240, QStringLiteral("建設廃材処分"),
          10);
    const char* heads[3] = {"再生処理", "中間処理", "最終処理"};
    const double headLeft[3] = {5640, 6688, 7749};
    for (int k = 0; k < 3; ++k)
        label(d, QStringLiteral("lblSyori%1").arg(k + 1), headLeft[k], 11310, 1050, 240,
              QString::fromUtf8(heads[k]), 10);
    const char* rowCaptions[2] = {"As塊", "Co塊"};
    const double rowTop[2] = {11640, 11955};
    const double fieldLeft[3] = {5610, 6675, 7770};
    const double unitLeft[3] = {6450, 7515, 8580};
    for (int r = 0; r < 2; ++r) {
        label(d, QStringLiteral("lblKai%1").arg(r + 1), 4020, rowTop[r], 1560, 240,
              QString::fromUtf8(rowCaptions[r]), 10);
        for (int k = 0; k < 3; ++k) {
            // Puts the name together from the treatment and the row number, 1 for As塊 and 2 for
            // Co塊: r = 1 and k = 2 give f最終処理2, which ActiveReport_ReportStart fills from Co塊最終処理.
            // The heading texts are thus part of the field names, and rewording one breaks that
            // lookup.
            field(d, QString::fromUtf8(heads[k]).prepend(QLatin1Char('f')) + QString::number(r + 1),
                  fieldLeft[k], rowTop[r], 820, 240, {}, Align::Right, 10);
            label(d, QStringLiteral("lblKaiM3_%1_%2").arg(r + 1).arg(k + 1), unitLeft[k], rowTop[r],
                  220, 240, QStringLiteral("m3"), 8.5, Align::Left);
        }
    }
    // The second and third notes start at 1470, which sets them under the text after 注： in the
    // first: two full-width characters at 10 points take 400 twips from 1080.
    const struct
    {
        const char* text;
        double left, top;
    } notes[3] = {
        {"注：400mm・800mm・1650mm・2000mm・3000mmの場合は別途調査の必要あり。", 1080, 12645},
        {"製造元及び認定工場名を必ず記入すること。", 1470, 12930},
        {"半切管は、0.5本として記入すること。", 1470, 13215}};
    for (int k = 0; k < 3; ++k)
        label(d, QStringLiteral("lblNote%1").arg(k + 1), notes[k].left, notes[k].top, 8900, 240,
              QString::fromUtf8(notes[k].text), 10, Align::Left);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 360);
    field(foot, QStringLiteral("FooterNm"), 3765, 0, 3465, 260, {}, Align::Left, 10);
    field(foot, QStringLiteral("FooterVer"), 7470, 0, 2940, 260, {}, Align::Right, 9);
}

// Returns the status of a recordset that could not be opened, 1 when the survey has no head row,
// and otherwise the result of outputByMode. The key is stored first because both queries here and
// the three in Detail_Format are built from it.
long rptA340::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsHead, modA340::gfGetSqlA340Head(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    if (m_rsHead->eof())
        return 1;
    // An empty result is no error here, unlike for the head; ActiveReport_ReportStart deals with a
    // page that lacks the row.
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsFoot, modA340::gfGetSqlA340Body4(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    return outputByMode(aenmRpt);
}

void rptA340::ActiveReport_DataInitialize()
{
    setUpPage("rptA340");
}

void rptA340::ActiveReport_ReportStart()
{
    // Field and column names differ in one case: f担当者 takes its value from the column 測定者.
    const struct
    {
        const char* field;
        const char* column;
    } heads[3] = {{"f工事名", "工事名"}, {"f施工業者", "施工業者"}, {"f担当者", "測定者"}};
    for (const auto& h : heads)
        control<report::Field>(QString::fromUtf8(h.field))->DataValue =
            Mod_ValCheck::gfNullToStr(m_rsHead->value(h.column));
    // The head record can be closed here because its three values have been copied into the
    // fields.
    Mod_DBIO::gfCloseRecordset(m_rsHead);

    // Maps the composed field names to the table's columns: the ending 1 stands for the AS塊
    // columns and 2 for the Co塊 columns.
    const struct
    {
        const char* field;
        const char* column;
    } disposal[9] = {{"f建設残土自由処分", "建設残土自由処分"},
                     {"f建設残土指定処分", "建設残土指定処分"},
                     {"f再生アスコン使用量", "再生アスコン使用量"},
                     {"f再生処理1", "AS塊再生処理"},
                     {"f中間処理1", "AS塊中間処理"},
                     {"f最終処理1", "AS塊最終処理"},
                     {"f再生処理2", "Co塊再生処理"},
                     {"f中間処理2", "Co塊中間処理"},
                     {"f最終処理2", "Co塊最終処理"}};
    // A page without its disposal row prints the nine fields blank.
    const bool row = m_rsFoot && m_rsFoot->isOpen() && !m_rsFoot->eof();
    // The recordset is read only when row is true; its test checks the pointer first, then that it
    // is open, then that a record is there.
    for (const auto& f : disposal)
        control<report::Field>(QString::fromUtf8(f.field))->DataValue =
            row ? Mod_ValCheck::gfNullToStr(m_rsFoot->value(f.column)) : std::string();
}

// Creates the three row reports anew on each call, so their row counts start over and the labels
// and the rule they hide are visible again.
void rptA340::Detail_Format()
{
    using Builder = std::string (*)(const SheetKey&);
    const struct
    {
        const char* control;
        std::shared_ptr<family::RowsSubReport> report;
        // The body SELECT functions share one signature, so the loop can call each through a plain
        // function pointer with the stored key.
        Builder sql;
    } subs[3] = {{"SubBody1", std::make_shared<rptA340S1>(), modA340::gfGetSqlA340Body1},
                 {"SubBody2", std::make_shared<rptA340S2>(), modA340::gfGetSqlA340Body2},
                 {"SubBody3", std::make_shared<rptA340S3>(), modA340::gfGetSqlA340Body3}};
    for (const auto& s : subs) {
        // The order matters: the SELECT text is set before Refresh, and the report goes into its
        // frame once its data source is ready.
        s.report->adoRptDc.Source = s.sql(mtypSheetKey);
        s.report->adoRptDc.Refresh();
        control<report::SubReport>(QString::fromUtf8(s.control))->Report = s.report;
    }
}
