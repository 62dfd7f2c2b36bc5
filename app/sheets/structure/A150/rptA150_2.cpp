/*
 * Lays out a report page for twelve items and fills it one page per detail record. The constructor
 * builds header, detail and footer once, and each value field gets a name made of a stem, a slot
 * number and a row number. gfReportOutput stores the sheet key, opens the head data and hands over
 * to outputByMode. ActiveReport_FetchData then finds the fields by the same names and writes one
 * page of values into them. The counter m_page links the calls: it selects the range of items and
 * ends the data.
 */
#include "sheets/structure/A150/rptA150_2.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"
#include "sheets/structure/A150/modA150.h"

namespace {

using report::Align;

constexpr double Right = 15370;
constexpr double HeadHeight = 5895;
// The last rule inside a block lies at 1870 and rows are 340 high, so a block ends at 2210, where
// the next block or the closing rule begins.
constexpr double BlockHeight = 2210;
constexpr int Lines = 4;
// Seven edges bound six columns, because buildBlock reads ColumnX[c + 1] for the right side of the
// last one.
constexpr double ColumnX[] = {2608, 4735, 6862, 8989, 11116, 13243, 15370};
constexpr double NameLeft[] = {2636, 4762, 6888, 9014, 11140, 13294};
constexpr double UnitLeft[] = {4280, 6406, 8532, 10658, 12784, 14882};
constexpr double UpperLeft[] = {2806, 4932, 7030, 9184, 11310, 13436};
constexpr double LowerLeft[] = {3685, 5811, 7937, 10063, 12189, 14315};
constexpr double DesignLeft[] = {2610, 4737, 6864, 8991, 11118, 13245};
constexpr double LineTop[] = {975, 1305, 1650, 1980};
// These texts serve both as field name stems and as column name stems in the body recordset, so a
// change here must match both.
const char* const Stems[] = {"設計値", "実測値", "差"};

} // namespace

rptA150_2::rptA150_2()
{
    documentName = QStringLiteral("各種構造物　出来形管理表");
    buildLayout();
}

rptA150_2::~rptA150_2() = default;

void rptA150_2::buildLayout()
{
    PrintWidth = Right;
    m_sketchFrame = QRectF(5754, 1191, 6577, 4393);
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), HeadHeight);
    buildHead(head, 4195, 283, 9700, Right);
    for (double x : {765.0, 4735.0, Right})
        vline(head, x, 822, HeadHeight);

    // The closing rule lies at 2 * 2210 = 4420; the extra 65 keeps it inside the section.
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 2 * BlockHeight + 65);
    buildBlock(d, 0, 1, "上");
    buildBlock(d, BlockHeight, 7, "下");
    hline(d, 765, Right, 2 * BlockHeight);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 300);
    hline(foot, 765, Right, 0);
    field(foot, QStringLiteral("FooterNm"), 8759, 70, 3430, 255, {}, Align::Right, 10);
    field(foot, QStringLiteral("FooterVer"), 12444, 70, 2948, 255, {}, Align::Right, 9);
}

// Draws six item columns from `top` down. The slot numbers and the `positions` prefix keep the
// names of the two blocks apart, so that FetchData can address each field.
void rptA150_2::buildBlock(report::Section& d, double top, int firstSlot, const char* positions)
{
    const QString block = QString::number(firstSlot);
    for (double y : {0.0, 283.0, 566.0, 850.0, 1190.0, 1530.0, 1870.0})
        hline(d, 765, Right, top + y);
    vline(d, 765, top, top + BlockHeight);
    vline(d, 2608, top, top + BlockHeight);
    vline(d, 1686, top + 850, top + BlockHeight);
    label(d, QStringLiteral("lblKomoku") + block, 765, top + 40, 1843, 210,
          QStringLiteral("項　　　目"), 10);
    label(d, QStringLiteral("lblKikaku") + block, 765, top + 323, 1843, 210,
          QStringLiteral("規　格　値"), 10);
    label(d, QStringLiteral("lblIchi") + block, 765, top + 606, 1843, 210,
          QStringLiteral("測 定 位 置"), 10);
    for (int c = 0; c < 6; ++c) {
        const int slot = firstSlot + c;
        const QString n = QString::number(slot);
        // A column is 2127 wide, so each third is 709, the same step that places the value fields
        // below.
        const double l = ColumnX[c], w = (ColumnX[c + 1] - l) / 3;
        vline(d, ColumnX[c + 1], top, top + BlockHeight);
        vline(d, LowerLeft[c], top + 283, top + 566);
        vline(d, l + w, top + 566, top + BlockHeight);
        vline(d, l + 2 * w, top + 566, top + BlockHeight);
        const char* caps[] = {"設計値", "実測値", "±"};
        for (int k = 0; k < 3; ++k)
            label(d, QStringLiteral("lblCap%1_%2").arg(slot).arg(k + 1), l + k * w, top + 606, w,
                  210, QString::fromUtf8(caps[k]), 9);
        field(d, QStringLiteral("f項目") + n, NameLeft[c], top + 57, NameWidth, 198, {}, Align::Center, 10);
        field(d, QStringLiteral("f項目単位") + n, UnitLeft[c], top + 85, 440, 170, {}, Align::Right, 7);
        field(d, QStringLiteral("f規格値上限") + n, UpperLeft[c], top + 340, 766, 227, {},
              Align::Center, 10);
        field(d, QStringLiteral("f規格値下限") + n, LowerLeft[c], top + 340, LimitWidth, 227, {},
              Align::Center, 10);
        field(d, QStringLiteral("f規格値単位") + n, UnitLeft[c], top + 369, 440, 170, {},
              Align::Right, 7);
        // Slot 7, row 1 gives f設計値7_1, f実測値7_1 and f差7_1, side by side.
        for (int r = 0; r < Lines; ++r)
            for (int k = 0; k < 3; ++k)
                field(d,
                      QStringLiteral("f%1%2_%3").arg(QString::fromUtf8(Stems[k])).arg(slot).arg(r + 1),
                      DesignLeft[c] + k * 709, top + LineTop[r], 680, 150, {}, Align::Right, 8.5);
    }
    // Measuring positions belong to a row and not to an item, so each block has one pair per row,
    // such as f上測定位置1_1.
    for (int r = 0; r < Lines; ++r)
        for (int p = 1; p <= 2; ++p)
            field(d, QStringLiteral("f%1測定位置%2_%3").arg(QString::fromUtf8(positions)).arg(p).arg(r + 1),
                  p == 1 ? 795 : 1725, top + LineTop[r], 860, 150, {}, Align::Center, 8.5);
}

long rptA150_2::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    // openHead is given no key, so the key is stored before the call. A nonzero status is returned
    // without any output.
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = openHead(12))
        return status;
    return outputByMode(aenmRpt);
}

void rptA150_2::ActiveReport_DataInitialize()
{
    setUpPage("rptA150_2");
}

void rptA150_2::ActiveReport_ReportStart()
{
    // FetchData leaves m_page past the last page; without this reset a second run would end at
    // once.
    m_page = 1;
    fillHead();
}

void rptA150_2::ActiveReport_FetchData(bool& eof)
{
    section(report::SectionType::Detail)->NewPage = report::Section::After;
    // The second limit holds because there are just two item ranges; a third call would repeat
    // items 13 onwards.
    if (m_page > m_pages || m_page > 2) {
        eof = true;
        return;
    }
    const long first = m_page == 1 ? 1 : 13;
    const long last = m_page == 1 ? 12 : modA150::MaxItems;
    Mod_DBIO::AdoRecordset rs;
    // The body is not opened when the item heads fail. Either failure ends the data without
    // advancing m_page.
    if (readItemHeads(first, last) != 0 || openBody(rs, first, last) != 0) {
        Mod_DBIO::gfCloseRecordset(rs);
        eof = true;
        return;
    }
    eof = false;
    // Fields keep their contents between records, so all twelve slots are set again. With twenty
    // items the second page fills slots 1 to 8, and slots 9 to 12 must lose the first page's
    // texts.
    for (int slot = 1; slot <= 12; ++slot) {
        fillItemHead(slot, size_t(slot) <= m_items.size() ? &m_items[size_t(slot - 1)] : nullptr);
        const QString unit = size_t(slot) <= m_items.size() ? m_items[size_t(slot - 1)].unit : QString();
        for (int r = 1; r <= Lines; ++r)
            for (int k = 0; k < 3; ++k) {
                auto& field = f(QStringLiteral("f%1%2_%3").arg(QString::fromUtf8(Stems[k])).arg(slot).arg(r));
                field.OutputFormat = k == 2 ? diffFormat(unit) : valueFormat(unit);
                field.DataValue = std::string();
            }
    }
    for (int r = 1; r <= Lines; ++r) {
        // The end is tested once per sheet row, since both blocks print the same row and the
        // recordset moves on only after both are filled.
        const bool atEnd = rs->eof();
        for (const char* block : {"上", "下"})
            for (int p = 1; p <= 2; ++p)
                f(QStringLiteral("f%1測定位置%2_%3").arg(QString::fromUtf8(block)).arg(p).arg(r))
                    .DataValue = atEnd ? std::string()
                                       : Mod_ValCheck::gfNullToStr(
                                             rs->value("測定位置" + std::to_string(p)));
        // Going on instead of leaving the loop lets the remaining rows empty their position
        // fields; their values were blanked above.
        if (atEnd)
            continue;
        // Columns are numbered by item and fields by slot: on the second page item 15 goes from
        // 設計値15 to slot 3.
        for (long i = first; i <= last; ++i) {
            const long slot = i - first + 1;
            for (int k = 0; k < 3; ++k)
                f(QStringLiteral("f%1%2_%3").arg(QString::fromUtf8(Stems[k])).arg(slot).arg(r))
                    .DataValue = printed(rs->value(Stems[k] + std::to_string(i)));
        }
        rs->MoveNext();
    }
    Mod_DBIO::gfCloseRecordset(rs);
    ++m_page;
}
