// The schedule form's data side: the month columns of the grids, the
// loading of the head, items and cells of the edition shown, the checks and
// colours of shares, bar dates and progress rates, and the monthly totals.

#include "documents/schedule_report/B090/ScheduleCells.h"
#include "input/TypedDate.h"
#include "documents/schedule_report/B090/frmB090.h"
#include "documents/schedule_report/B090/modB090.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/BusyPointer.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

using Mod_ValCheck::gfNullToStr;

namespace {

// Fills the form from the database in one chain: mfLoadData sets up the lists once, then runs
// mfLoadHead, mfLoadItems and mfLoadCells in that order, since the cells need the head's dates and
// the totals need the items' shares. The edition in mlngEdition decides which columns and rows are
// read. The grids themselves hold the working data: checks and totals read cell texts back, hold a
// share or rate over 100 to 100, and mark doubtful cells by colour, not by refusing them. Plan and
// actual of item k sit in rows 2k-1 and 2k of the bar and progress grids, and sums over these rows
// rely on that layout.
constexpr long kRed = 255, kBlack = 0;
// RGB(255, 128, 128) as a colour number.
constexpr long kLightRed = 255 + 128 * 256 + 128 * 65536;

QString fromStd(const std::string& s)
{
    return QString::fromStdString(s);
}

// A head date as the form shows it, in era form; "" when none.
QString eraField(const std::string& stored)
{
    const std::string t = vb::Trim(stored);
    if (t.empty())
        return {};
    return fromStd(Mod_ValCheck::gfCheckDate(t, true));
}

} // namespace

void frmB090::msSetFieldTags()
{
    // The start date's tag is kept in mStartTag; the columns themselves are
    // named where the head is written.
}

// The box may hold an era date, so its text goes through typedDay and monthOfDay and is written
// anew in the fixed form. mfLoadCells passes the result to msSetupMonthGrids, where "" leads to
// the narrow layout without a start.
std::string frmB090::startText() const
{
    const auto d = modB090::monthOfDay(input::typedDay(txtStart->text().trimmed().toStdString()));
    if (!d)
        return {};
    return vb::Format(vb::Variant(vb::DateSerial(d->year, d->month, d->day)), "yyyy/mm/dd");
}

// Strips grouping commas first, as "1,234.5" would otherwise fail to convert. A blank or
// unreadable cell gives nullopt, not 0, so callers can tell a missing rate from a rate of 0.
std::optional<double> frmB090::number(const grid::Spread& g, long col, long row)
{
    bool ok = false;
    const double v = g.cellText(col, row).trimmed().remove(QChar(',')).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Leaves the grid's Col and Row on this cell. Code that sets further cell properties afterwards
// must choose its own cell again.
void frmB090::setCellColour(grid::Spread& g, long col, long row, bool red)
{
    g.setCol(col);
    g.setRow(row);
    g.setForeColor(red ? kRed : kBlack);
}

void frmB090::msClearGrids()
{
    msClearGridTexts();
}

// Empties the bar, progress and totals grids but not the item grid. Row and column 0 are left
// alone, so the headings stay, and cells already blank are not written.
void frmB090::msClearGridTexts()
{
    for (int i = 1; i <= 3; ++i) {
        grid::Spread& g = *sprBody[i];
        for (long r = 1; r <= g.MaxRows(); ++r)
            for (long c = 1; c <= g.MaxCols(); ++c)
                if (!g.cellText(c, r).isEmpty())
                    g.SetText(c, r, QString());
    }
}

// Sizes the three month grids and writes their headings. An unreadable start falls back to today's
// month for the headings and to fewer columns. It must run before cells are filled, because
// mfLoadCells drops whatever lies beyond MaxCols.
void frmB090::msSetupMonthGrids(const std::string& start)
{
    auto d = modB090::monthOfDay(input::typedDay(start));
    const bool known = d.has_value();
    if (!known) {
        const vb::DateParts t = vb::dateParts(vb::Today());
        d = modB090::YearMonth{t.year, t.month, t.day};
    }
    // With a start date there are six start/end pairs and 48 months; without one, a single pair
    // and 9 months.
    const long barCols = known ? 12 : 2, monthCols = known ? 48 : 9;
    sprBody[1]->setMaxCols(barCols);
    sprBody[1]->setMaxRows(96);
    sprBody[2]->setMaxCols(monthCols);
    sprBody[2]->setMaxRows(96);
    sprBody[3]->setMaxCols(monthCols);
    sprBody[3]->setMaxRows(2);
    // The totals are the form's to write: the user types in the grids above.
    sprBody[3]->setCol(-1);
    // Col and Row of -1 address the whole grid, so the lock covers all its cells.
    sprBody[3]->setRow(-1);
    sprBody[3]->setLock(true);
    // A rate below 0 could not be kept: the report's rows store a rate of 0
    // or more only. The cells take no minus. A rate is a percentage of the
    // item done: one over 100 is refused, naming the range.
    sprBody[2]->setCol(-1);
    sprBody[2]->setRow(-1);
    sprBody[2]->setTypeFloatMin(0);
    sprBody[2]->setTypeFloatMax(100);
    for (int g : {1, 2, 3})
        sprBody[g]->setRowHeight(-1, twoRowPixels(*sprBody[g]) * 0.75);
    // Odd columns hold starts and even ones ends: c = 1 gives pair 1 in columns 1 and 2, c = 11
    // gives pair 6 in columns 11 and 12.
    for (long c = 1; c < barCols; c += 2) {
        const long n = (c + 1) / 2;
        sprBody[1]->SetText(c, 0, QStringLiteral("開始日%1").arg(n));
        sprBody[1]->SetText(c + 1, 0, QStringLiteral("終了日%1").arg(n));
        sprBody[1]->setColWidth(c, 10);
        sprBody[1]->setColWidth(c + 1, 10);
    }
    for (int g : {1, 2})
        for (long r = 1; r <= 96; ++r)
            sprBody[g]->SetText(0, r, r % 2 ? QStringLiteral("計画") : QStringLiteral("実施"));
    sprBody[3]->SetText(0, 1, QStringLiteral("計画"));
    sprBody[3]->SetText(0, 2, QStringLiteral("実施"));
    for (int g : {2, 3}) {
        for (long c = 1; c <= monthCols; ++c) {
            // Months are counted through as year * 12 + month - 1, so adding columns carries over
            // the year end. For a start in 2024/11 the index is 24298; column 3 gives 24300, which
            // splits into year 2025 and month 1, headed "25/01".
            const int idx = d->index() + int(c) - 1;
            sprBody[g]->SetText(c, 0,
                                fromStd(vb::Format(vb::Variant(vb::DateSerial(idx / 12, idx % 12 + 1, 1)),
                                                   "yy/mm")));
            sprBody[g]->setColWidth(c, 6);
        }
    }
    // Comes after the column widths are set, because the fit is measured from them.
    fitSidewaysBar(1);
    fitSidewaysBar(2);
}

// A bar or progress grid whose columns all fit shows no sideways bar, and
// its view then ends where the views beside it end, above their bars (as
// the item grid's does): a view taller by the bar would scroll one row less
// far, and at the end of the rows the items would stand off their rows.
void frmB090::fitSidewaysBar(int index)
{
    grid::Spread& g = *sprBody[index];
    QTableView& v = *g.view();
    int cols = 0;
    for (int c = 0; c < v.model()->columnCount(); ++c)
        if (!v.isColumnHidden(c))
            cols += v.columnWidth(c);
    // The width left for columns once the frame on both sides, the row headings and the upright
    // scroll bar are taken off.
    const int room = g.width() - 2 * v.frameWidth() - v.verticalHeader()->width() -
                     g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v.verticalScrollBar());
    const bool fits = cols <= room;
    v.setHorizontalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    const int bar =
        g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v.horizontalScrollBar());
    // Works from the stored full height, not the present one, so repeated calls do not shrink the
    // grid further.
    g.resize(g.width(), mGridHeight[index] - (fits ? bar : 0));
}

// Falls back to edition 0 when the query fails, no row exists, or the stored value is null or
// negative. The second option button stands for every edition other than 0.
void frmB090::msLoadEdition(long sysId)
{
    mlngEdition = 0;
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, "SELECT 変更区分 FROM TK工程報告書_HEAD WHERE 管理番号 = " +
                                          std::to_string(sysId),
                                  Mod_DBIO::gAdoCon) == 0 &&
        !rs->eof()) {
        const vb::Variant v = rs->value("変更区分");
        const long e = v.isNull() || v.isEmpty() ? 0 : vb::CLng(v);
        mlngEdition = e < 0 ? 0 : e;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    optInput[mlngEdition != 0 ? 1 : 0]->setChecked(true);
}

long frmB090::mfLoadData()
{
    // Keeps mblnFilling raised for the whole load and lowers it on every way out, the early error
    // returns included.
    struct Filling
    {
        bool& flag;
        explicit Filling(bool& f) : flag(f) { flag = true; }
        ~Filling() { flag = false; }
    } filling(mblnFilling);
    EventLock lock(*this);
    // An empty month box marks the first load. Later loads skip this block and so keep the
    // mlngEdition already set, without reading the stored one again.
    if (cboMM->count() == 0) {
        // Quantity 6.2 and share 3.1 digits; rates and totals 3.1.
        Mod_Spread::gsClearDigitSpecs();
        Mod_Spread::gfRegistColDigit(0, 3, 6, 2);
        Mod_Spread::gfRegistColDigit(0, 5, 3, 1);
        for (int g : {2, 3})
            for (long c = 1; c <= 48; ++c)
                Mod_Spread::gfRegistColDigit(g, c, 3, 1);
        for (int m = 1; m <= 12; ++m)
            cboMM->addItem(QString::number(m));
        // The first load also reads the stored edition.
        msLoadEdition(mtypSheetKey.管理番号);
        if (long s = mfInitLists(); s != 0)
            return s;
    }
    // The order matters: the head gives the start date for the month columns and the works period
    // for the bar check, and the items give the shares that mfLoadCells needs for the totals.
    if (mfLoadHead() != 0) {
        forms::MsgBox("HEADデータ取得に失敗しました\r\n処理を中止します", forms::vbExclamation, "DBエラー");
        return -1;
    }
    if (mfLoadItems() != 0) {
        forms::MsgBox("明細データ取得に失敗しました\r\n処理を中止します", forms::vbExclamation, "DBエラー");
        return -1;
    }
    if (mfLoadCells() != 0) {
        forms::MsgBox("HEADデータ取得に失敗しました\r\n処理を中止します", forms::vbExclamation, "DBエラー");
        return -1;
    }
    msShowEditionColors();
    return 0;
}

long frmB090::mfInitLists()
{
    grid::Spread& items = *sprBody[0];
    // Joins one column into a tab-separated list. An empty table gives an empty text, while
    // nullopt means the query failed and ends the setup with -1.
    auto list = [&](const std::string& sql, const char* column) -> std::optional<QString> {
        Mod_DBIO::AdoRecordset rs;
        if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0)
            return std::nullopt;
        QString text;
        for (; !rs->eof(); rs->MoveNext())
            text += fromStd(gfNullToStr(rs->value(column))) + QLatin1Char('\t');
        Mod_DBIO::gfCloseRecordset(rs);
        return text;
    };
    // Item and kind names come latest updated first and may also be typed freely, up to 30
    // characters. Units can only be picked from their list.
    const struct
    {
        long col;
        const char* sql;
        const char* column;
        bool editable;
    } lists[] = {
        {1, " SELECT 項目名 FROM MT工種 ORDER BY 更新日時 DESC", "項目名", true},
        {2, " SELECT 項目名 FROM MT種別 ORDER BY 更新日時 DESC", "項目名", true},
        {4, "SELECT 単位番号,単位名称 FROM MT単位 ORDER BY 単位番号", "単位名称", false},
    };
    for (const auto& l : lists) {
        const auto text = list(l.sql, l.column);
        if (!text)
            return -1;
        items.setCol(l.col);
        items.setRow(-1);
        items.setCellType(grid::CellTypeComboBox);
        items.setTypeComboBoxList(*text);
        items.setTypeComboBoxEditable(l.editable);
        if (l.editable)
            items.setTypeMaxEditLen(30);
    }
    // A share is a percentage of the whole works: its digits would take
    // 999.9, the form takes 0 to 100 and refuses more or a minus, naming the
    // range, as the progress rates do.
    items.setCol(5);
    items.setRow(-1);
    items.setTypeFloatMin(0);
    items.setTypeFloatMax(100);
    return 0;
}

// Only the end date, the contract amount and the outline lines have a column of their own for
// edition 1, reached through the prefix. The other fields, the start date among them, are shared
// by both editions. A missing head row counts as a failure.
long frmB090::mfLoadHead()
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, modB090::gfGetSqlHead(mtypSheetKey.管理番号),
                                  Mod_DBIO::gAdoCon) != 0 ||
        rs->eof()) {
        Mod_DBIO::gfCloseRecordset(rs);
        return -1;
    }
    auto text = [&](const char* column) { return fromStd(gfNullToStr(rs->value(column))); };
    const std::string prefix = mlngEdition == 1 ? "変更" : "";
    // A month stored as "05" or "5" selects the entry 5.
    const std::string month = modB090::monthText(gfNullToStr(rs->value("月")));
    // The list counts from 0, so month 5 is index 4; -1 leaves no month selected.
    cboMM->setCurrentIndex(month.empty() ? -1 : std::stoi(month) - 1);
    txtDaihyo->setText(text("代表名"));
    txtTeisyutu->setText(eraField(gfNullToStr(rs->value("提出日"))));
    for (int i = 0; i < 5; ++i)
        txtYakusyoku[i]->setText(text(("役職" + std::to_string(i + 1)).c_str()));
    for (int j = 0; j < 2; ++j) {
        txtKoujiMei[j]->setText(text(("工事名" + std::to_string(j + 1)).c_str()));
        txtKoujiKasyo[j]->setText(text(("工事箇所" + std::to_string(j + 1)).c_str()));
    }
    txtStart->setText(eraField(gfNullToStr(rs->value("工期開始日"))));
    // Taken from the box after the era formatting, so the tag holds the very text from which
    // mfLoadCells builds the columns.
    mStartTag = txtStart->text();
    txtEnd->setText(eraField(gfNullToStr(rs->value(prefix + "工期終了日"))));
    numKin->setValue(rs->value(prefix + "請負金額"));
    for (int i = 0; i < 4; ++i)
        txtGaiyo[i]->setText(text((prefix + "概要" + std::to_string(i + 1)).c_str()));
    const char* const ukeoi[3] = {"請負者商号", "請負者役職名", "請負者氏名"};
    for (int i = 0; i < 3; ++i)
        txtUkeoi[i]->setText(text(ukeoi[i]));
    txtGijyutsu[0]->setText(text("技術者種類"));
    txtGijyutsu[1]->setText(text("技術者名"));
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

// The stored item counter is the grid row. The rows are blanked first, since items without a
// record would otherwise keep the texts of the edition shown before.
long frmB090::mfLoadItems()
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, modB090::gfGetSqlItems(mtypSheetKey.管理番号),
                                  Mod_DBIO::gAdoCon) != 0)
        return -1;
    const std::string prefix = mlngEdition == 1 ? "変更" : "";
    grid::Spread& g = *sprBody[0];
    g.setLeftCol(1);
    g.setMaxRows(modB090::kItems);
    for (long r = 1; r <= g.MaxRows(); ++r)
        for (long c = 1; c <= 5; ++c)
            g.SetText(c, r, QString());
    for (; !rs->eof(); rs->MoveNext()) {
        const long k = vb::CLng(rs->value("項目カウンタ"));
        // A counter outside the grid is passed over and the rest of the load goes on.
        if (k < 1 || k > g.MaxRows())
            continue;
        g.SetText(1, k, fromStd(gfNullToStr(rs->value("工種"))));
        g.SetText(2, k, fromStd(gfNullToStr(rs->value("種別"))));
        g.SetText(3, k, fromStd(gfNullToStr(rs->value(prefix + "数量"))));
        g.SetText(4, k, fromStd(gfNullToStr(rs->value("単位"))));
        g.SetText(5, k, fromStd(gfNullToStr(rs->value(prefix + "構成比"))));
    }
    Mod_DBIO::gfCloseRecordset(rs);
    msCheckShare();
    return 0;
}

// Sets up the month columns, spreads the records over bars and progress, then checks both. One
// record can carry a bar's dates, a month's rate, or both.
long frmB090::mfLoadCells()
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, modB090::gfGetSqlBody(mtypSheetKey.管理番号, mlngEdition),
                                  Mod_DBIO::gAdoCon) != 0) {
        forms::MsgBox("データ取得に失敗しました\r\n処理を中止します", forms::vbCritical, "取得エラー");
        return -1;
    }
    msSetupMonthGrids(startText());
    // Per grid row, the next free start and end pair. Index 0 is unused, so that rows 1 to 96
    // index directly.
    std::vector<int> nextStart(97, 1), nextEnd(97, 1);
    grid::Spread& bars = *sprBody[1];
    grid::Spread& progress = *sprBody[2];
    for (; !rs->eof(); rs->MoveNext()) {
        const long item = vb::CLng(rs->value("項目カウンタ"));
        const long kind = vb::CLng(Mod_ValCheck::gfNz(rs->value("計画区分"), 0));
        // Kind 0 is the plan and 1 the actual: item 3 goes to row 5 or row 6.
        const long r = 2 * item + kind - 1;
        if (r < 1 || r > 96)
            continue;
        const QString start = fromStd(vb::Trim(gfNullToStr(rs->value("開始日"))));
        const QString end = fromStd(vb::Trim(gfNullToStr(rs->value("終了日"))));
        // Starts fill columns 1, 3, 5 and ends 2, 4, 6, each in record order with its own counter.
        // A blank date takes no column, and dates beyond the last column are not shown.
        if (!start.isEmpty() && 2 * nextStart[r] - 1 <= bars.MaxCols())
            bars.SetText(2 * nextStart[r]++ - 1, r, start);
        if (!end.isEmpty() && 2 * nextEnd[r] <= bars.MaxCols())
            bars.SetText(2 * nextEnd[r]++, r, end);
        const long m = vb::CLng(Mod_ValCheck::gfNz(rs->value("月カウンタ"), 0));
        const vb::Variant rate = rs->value("進捗率");
        // The month counter is the column itself, 1 being the start month. A null rate leaves the
        // cell blank, whereas a stored 0 shows as "0.0".
        if (m >= 1 && m <= progress.MaxCols() && !rate.isNull() && !rate.isEmpty())
            progress.SetText(m, r, fromStd(vb::Format(rate, "0.0")));
    }
    Mod_DBIO::gfCloseRecordset(rs);
    // Totals come last, because the progress check may first hold rates to 100.
    msCheckAllBars();
    msCheckAllProgress();
    msCalcTotals();
    return 0;
}

// Shares are checked before the totals are worked out, so that the totals use the values held to
// 100.
void frmB090::msRefreshShare()
{
    forms::BusyPointer busy;
    msCheckShare();
    msCalcTotals();
}

// Blank shares count as 0. The sum may pass 100 even though no single share can: 60 and 45 show
// "105.0", in light red instead of white.
void frmB090::msCheckShare()
{
    grid::Spread& g = *sprBody[0];
    double total = 0;
    for (long r = 1; r <= g.MaxRows(); ++r) {
        double v = number(g, 5, r).value_or(0);
        if (v > 100) {
            v = 100;
            g.SetText(5, r, QStringLiteral("100"));
        }
        total += v;
    }
    QPalette p = lblKouseiSum->palette();
    p.setColor(QPalette::Window, QColor(58, 110, 165));
    p.setColor(QPalette::WindowText, total > 100 ? QColor(255, 128, 128) : QColor(255, 255, 255));
    lblKouseiSum->setPalette(p);
    lblKouseiSum->setText(fromStd(vb::Format(vb::Variant(total), "##0.0")));
}

void frmB090::msCheckAllBars()
{
    forms::BusyPointer busy;
    grid::Spread& g = *sprBody[1];
    for (long r = 1; r <= g.MaxRows(); ++r)
        for (long c = 1; c <= g.MaxCols(); ++c)
            msCheckBarCell(c, r);
}

// Both cells are checked because each one's colour depends on the other: a change in column 3 also
// rechecks 4, and one in 4 rechecks 3.
void frmB090::msCheckBarPair(long col, long row)
{
    forms::BusyPointer busy;
    msCheckBarCell(col, row);
    msCheckBarCell(col % 2 ? col + 1 : col - 1, row);
}

// Puts the typed date into its checked form, then colours the cell: black when it lies within the
// works period and its pair is complete and in order, red otherwise. A start and end on the same
// day pass.
void frmB090::msCheckBarCell(long col, long row)
{
    grid::Spread& g = *sprBody[1];
    if (col < 1 || col > g.MaxCols())
        return;
    // A number for comparing dates only, not a count of days. As no day exceeds 31 the order holds
    // across months: 2024/05/31 gives 753083 and 2024/06/01 gives 753084. No date gives 0.
    auto day = [](const QString& t) -> long {
        const auto d = modB090::monthOfDay(input::typedDay(t.trimmed().toStdString()));
        return d ? d->index() * 31 + d->day : 0;
    };
    // An unreadable works end gives 0 and turns every bar date red, while an unreadable start only
    // takes away the lower limit.
    const long worksStart = day(txtStart->text()), worksEnd = day(txtEnd->text());
    const QString text = g.cellText(col, row).trimmed();
    if (!text.isEmpty()) {
        const QString checked = Mod_Spread::gfCheckedDateCell(g, col, row, text);
        if (checked != g.cellText(col, row)) {
            EventLock lock(*this);
            g.SetText(col, row, checked);
        }
    }
    // Read from the grid again, as the cell may just have been rewritten.
    const long d = day(g.cellText(col, row));
    const long startCol = col % 2 ? col : col - 1;
    const long s = day(g.cellText(startCol, row)), e = day(g.cellText(startCol + 1, row));
    const bool black = d >= worksStart && d <= worksEnd && e >= s && s != 0 && e != 0;
    setCellColour(g, col, row, !black);
}

void frmB090::msCheckAllProgress()
{
    forms::BusyPointer busy;
    for (long r = 1; r <= sprBody[2]->MaxRows(); ++r)
        msCheckProgressRow(r);
}

void frmB090::msCheckProgressRow(long row)
{
    forms::BusyPointer busy;
    for (long c = 1; c <= sprBody[2]->MaxCols(); ++c)
        msCheckProgressCell(c, row);
}

// Marks a rate that breaks the rise from month to month. A blank cell is left as it is, colour
// included, and equal rates pass.
void frmB090::msCheckProgressCell(long col, long row)
{
    grid::Spread& g = *sprBody[2];
    auto v = number(g, col, row);
    if (!v)
        return;
    if (*v > 100) {
        v = 100;
        EventLock lock(*this);
        g.SetText(col, row, QStringLiteral("100"));
    }
    bool marked = false;
    // Looks back over blank months to the nearest filled one: with 30, blank, 20 the 20 is marked.
    // Looking ahead takes in only the very next month, so the 30 is not.
    for (long c = col - 1; c >= 1; --c)
        if (const auto before = number(g, c, row)) {
            marked = *v < *before;
            break;
        }
    if (!marked && col < g.MaxCols())
        if (const auto next = number(g, col + 1, row))
            marked = *v > *next;
    setCellColour(g, col, row, marked);
}

void frmB090::msShowTotal(long month, long row, double value)
{
    grid::Spread& totals = *sprBody[3];
    // A total below 0 (only stored rows can give one) shows nothing; one over
    // 100 stands out in light red.
    totals.SetText(month, row, value >= 0 ? fromStd(vb::Format(vb::Variant(value), "##0.0") + "%") : QString());
    totals.setCol(month);
    totals.setRow(row);
    totals.setForeColor(value > 100 ? kLightRed : kBlack);
}

// Works out plan and actual totals separately, each from the shares in the item grid and its own
// rows of the progress grid. It reads cell texts, so shares and rates must have been checked
// before.
void frmB090::msCalcTotals()
{
    forms::BusyPointer busy;
    grid::Spread& progress = *sprBody[2];
    grid::Spread& totals = *sprBody[3];
    // Cleared first, since the sums may cover fewer months than the grid has columns.
    for (long r = 1; r <= 2; ++r)
        for (long c = 1; c <= totals.MaxCols(); ++c)
            totals.SetText(c, r, QString());
    // Blank shares and rates are handed on as nullopt, not as 0, leaving it to monthTotals how
    // they count.
    std::vector<std::optional<double>> shares;
    for (long k = 1; k <= modB090::kItems; ++k)
        shares.push_back(number(*sprBody[0], 5, k));
    for (int kind = 0; kind < 2; ++kind) {
        std::vector<std::vector<std::optional<double>>> rates(modB090::kItems);
        // Item 3 takes its rates from row 5 for the plan and from row 6 for the actual. The inner
        // lists start at 0, so month 1 is entry 0.
        for (long k = 1; k <= modB090::kItems; ++k)
            for (long m = 1; m <= progress.MaxCols(); ++m)
                rates[k - 1].push_back(number(progress, m, 2 * k - 1 + kind));
        const auto sums = modB090::monthTotals(shares, rates);
        for (std::size_t m = 0; m < sums.size() && long(m) < totals.MaxCols(); ++m)
            msShowTotal(long(m) + 1, kind + 1, sums[m]);
    }
}
