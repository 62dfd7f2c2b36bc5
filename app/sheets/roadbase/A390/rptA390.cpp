/*
 * Builds and prints two layouts of a layer sheet over a common base. The constructors create the
 * controls by name, and later code finds them again by that same name. gfReportOutput stores the
 * key, loads the head row and hands over to outputByMode; the event methods then rely on that key.
 * DataInitialize resets the counters and loads item names and limits, which the item captions
 * need. rptA390 fetches one measuring row per call and reopens mrsBody for each page of items,
 * while rptA390Child fills its whole table in one call from a recordset opened beforehand.
 */
#include "sheets/roadbase/A390/rptA390.h"

#include "core/Mod_ValCheck.h"
#include "sheets/family/LayerChain.h"
#include "sheets/roadbase/A390/modA390.h"
#include "shell/SketchServices.h"
#include "vb/Conversions.h"

#include <cmath>

namespace {

using report::Align;

// Compared with the limit as stored, before any unit conversion; the judgements in modA390Check
// work in metres and therefore test against 100000 instead.
constexpr double NoLimit = 100000000;
constexpr double TableLeft = 765;
constexpr double TableRight = 15374;
// The parts between semicolons serve positive, negative and zero values in that order. A
// difference of 0.012 prints as +0.012 and an exact zero as ±0, while a design or measured value
// shows a sign only when negative.
const QString DesignFormat = QStringLiteral("#0.000;-#0.000");
const QString DiffFormat = QStringLiteral("+#0.000;-#0.000;±0");

QString n(long i)
{
    return QString::number(i);
}

// A stored number as the field formats it; Null prints nothing.
vb::Variant value(const vb::Variant& v)
{
    // A number is passed on as a number so that the field's OutputFormat can shape it; Null
    // becomes empty text, which keeps a missing value distinct from a measured 0.
    return v.isNull() ? vb::Variant(std::string()) : v;
}

} // namespace

// ---- shared

long rptA390Base::mfOpenHeadData()
{
    // Needs mtypSheetKey to be set. Both reports return a nonzero result straight from
    // gfReportOutput, so a sheet without a head row is not output. Once opened, the recordset is
    // closed on either path.
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs, modA390::gfGetSqlA390Head(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    if (rs->eof()) {
        Mod_DBIO::gfCloseRecordset(rs);
        return 1;
    }
    auto* fh = control<report::Field>(QStringLiteral("fFH"));
    fh->OutputFormat = QStringLiteral("#0.00");
    control<report::Field>(QStringLiteral("f測定者"))->DataValue =
        Mod_ValCheck::gfNullToStr(rs->value("測定者"));
    control<report::Field>(QStringLiteral("f種別名称"))->DataValue =
        Mod_ValCheck::gfNullToStr(rs->value("種別名称"));
    fh->DataValue = value(rs->value("FH"));
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

void rptA390Base::setLayerCaptions()
{
    // The caption follows the branch number itself, not the layer's place in the sheet. Outside
    // 1-6 the pointer is null and the labels keep the text they had.
    if (const auto* l = modA390::layerCaption(mtypSheetKey.様式枝番号)) {
        control<report::Label>(QStringLiteral("lblEda"))->Caption =
            QStringLiteral("（%1）").arg(QString::fromUtf8(l->name));
        control<report::Label>(QStringLiteral("lblTitleKousyu"))->Caption =
            QString::fromUtf8(l->kind);
        control<report::Label>(QStringLiteral("lblKousyu"))->Caption = QString::fromUtf8(l->kind);
    }
}

void rptA390Base::loadItems()
{
    // Items are numbered by the layer's place in the sheet, not by its branch number: if branch 3
    // is the second layer, its names are Ｂ２, Ｈ４ to Ｈ６ and Ｔ４ to Ｔ６.
    mlngBranchSeq = family::gfGetEdaSeqNo(mtypSheetKey.管理番号, mtypSheetKey.様式枝番号);
    mblnFirstBranch = mlngBranchSeq <= 1;
    modA390Check::gfGetA390ItemNames(mtypKijyunName, mlngBranchSeq);
    // The lookup stops at its first failure and leaves the later records untouched. Without this
    // reset they could still hold the limits of a sheet loaded earlier into the same object.
    for (auto& k : mtypKijyun)
        k = KijuntiRecord{};
    m_kijyunStatus = modA390Check::gfGetKijyunA390(mtypKijyun, mtypSheetKey, mtypKijyunName);
}

void rptA390Base::setLimit(const QString& limitName, const QString& unitName, long item,
                           bool upper)
{
    // The item runs from 1 to 7, since element 0 of mtypKijyun is not filled. Number and unit are
    // cleared together so that no unit is left standing without its limit.
    auto* limit = control<report::Label>(limitName);
    auto* unit = control<report::Label>(unitName);
    const KijuntiRecord& k = mtypKijyun[item];
    const double v = upper ? k.上限 : k.下限;
    // Limits the master does not hold are not printed as 0 "()".
    if (!k.Found || v >= NoLimit) {
        limit->Caption.clear();
        unit->Caption.clear();
        return;
    }
    limit->Caption = QString::fromStdString(vb::CStr(vb::Variant(v)));
    unit->Caption = QStringLiteral("(") + QString::fromStdString(k.単位名称) + QStringLiteral(")");
}

void rptA390Base::drawSketch(const QRectF& rect)
{
    // The sketch goes straight onto the canvas and not into a control, so the rectangle must
    // already include the page margins. Its edges are rounded, not truncated, to whole units.
    shell::sketchServices().gfDrawMamezuOnCanvas(
        Canvas(), mtypSheetKey.管理番号, mtypSheetKey.ページ番号, mtypSheetKey.様式枝番号,
        std::lround(rect.left()), std::lround(rect.top()), std::lround(rect.right()),
        std::lround(rect.bottom()), "T路床工_HEAD", "豆図");
}

void rptA390Base::buildHead(report::Section& head, double fhTop)
{
    // The two layouts pass a different height for the FH row, 1502 or 1956, and share the rest.
    // The captions left blank for the work kind and layer are filled by setLayerCaptions, which
    // looks the labels up by these names.
    for (const auto& [name, left, width, text] :
         {std::tuple<const char*, double, double, const char*>{"lblTitleKousyu", 5250, 1050, ""},
          {"Label88", 6210, 3435, "工 出 来 形 管 理 表"},
          {"lblEda", 9465, 1680, "（　　　）"}}) {
        auto& l = label(head, QString::fromUtf8(name), left, 255, width, 345,
                        QString::fromUtf8(text), 14);
        l.Font.bold = true;
    }
    hline(head, 5190, 10935, 675, 1);
    label(head, QStringLiteral("lblPage"), 14145, 227, 560, 227, QString(), 9, Align::Right);
    label(head, QStringLiteral("Label2"), 14740, 227, 600, 227, QStringLiteral("ページ"), 9);
    label(head, QStringLiteral("Label24"), 12446, 567, 760, 227, QStringLiteral("測定者："), 9,
          Align::Left);
    field(head, QStringLiteral("f測定者"), 13209, 567, 2155, 227, {}, Align::Left, 9);
    label(head, QStringLiteral("Label114"), 992, 1361, 800, 255, QStringLiteral("工　種"), 10,
          Align::Left);
    label(head, QStringLiteral("lblKousyu"), 1815, 1365, 620, 255, QString(), 10);
    label(head, QStringLiteral("Label123"), 2445, 1365, 300, 255, QStringLiteral("工"), 10);
    hline(head, 992, 4280, 1672);
    label(head, QStringLiteral("Label33"), 992, 1814, 780, 255, QStringLiteral("種  別"), 10,
          Align::Left);
    field(head, QStringLiteral("f種別名称"), 1786, 1814, 2494, 255, {}, Align::Left, 10);
    hline(head, 992, 4280, 2110);
    label(head, QStringLiteral("lblFH"), 7058, fhTop, 520, 227, QStringLiteral("FH＋"), 9);
    field(head, QStringLiteral("fFH"), 7597, fhTop, 700, 227, QStringLiteral("#0.00"));
    label(head, QStringLiteral("LblMM"), 8277, fhTop, 300, 227, QStringLiteral("m"), 9);
    hline(head, 764, 15370, 822, 1);
    // The vertical rules end at 5895, the height both constructors give the header section, so
    // they join the table in the detail below. A change of that height has to be made here as
    // well.
    for (double x : {765.0, 4734.0, 15374.0})
        vline(head, x, 822, 5895, x == 4734.0 ? 0 : 1);
}

// ---- rptA390

namespace {
// Left edges of the six column slots. Each slot is divided into three sub-columns of 709, together
// 2127, which just fills the pitch of about 2126.
constexpr double ColumnStart[6] = {2608, 4734, 6860, 8996, 11112, 13248};
// The limit row's split between upper and lower limit keeps an even pitch
// of 2126, where columns 4 and 6 start 10 twips right of it.
constexpr double LimitSplit[6] = {3685, 5811, 7937, 10063, 12189, 14315};
}

rptA390::rptA390()
{
    documentName = QStringLiteral("出来形管理表");
    PrintWidth = 15500;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 5895);
    m_image = QRectF(6810, 1410, 6450, 3135);
    buildHead(head, 1502);
    for (double y : {5046.0, 5329.0, 5594.0})
        hline(head, TableLeft, 15370, y);
    label(head, QStringLiteral("Label73"), TableLeft, 5090, 1843, 227, QStringLiteral("項　　　目"));
    label(head, QStringLiteral("Label74"), TableLeft, 5370, 1843, 227, QStringLiteral("規　格　値"));
    label(head, QStringLiteral("Label75"), TableLeft, 5640, 1843, 227, QStringLiteral("測 定 位 置"));
    // Six columns are built although a first layer fills four and the second page of a later layer
    // one. Column p keeps its upper limit in label 2p-1 and its lower limit in label 2p, so column
    // 3 owns lblKijyun5 and lblKijyun6; msSetKijyunLabels counts the same way.
    for (int p = 1; p <= 6; ++p) {
        const double cs = ColumnStart[p - 1], split = LimitSplit[p - 1];
        vline(head, cs, 5046, 5895);
        vline(head, split, 5329, 5594);
        vline(head, cs + 709, 5594, 5895);
        vline(head, cs + 1418, 5594, 5895);
        label(head, QStringLiteral("lblKoHead") + n(p), cs + 100, 5090, 1200, 227, QString(), 9);
        label(head, QStringLiteral("lblKoTani") + n(p), cs + 1300, 5090, 700, 227,
              QStringLiteral("(ｍ)"), 9);
        label(head, QStringLiteral("lblKijyun") + n(2 * p - 1), cs + 170, 5380, 440, 200,
              QString(), 8, Align::Right);
        label(head, QStringLiteral("lblTani") + n(2 * p - 1), cs + 617, 5380, 440, 200, QString(),
              8, Align::Left);
        label(head, QStringLiteral("lblKijyun") + n(2 * p), split + 170, 5380, 440, 200, QString(),
              8, Align::Right);
        label(head, QStringLiteral("lblTani") + n(2 * p), split + 620, 5380, 440, 200, QString(),
              8, Align::Left);
        const char* subs[3] = {"設計値", "実測値", "±"};
        for (int s = 0; s < 3; ++s)
            label(head, QStringLiteral("lblSub%1_%2").arg(p).arg(s + 1), cs + 709 * s, 5640, 709,
                  227, QString::fromUtf8(subs[s]), 8);
    }

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 330);
    hline(d, TableLeft, TableRight, 0);
    for (double x : {TableLeft, 1701.0, TableRight})
        vline(d, x, 0, 330);
    // The control name has a leading f, the DataField does not: f設計値1 is bound to 設計値1.
    // ActiveReport_DataInitialize has to add a field under exactly that bare name.
    auto bound = [&](const QString& name, double left, double width, const QString& format,
                     Align align) {
        auto& f = field(d, QStringLiteral("f") + name, left, 113, width, 200, format, align);
        f.DataField = name;
    };
    bound(QStringLiteral("測定位置1"), 794, 878, {}, Align::Center);
    bound(QStringLiteral("測定位置2"), 1729, 879, {}, Align::Center);
    for (int p = 1; p <= 6; ++p) {
        const double cs = ColumnStart[p - 1];
        for (double x : {cs, cs + 709, cs + 1418})
            vline(d, x, 0, 330);
        bound(QStringLiteral("設計値") + n(p), cs + 28, 680, DesignFormat, Align::Right);
        bound(QStringLiteral("実測値") + n(p), cs + 737, 680, DesignFormat, Align::Right);
        // Column 5's difference stands a twip left of its column's pitch.
        bound(QStringLiteral("差") + n(p), p == 5 ? 12557 : cs + 1446, 680, DiffFormat,
              Align::Right);
    }

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 490);
    hline(foot, 764, TableRight, 0, 1);
    field(foot, QStringLiteral("FooterNm"), 8759, 70, 3600, 220, {}, Align::Left, 8);
    field(foot, QStringLiteral("FooterVer"), 12444, 70, 3000, 220, {}, Align::Left, 8);
}

long rptA390::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    // The key comes first because mfOpenHeadData reads it. The page count must stand before output
    // starts, as ActiveReport_FetchData ends the report by it: four items fit the six columns on
    // one page, seven need a second.
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    mlngBranchSeq = family::gfGetEdaSeqNo(alngSysId, alngEdaNo);
    mblnFirstBranch = mlngBranchSeq <= 1;
    mlngPageCount = mblnFirstBranch ? 1 : 2;
    if (const long status = mfOpenHeadData())
        return status;
    return outputByMode(aenmRpt);
}

void rptA390::ActiveReport_DataInitialize()
{
    setUpPage("rptA390");
    // Both counters are rewound so that a further run starts again at the first row. The empty
    // values below create the fields that the detail controls are bound to, before any row is
    // fetched.
    mlngRowNo = 1;
    mlngPageIndex = 1;
    m_bodyOpen = false;
    for (const QString& f : {QStringLiteral("測定位置1"), QStringLiteral("測定位置2")})
        Fields()[f] = std::string();
    for (int j = 1; j <= 6; ++j)
        for (const char* p : {"設計値", "実測値", "差"})
            Fields()[QString::fromUtf8(p) + n(j)] = std::string();
    setLayerCaptions();
    loadItems();
}

long rptA390::mfOpenBodyData(long first, long last)
{
    if (const long status = Mod_DBIO::gfOpenRecordset(
            mrsBody, modA390::gfGetSqlA390BodyItems(mtypSheetKey, first, last),
            Mod_DBIO::gAdoCon))
        return status;
    // Set even when the query finds no rows, because the recordset is open then too. The caller
    // closes it by this flag and leaves it alone when the open itself failed.
    m_bodyOpen = true;
    return mrsBody->eof() ? 1 : 0;
}

void rptA390::ActiveReport_FetchData(bool& eof)
{
    if (mlngPageIndex > mlngPageCount) {
        eof = true;
        return;
    }
    const long cols = mblnFirstBranch ? 4 : 6;
    // For a later layer page 1 covers items 1 to 6; page 2 starts at (2 - 1) * 6 + 1 = 7, and its
    // end of 12 is cut back to 7. A first layer has one page, items 1 to 4.
    const long first = (mlngPageIndex - 1) * cols + 1;
    const long last = std::min(mlngPageIndex * cols, 7L);
    auto* detail = section(QStringLiteral("Detail"));
    // Decided while row 12 is being fetched, before the counters move on at the end of the method.
    // The last page gets no break, so no empty page follows it.
    detail->NewPage = mlngRowNo == 12 && mlngPageIndex < mlngPageCount ? report::Section::After
                                                                       : report::Section::None;
    // The body is queried afresh at the first row of each page, now for that page's items. A
    // failed or empty read ends the report.
    if (mlngRowNo == 1 && mfOpenBodyData(first, last) != 0) {
        if (m_bodyOpen)
            Mod_DBIO::gfCloseRecordset(mrsBody);
        m_bodyOpen = false;
        eof = true;
        return;
    }
    eof = false;
    auto& fields = Fields();
    // A page has twelve rows however few records there are: with five records, rows 6 to 12 print
    // empty. The fields are cleared explicitly, or they would repeat the last record.
    if (mrsBody->eof()) {
        fields[QStringLiteral("測定位置1")] = std::string();
        fields[QStringLiteral("測定位置2")] = std::string();
        for (long j = 1; j <= 6; ++j)
            for (const char* p : {"設計値", "実測値", "差"})
                fields[QString::fromUtf8(p) + n(j)] = std::string();
    } else {
        fields[QStringLiteral("測定位置1")] = Mod_ValCheck::gfNullToStr(mrsBody->value("測定位置1"));
        fields[QStringLiteral("測定位置2")] = Mod_ValCheck::gfNullToStr(mrsBody->value("測定位置2"));
        for (long j = 1; j <= 6; ++j) {
            // On page 2 column 1 becomes item 7, while column 2 becomes item 8, lies past the end
            // and stays empty. The range is tested before the recordset is read, because the query
            // was built for these items alone.
            const long i = first + j - 1;
            for (const char* p : {"設計値", "実測値", "差"})
                fields[QString::fromUtf8(p) + n(j)] =
                    i > last || j > cols ? vb::Variant(std::string())
                                         : value(mrsBody->value(p + std::to_string(i)));
        }
        mrsBody->MoveNext();
    }
    // After row 12 the next call starts at row 1 of the following page of items. Past the last
    // page the index exceeds mlngPageCount and that call ends the report. Records beyond the
    // twelfth are not printed.
    if (++mlngRowNo > 12) {
        Mod_DBIO::gfCloseRecordset(mrsBody);
        m_bodyOpen = false;
        mlngRowNo = 1;
        ++mlngPageIndex;
    }
}

void rptA390::PageHeader_Format()
{
    // The twelfth row of a page has moved the index on to the next page.
    const long pageIndex = std::min(mlngPageIndex, mlngPageCount);
    const long b = mblnFirstBranch ? 4 : 6, count = mblnFirstBranch ? 4 : 7;
    // The end counts column slots, not items: a first layer gives slots 1 to 6 with a count of 4,
    // page 2 of a later layer gives 7 to 12 with a count of 7.
    const long first = (pageIndex - 1) * b + 1, last = pageIndex * 6;
    for (long p = 1; p <= 6; ++p) {
        auto* h = control<report::Label>(QStringLiteral("lblKoHead") + n(p));
        auto* t = control<report::Label>(QStringLiteral("lblKoTani") + n(p));
        const long i = first + p - 1;
        const bool shown = i <= count;
        // The name is read only for a shown item, which keeps the index within the seven names; on
        // page 2 i runs up to 12.
        h->Caption = shown ? QString::fromStdString(mtypKijyunName[i - 1]) : QString();
        h->Visible = t->Visible = shown;
    }
    if (pageIndex <= mlngPageCount)
        msSetKijyunLabels(first, last, count);
    // The frame is held relative to the header section, so the margins are added to place it on
    // the canvas.
    drawSketch(m_image.translated(PageSettings.LeftMargin, PageSettings.TopMargin));
}

void rptA390::msSetKijyunLabels(long first, long last, long count)
{
    for (long i = first; i <= last; ++i) {
        const long p = i - first + 1;
        const QString upper = n(2 * p - 1), lower = n(2 * p);
        // Labels keep their text from one page to the next. Without this clearing, columns 2 to 6
        // of the second page would still show the limits of items 2 to 6 beside item 7. It also
        // keeps the index inside mtypKijyun.
        if (i > count) {
            for (const QString& name : {QStringLiteral("lblKijyun") + upper,
                                        QStringLiteral("lblTani") + upper,
                                        QStringLiteral("lblKijyun") + lower,
                                        QStringLiteral("lblTani") + lower})
                control<report::Label>(name)->Caption.clear();
            continue;
        }
        setLimit(QStringLiteral("lblKijyun") + upper, QStringLiteral("lblTani") + upper, i, true);
        setLimit(QStringLiteral("lblKijyun") + lower, QStringLiteral("lblTani") + lower, i, false);
    }
}

// ---- rptA390Child

namespace {
// The last column starts at 13238, ten twips left of its place in rptA390, so the two layouts keep
// tables of their own.
constexpr double ChildColumnStart[6] = {2608, 4734, 6860, 8996, 11112, 13238};
// Where each item column splits its upper and lower limit.
constexpr double ChildLimitSplit[6] = {3671, 5800, 7923, 10059, 12175, 14301};
// Each top lies 95 below the rule that opens its measuring row in RowRules: 945 + 95 = 1040 in the
// upper block, 4065 + 95 = 4160 in the lower. Moving a rule means moving the matching top.
constexpr double FieldTops[2][4] = {{1040, 1325, 1640, 1955}, {3215, 3530, 3845, 4160}};
// The rules between the seven rows of each block: the upper block's first
// measuring row is lower than the others, the lower block's rows are all
// 315 high.
constexpr double RowRules[2][8] = {{0, 315, 630, 945, 1230, 1545, 1860, 2175},
                                   {2175, 2490, 2805, 3120, 3435, 3750, 4065, 4380}};

QString itemName(const char* prefix, long item, long row)
{
    // For fields the second number is the measuring row; for lblKijyun and lblTani it is 1 for the
    // upper and 2 for the lower limit. Thus f設計値7_2 is item 7 in row 2, and lblKijyun7_2 its lower
    // limit.
    return QString::fromUtf8(prefix) + n(item) + QStringLiteral("_") + n(row);
}
} // namespace

rptA390Child::rptA390Child()
{
    documentName = QStringLiteral("出来形管理表");
    PrintWidth = 15500;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 5895);
    m_image = QRectF(6803, 1871, 6463, 3118);
    buildHead(head, 1956);

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 4485);
    // Block 0 holds slots 1 to 6 and block 1 slots 7 to 12. Item 7 is the last with data, but
    // slots 8 to 12 still get controls, so the loops that clear and fill up to 12 find one for
    // each name.
    for (int b = 0; b < 2; ++b) {
        const double* rule = RowRules[b];
        const double top = rule[0], bottom = rule[7];
        for (int k = 0; k < 8; ++k)
            hline(d, TableLeft, TableRight, rule[k]);
        for (double x : {TableLeft, TableRight})
            vline(d, x, top, bottom);
        // This rule begins at the measuring rows, because the three captions above them run across
        // the full width of the first column.
        vline(d, 1701, rule[3], bottom);
        const char* const captions[3] = {"項　　　目", "規　格　値", "測 定 位 置"};
        for (int c = 0; c < 3; ++c)
            label(d, QStringLiteral("Label%1").arg(124 + 3 * b + c), TableLeft, top + 40 + 315 * c,
                  1843, 227, QString::fromUtf8(captions[c]));
        for (int p = 1; p <= 6; ++p) {
            const long item = 6 * b + p;
            const double cs = ChildColumnStart[p - 1], split = ChildLimitSplit[p - 1];
            vline(d, cs, top, bottom);
            vline(d, split, rule[1], rule[2]);
            vline(d, cs + 709, rule[2], bottom);
            vline(d, cs + 1418, rule[2], bottom);
            label(d, QStringLiteral("lblKoHead") + n(item), cs + 100, top + 40, 1200, 227,
                  QString(), 9);
            label(d, QStringLiteral("lblKoTani") + n(item), cs + 1300, top + 40, 700, 227,
                  QString(), 9);
            for (int s = 1; s <= 2; ++s) {
                const double x = s == 1 ? cs : split;
                label(d, itemName("lblKijyun", item, s), x + 150, top + 355, 440, 200, QString(),
                      8, Align::Right);
                label(d, itemName("lblTani", item, s), x + 600, top + 355, 440, 200, QString(), 8,
                      Align::Left);
            }
            const char* subs[3] = {"設計値", "実測値", "±"};
            for (int s = 0; s < 3; ++s)
                label(d, QStringLiteral("lblSub%1_%2").arg(item).arg(s + 1), cs + 709 * s,
                      top + 670, 709, 227, QString::fromUtf8(subs[s]), 8);
            for (long r = 1; r <= 4; ++r) {
                const double y = FieldTops[b][r - 1];
                // Each value inside its sub-column, clear of the rules either side.
                field(d, itemName("f設計値", item, r), cs + 28, y, 680, 200, DesignFormat);
                field(d, itemName("f実測値", item, r), cs + 737, y, 680, 200, DesignFormat);
                field(d, itemName("f差", item, r), cs + 1446, y, 680, 200, DiffFormat);
            }
        }
        const char* side = b == 0 ? "上" : "下";
        // Both blocks show the same four measuring rows, so each carries its own copy of the
        // position columns, told apart by the prefix 上 or 下.
        for (long r = 1; r <= 4; ++r) {
            const double y = FieldTops[b][r - 1];
            field(d, QStringLiteral("f%1測定位置%2").arg(QString::fromUtf8(side)).arg(r), 794, y,
                  878, 200, {}, Align::Center);
            field(d, QStringLiteral("f%1プラス杭%2").arg(QString::fromUtf8(side)).arg(r), 1729, y,
                  879, 200, {}, Align::Center);
        }
    }

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 300);
    field(foot, QStringLiteral("FooterNm"), 8759, 30, 3600, 220, {}, Align::Left, 8);
    field(foot, QStringLiteral("FooterVer"), 12444, 30, 3000, 220, {}, Align::Left, 8);
}

long rptA390Child::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // Clearing must come before the head is loaded, as it also empties the three head fields that
    // mfOpenHeadData fills.
    msClearFields();
    if (const long status = mfOpenHeadData())
        return status;
    // Left open for ActiveReport_FetchData, which reads it and closes it at the end of the report.
    // An empty recordset is no failure here: the four rows then print blank.
    if (const long status = Mod_DBIO::gfOpenRecordset(
            mrsBody, modA390::gfGetSqlA390Body(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    return outputByMode(aenmRpt);
}

void rptA390Child::msClearFields()
{
    for (const char* f : {"f測定者", "f種別名称", "fFH"})
        control<report::Field>(QString::fromUtf8(f))->DataValue = std::string();
    control<report::Field>(QStringLiteral("fFH"))->OutputFormat = QStringLiteral("#0.00");
    for (long r = 1; r <= 4; ++r)
        for (const char* f : {"f上測定位置", "f下測定位置", "f上プラス杭", "f下プラス杭"})
            control<report::Field>(QString::fromUtf8(f) + n(r))->DataValue = std::string();
    for (long i = 1; i <= 12; ++i) {
        control<report::Label>(QStringLiteral("lblKoHead") + n(i))->Caption.clear();
        control<report::Label>(QStringLiteral("lblKoTani") + n(i))->Caption.clear();
        for (int s = 1; s <= 2; ++s) {
            control<report::Label>(itemName("lblKijyun", i, s))->Caption.clear();
            control<report::Label>(itemName("lblTani", i, s))->Caption.clear();
        }
        for (long r = 1; r <= 4; ++r)
            for (const char* f : {"f設計値", "f実測値", "f差"}) {
                auto* field = control<report::Field>(itemName(f, i, r));
                field->DataValue = std::string();
                // The comparison goes through std::string because f is a plain character pointer;
                // the text has to be compared, not the address.
                field->OutputFormat = f == std::string("f差") ? DiffFormat : DesignFormat;
            }
    }
}

void rptA390Child::ActiveReport_DataInitialize()
{
    setUpPage("rptA390Child");
    mlngRowNo = 0;
    loadItems();
    // Depends on mblnFirstBranch, which loadItems has just set. Slots beyond this count keep the
    // blanks from msClearFields.
    mlngItemCount = mblnFirstBranch ? 4 : 7;
    // Worked for k = 2: item 2 gives 2 + 6 - 4 = 4 and item 4 gives 6, so Ｈ4 to Ｈ6; item 5 gives 5
    // + 6 - 7 = 4 and item 7 gives 6, so Ｔ4 to Ｔ6. These are the numbers in mtypKijyunName, whose
    // full-width spelling serves the limit lookup.
    const long k = mlngBranchSeq;
    for (long i = 1; i <= mlngItemCount; ++i) {
        // Full-width letter, plain number: "Ｂ2", "Ｈ4", "Ｔ6".
        const QString heading = i == 1   ? QStringLiteral("Ｂ") + n(k)
                                : i <= 4 ? QStringLiteral("Ｈ") + n(i + 3 * k - 4)
                                         : QStringLiteral("Ｔ") + n(i + 3 * k - 7);
        control<report::Label>(QStringLiteral("lblKoHead") + n(i))->Caption = heading;
        control<report::Label>(QStringLiteral("lblKoTani") + n(i))->Caption = QStringLiteral("(ｍ)");
    }
    // If a lookup failed, the limit cells stay blank as msClearFields left them, and the sheet is
    // still printed.
    if (m_kijyunStatus == 0)
        msSetKijyunLabels();
}

void rptA390Child::msSetKijyunLabels()
{
    for (long i = 1; i <= 7; ++i) {
        setLimit(itemName("lblKijyun", i, 1), itemName("lblTani", i, 1), i, true);
        setLimit(itemName("lblKijyun", i, 2), itemName("lblTani", i, 2), i, false);
    }
}

void rptA390Child::ActiveReport_ReportStart()
{
    // The captions need only the key stored by gfReportOutput, so they do not depend on loadItems.
    setLayerCaptions();
}

void rptA390Child::ActiveReport_FetchData(bool& eof)
{
    // The first call raises the counter from 0 to 1 and the loop below carries it on to 5. The
    // second call makes it 6, which ends the report and closes the recordset, so the detail prints
    // once.
    if (++mlngRowNo > 4) {
        eof = true;
        Mod_DBIO::gfCloseRecordset(mrsBody);
        return;
    }
    eof = false;
    for (int rows = 0; rows < 4; ++rows, ++mlngRowNo) {
        const long r = mlngRowNo;
        const bool blank = mrsBody->eof();
        // Arguments are evaluated before this lambda runs, so its own test of blank cannot protect
        // a read. The callers therefore test blank themselves before they touch a recordset at its
        // end.
        auto set = [&](const QString& name, const vb::Variant& v) {
            control<report::Field>(QStringLiteral("f") + name)->DataValue =
                blank ? vb::Variant(std::string()) : v;
        };
        for (const char* side : {"上", "下"}) {
            set(QString::fromUtf8(side) + QStringLiteral("測定位置") + n(r),
                Mod_ValCheck::gfNullToStr(blank ? vb::Variant() : mrsBody->value("測定位置1")));
        }
        for (const char* side : {"上", "下"})
            set(QString::fromUtf8(side) + QStringLiteral("プラス杭") + n(r),
                Mod_ValCheck::gfNullToStr(blank ? vb::Variant() : mrsBody->value("測定位置2")));
        for (long i = 1; i <= 12; ++i)
            for (const char* f : {"設計値", "実測値", "差"}) {
                // Slots above the item count are emptied without reading the recordset, so columns
                // numbered 8 to 12 are not asked for.
                const bool used = !blank && i <= mlngItemCount;
                control<report::Field>(itemName((std::string("f") + f).c_str(), i, r))->DataValue =
                    used ? value(mrsBody->value(f + std::to_string(i))) : vb::Variant(std::string());
            }
        // The record moves on only after both blocks have taken their values from it, and not once
        // the end is reached, so fewer than four records leave the remaining rows blank.
        if (!blank)
            mrsBody->MoveNext();
    }
}

void rptA390Child::PageHeader_Format()
{
    // Item names and limits stand in the detail of this layout, which leaves the sketch as the one
    // thing to draw with the header.
    drawSketch(m_image.translated(PageSettings.LeftMargin, PageSettings.TopMargin));
}
