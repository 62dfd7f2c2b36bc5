#include "sheets/paving/A170/frmA170.h"

#include "sheets/paving/A170/rptA170.h"
#include "sheets/family/PrintCuts.h"

#include "ado/Errors.h"
#include "core/KeptValues.h"
#include "core/MOD_ADO.h"
#include "core/Mod_Common.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "ctlSheetLink.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "jobs/modKojiMNT.h"
#include "sheets/paving/A170/modA170.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Strings.h"
#include "vb/Format.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace {

using family::newLabel;

constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;
constexpr int HeaderPixels = 22;
constexpr int RowPixels = 18;

// The characters a mixture name takes, and a maker's or a product's name
// (③ 製造会社名, ⑦ 品名, 製造会社, 納入会社; "ストレートアスファルト" is eleven).
constexpr int NameChars = 10;
constexpr int MakerChars = 12;

// A name at its length, in full-width characters.
QString longestName(int chars = NameChars)
{
    return QString(chars, QChar(0x6E2C));
}

// Sections whose rows show names (the mixture names beside ③, ⑤ and ⑥,
// the makers and products of ③ and ⑦): their rows hold two lines, so a
// name at its length wraps whole.
bool twoLineRows(int n)
{
    return n == 3 || n == 5 || n == 6 || n == 7;
}

int rowPixels(int n, const QWidget& grid)
{
    return twoLineRows(n) ? std::max(RowPixels, 2 * QFontMetrics(grid.font()).height() + 2) : RowPixels;
}

// The name columns of a section, typed up to `MakerChars`.
bool nameColumn(int n, long col)
{
    return (n == 3 && col == 14) || (n == 7 && (col == 4 || col == 6 || col == 7));
}
constexpr int ValuePixels = 100;
constexpr int CaptionPixels = 110;

// Section ①'s rows (the columns of BODY1) and its first shown row.
constexpr long Body1Rows = 14;
constexpr long Body1FirstRow = 6;
constexpr long RowMaterial = 6;
constexpr long RowYard = 7;

const QString Materials = QStringLiteral(
    "切砕 40～0\t切砕 30～0\t粒度調整\t再生 RC-30\t再生 RC-40\t山砕100～0\t");

// A section's grid: its frame on the form (twips), the first column shown,
// the headings of the shown columns from there on, the column the input
// method is on in (0: none; -1: every column but `imeOff`), and the names
// it is labelled with (0: none, 1 rows of ③, 2 columns of ④, 3 rows of ⑤,
// 4 rows of ⑥).
struct SectionSpec
{
    const char* title;
    QRect frame;
    long firstCol;
    long cols;
    long rows;
    QStringList heads;
    QStringList rowCaptions;
    long imeOn;
    long imeOff;
    int names;
};

const SectionSpec& spec(int n)
{
    static const SectionSpec specs[frmA170::Sections + 1] = {
        {},
        {"① 路 盤 材 料 試 験", QRect(300, 3045, 8160, 2415), 1, 4, Body1Rows, {}, {}, 0, 0, 0},
        {"② 合成骨材フルイ通過率（現場配合で補正した合成粒度）",
         QRect(300, 6225, 8160, 915), 5, 8, 2,
         {QString(), QString(), QString(), QStringLiteral("摘　　　要")},
         {QStringLiteral("2.36mm"), QStringLiteral("0.075mm")}, 8, 0, 0},
        {"③ 現場配合で決定したマーシャル試験値", QRect(300, 7725, 8310, 1965), 7, 14, 3,
         {QStringLiteral("実際"), QStringLiteral("理論"), QStringLiteral("ＡＳ量\n％"),
          QStringLiteral("空隙率\n％"), QStringLiteral("飽和度\n％"), QStringLiteral("安定度\n㎏"),
          QStringLiteral("ﾌﾛｰ値\n1/100㎝"), QStringLiteral("製造会社名")},
         {}, 14, 0, 1},
        {"④ 基準密度の測定", QRect(8850, 1400, 8220, 705), 3, 6, 1,
         {QString(), QString(), QString(), QStringLiteral("摘　　　要")},
         {QStringLiteral("基準密度")}, 6, 0, 2},
        {"⑤ コアーの厚さ及び密度試験", QRect(8850, 2640, 8160, 1965), 5, 11, 3,
         {QStringLiteral("設計(㎝)"), QStringLiteral("実施(個)"), QStringLiteral("結果(㎝)"),
          QStringLiteral("基　準"), QStringLiteral("実　施"), QStringLiteral("結　果"),
          QStringLiteral("摘　　　要")},
         {}, 11, 0, 3},
        {"⑥ コアー分析試験", QRect(8850, 5175, 8160, 1965), 5, 8, 3,
         {QStringLiteral("アスファルト量"), QStringLiteral("2.36mmフルイ"),
          QStringLiteral("0.075mmフルイ"), QStringLiteral("摘　　　要")},
         {}, 8, 0, 4},
        {"⑦ 瀝青材料試験", QRect(8850, 7725, 8160, 1965), 4, 8, 3,
         {QStringLiteral("品　　名"), QStringLiteral("針　入　度"), QStringLiteral("製 造 会 社"),
          QStringLiteral("納 入 会 社"), QStringLiteral("摘　　　要")},
         {}, -1, 5, 0},
    };
    return specs[n];
}

// The headings of two lines: a caption over a run of value columns.
std::vector<grid::HeaderBand> bandsOf(int n)
{
    switch (n) {
    case 3:
        return {{7, 8, 0, 0, QStringLiteral("密　　　度")}};
    case 5:
        return {{5, 7, 0, 0, QStringLiteral("厚　　　　　　さ")},
                {8, 10, 0, 0, QStringLiteral("密　　度　（㎏/ｍ³）")}};
    case 6:
        return {{6, 7, 0, 0, QStringLiteral("骨　材　通　過　率")}};
    default:
        return {};
    }
}

const QStringList Body1Captions = {
    QStringLiteral("管 理 項 目"),  QStringLiteral("土　場　名"),
    QStringLiteral("設 計 数 量 ｍ³"), QStringLiteral("塑 性 指 数"),
    QStringLiteral("最大乾燥密度 g/㎝³"), QStringLiteral("修正ＣＢＲ ％"),
    QStringLiteral("フルイ分試験 2.36mm ％"), QStringLiteral("フルイ分試験 0.075mm ％"),
    QStringLiteral("配 合 設 計")};

// The width of a section's row captions: ①'s name a test with its sieve
// and unit ("フルイ分試験 0.075mm ％") and take the room its frame leaves
// beside the four material columns; a caption is shown bold while its row
// is the active one.
int captionWidth(int n, grid::Spread& spr)
{
    if (n != 1)
        return CaptionPixels;
    const QHeaderView& head = *spr.view()->verticalHeader();
    QFont bold = head.font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int margin = head.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &head);
    int widest = CaptionPixels;
    for (const QString& c : Body1Captions)
        widest = std::max(widest, fm.horizontalAdvance(c) + 2 * margin + 1);
    return widest;
}

// The digits registered for the value columns (grid, column, integer
// digits, decimals); ①'s are rows.
struct Digits
{
    int grid;
    long col;
    long intDigits, decimals;
};
const Digits ColumnDigits[] = {
    {2, 5, 4, 1}, {2, 6, 4, 1}, {2, 7, 4, 1}, {3, 7, 3, 3},  {3, 8, 3, 3},  {3, 9, 3, 1},
    {3, 10, 3, 1}, {3, 11, 3, 1}, {3, 13, 4, 1}, {4, 3, 4, 3}, {4, 4, 4, 3}, {4, 5, 4, 3},
    {5, 5, 4, 1}, {5, 7, 4, 1}, {5, 8, 4, 3},  {5, 9, 4, 3},  {6, 5, 4, 2},  {6, 6, 4, 1},
    {6, 7, 4, 1}};

// A value the column shows at its usual size: two integer digits (test
// values stay below 100) and the registered decimals.
QString usualValue(int n, long col)
{
    for (const Digits& d : ColumnDigits)
        if (d.grid == n && d.col == col)
            return QStringLiteral("88") + (d.decimals > 0 ? QStringLiteral(".") + QString(int(d.decimals), QLatin1Char('8')) : QString());
    return QStringLiteral("8888");
}

// Sections ③, ⑤ and ⑦ hold more columns than fit at the common width:
// each column there is as wide as its heading and its values need, the
// last one (the maker's name or the remarks) takes the rest of the frame,
// and the row captions give up what the columns still lack, so that the
// section reads whole inside its frame, the verdict and remarks included.
void fitColumns(int n, grid::Spread& spr, int& captionWidth)
{
    const SectionSpec& s = spec(n);
    QTableView& v = *spr.view();
    const QFontMetrics hfm(v.horizontalHeader()->font());
    const int headMargins = 2 * grid::HeaderCellMargin + 6;
    std::vector<int> need;
    for (long c = s.firstCol; c <= s.cols; ++c) {
        int px = family::pixelsToShow(spr, {usualValue(n, c)});
        // A name wraps over two lines; a character more than half of it
        // leaves room for a line that may not begin with a small kana or
        // a long vowel mark ("ストレートアスファルト").
        if (nameColumn(n, c))
            px = std::max(px, family::pixelsToShow(spr, {longestName(MakerChars / 2 + 1)}));
        for (const QString& line : s.heads.value(int(c - s.firstCol)).split(QLatin1Char('\n')))
            px = std::max(px, hfm.horizontalAdvance(line) + headMargins);
        need.push_back(px);
    }
    // A band's caption spans its columns.
    for (const grid::HeaderBand& b : bandsOf(n)) {
        int span = 0;
        for (long c = b.col; c <= b.lastCol; ++c)
            span += need[size_t(c - s.firstCol)];
        const int lack = hfm.horizontalAdvance(b.text) + headMargins - span;
        for (long c = b.col; lack > 0 && c <= b.lastCol; ++c)
            need[size_t(c - s.firstCol)] += (lack + int(b.lastCol - b.col)) / int(b.lastCol - b.col + 1);
    }
    int total = 0;
    for (int px : need)
        total += px;
    const int frame = 2 * v.frameWidth();
    captionWidth = std::min(CaptionPixels, spr.width() - frame - total);
    v.verticalHeader()->setFixedWidth(captionWidth);
    need.back() += spr.width() - frame - captionWidth - total;
    for (long c = s.firstCol; c <= s.cols; ++c)
        v.setColumnWidth(int(c - 1), need[size_t(c - s.firstCol)]);
}

// ② and ④ head their three value columns with the mixture names: each
// column shows a name at its length, the row captions keep what their
// texts need, and the remarks take the rest.
void fitNamedColumns(int n, grid::Spread& spr)
{
    const SectionSpec& s = spec(n);
    QTableView& v = *spr.view();
    QHeaderView& heads = *v.verticalHeader();
    QFont bold = heads.font();
    bold.setBold(true);
    const QFontMetrics fm(bold), hfm(v.horizontalHeader()->font());
    const int margin = heads.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &heads);
    int captions = hfm.horizontalAdvance(grid::cornerText(spr)) + 2 * 3 + 2;
    for (const QString& c : s.rowCaptions)
        captions = std::max(captions, fm.horizontalAdvance(c) + 2 * margin + 2);
    captions = std::min(captions, CaptionPixels);
    heads.setFixedWidth(captions);
    const int name = std::max(ValuePixels, family::pixelsToShow(spr, {longestName()}));
    for (long c = s.firstCol; c < s.firstCol + 3; ++c)
        v.setColumnWidth(int(c - 1), name);
    v.setColumnWidth(int(s.firstCol + 2), spr.width() - 2 * v.frameWidth() - captions - 3 * name);
}

bool fitsItsFrame(int n)
{
    return n == 3 || n == 5 || n == 7;
}

QRect pixels(const QRect& twips)
{
    return QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
}

} // namespace

frmA170::frmA170(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA170"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA170 layout;
        // A mixture name prints in every section it labels.
        std::vector<family::PrintedBox> names;
        for (int i = 0; i < 3; ++i)
            for (int section = 2; section <= 6; ++section)
                names.push_back({txtFuruiName[i]->objectName(), QStringLiteral("f名称%1_%2").arg(section).arg(i + 1)});
        family::tellPrintCuts(*this, {&layout}, names);
        // The job's texts print on one line when short, else split over
        // lines of so many characters.
        auto at = [](const char* stem, int n, int chars) {
            return family::SplitPrintedBox::Piece{QString::fromUtf8(stem) + QString::number(n), chars};
        };
        family::tellSplitPrintCuts(
            *this, {&layout},
            {{QStringLiteral("txtKojimei"), at("f工事名", 3, 30), {at("f工事名", 1, 30), at("f工事名", 2, 30)}},
             {QStringLiteral("txtKojibasho"), at("f工事場所", 3, 30), {at("f工事場所", 1, 30), at("f工事場所", 2, 30)}},
             {QStringLiteral("txtUkeoi"), at("f請負人", 1, 8), {at("f請負人", 2, 8), at("f請負人", 3, 6)}},
             {QStringLiteral("txtKantoku"), at("f監督員", 1, 8), {at("f監督員", 2, 30)}}});
        // A cell prints in the field of its record's column and row: ①
        // shows its records as columns.
        for (int n = 1; n <= Sections; ++n)
            family::tellPrintCuts(*sprBody[n], {&layout}, [n](long c, long r) {
                return n == 1 ? rptA170::textField(n, modA170::gfBodyColumn(n, r), int(c))
                              : rptA170::textField(n, modA170::gfBodyColumn(n, c), int(r));
            });
    }
}

frmA170::~frmA170()
{
    deleteControlsBeforeData();
}

void frmA170::buildControls()
{
    const int width = 17200 / 15;
    lblTitle = newLabel(this, QStringLiteral("lblTitle"),
                        QStringLiteral("品　質　管　理　総　括　表"), QRect(0, 8, width - 560, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QStringLiteral("color: #000080"));
    buildPageAndMeasurer(width, lblPage, dbcSokutei);
    int top = 0;
    buildHead(top);
    for (int n = 1; n <= Sections; ++n)
        buildSection(n, pixels(spec(n).frame));
    // A section whose rows grew to two lines steps the sections under it
    // down, clear of its frame.
    for (int n = 2; n <= Sections; ++n) {
        auto* above = findChild<QFrame*>(QStringLiteral("fraSpread_%1").arg(n - 1));
        auto* frame = findChild<QFrame*>(QStringLiteral("fraSpread_%1").arg(n));
        if (above && frame && above->x() == frame->x() && frame->y() < above->geometry().bottom() + 4)
            frame->move(frame->x(), above->geometry().bottom() + 4);
    }
    buildFooter(10100 / 15, width, lblFoodNm, lblFoodVer);
    resize(width, 10100 / 15 + 30);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(sprBody[1]); });
}

void frmA170::buildHead(int& top)
{
    auto* fra = new QFrame(this);
    fra->setObjectName(QStringLiteral("fraHinsitu"));
    // The job's boxes end above section ①'s title.
    fra->setGeometry(20, 78, 540, 104);
    const struct
    {
        const char* caption;
        QRect rect;
    } captions[] = {{"工 事 名", {4, 2, 70, 22}},  {"工事場所", {4, 28, 70, 22}},
                    {"工　　期", {4, 54, 70, 22}}, {"自:", {80, 54, 24, 22}},
                    {"至:", {80, 80, 24, 22}},     {"請負人", {220, 54, 60, 22}},
                    {"監督員", {220, 80, 60, 22}}};
    for (const auto& c : captions)
        newLabel(fra, QString(), QString::fromUtf8(c.caption), c.rect);
    auto text = [&](const char* name, const QRect& r) {
        auto* box = new input::TextBox(fra);
        box->setObjectName(QString::fromUtf8(name));
        box->setGeometry(r);
        return box;
    };
    auto date = [&](const char* name, const QRect& r) {
        auto* box = new input::DateBox(fra);
        box->setObjectName(QString::fromUtf8(name));
        box->setGeometry(r);
        return box;
    };
    txtKojimei = text("txtKojimei", {80, 2, 450, 22});
    txtKojibasho = text("txtKojibasho", {80, 28, 450, 22});
    dateStart = date("dateStart", {106, 54, 100, 22});
    dateEnd = date("dateEnd", {106, 80, 100, 22});
    // The contractor's trade name and the supervisor's name each take a
    // line's rest, so a trade name reads whole.
    txtUkeoi = text("txtUkeoi", {280, 54, 250, 22});
    txtKantoku = text("txtKantoku", {280, 80, 250, 22});
    top = 200;

    // The job's row is written through its own data control as soon as a
    // box changes, so no edit of the job is dropped.
    for (input::TextBox* box : {txtKojimei, txtUkeoi, txtKantoku, txtKojibasho}) {
        connect(box, &input::EditBox::evChange, this, [this] {
            guard([&] {
                if (!mblnEventLock)
                    storeJobRow();
            });
        });
        connect(box, &input::EditBox::evGotFocus, this, [this, box] {
            guard([&] {
                long v = box == txtKojimei ? 2 : 0, h = 2;
                const QPoint p = box->mapTo(this, QPoint(0, 0));
                Mod_Scroll::gsScrollToControl(p.y() * 15, box->height() * 15, v, p.x() * 15,
                                              box->width() * 15, h);
            });
        });
    }
    // A date box takes the focus with its whole date selected, by the
    // keyboard or by a click, and brings the works period (both dates,
    // as their frame holds them) into view.
    for (input::DateBox* box : {dateStart, dateEnd}) {
        connect(box, &input::EditBox::evGotFocus, this, [this, box] {
            guard([&] {
                box->selectAll();
                const QRect period = dateStart->geometry().united(dateEnd->geometry());
                const QPoint p = box->parentWidget()->mapTo(this, period.topLeft());
                long v = 0, h = 2;
                Mod_Scroll::gsScrollToControl(p.y() * 15, period.height() * 15, v, p.x() * 15,
                                              period.width() * 15, h);
            });
        });
    }
    connect(dateStart, &input::EditBox::evLostFocus, this,
            [this] { guard([&] { storePeriod(*dateStart, "工期開始日"); }); });
    connect(dateEnd, &input::EditBox::evLostFocus, this,
            [this] { guard([&] { storePeriod(*dateEnd, "工期終了日"); }); });
}

void frmA170::buildSection(int n, const QRect& frame)
{
    const SectionSpec& s = spec(n);
    auto* fra = new QFrame(this);
    fra->setObjectName(QStringLiteral("fraSpread_%1").arg(n));
    fra->setGeometry(frame.x(), frame.y() - 20, frame.width(), frame.height() + 20);
    QLabel* title = newLabel(fra, QStringLiteral("lblSectionTitle_%1").arg(n),
                             QString::fromUtf8(s.title), QRect(0, 0, frame.width(), 20));
    int gridTop = 20;
    if (n == 2) {
        // The three mixture names head ②'s value columns, in the grid's
        // heading line (raised over it below).
        for (int i = 0; i < 3; ++i) {
            txtFuruiName[i] = new input::TextBox(fra);
            txtFuruiName[i]->setObjectName(QStringLiteral("txtFuruiName_%1").arg(i));
            txtFuruiName[i]->setGeometry(CaptionPixels + i * 100, 20, 100, HeaderPixels);
            connect(txtFuruiName[i], &input::EditBox::evGotFocus, this,
                    [this] { guard([&] { setIme(1); }); });
            // The sections are relabelled as the name is typed.
            // A changed name comes into view where it is typed.
            connect(txtFuruiName[i], &QLineEdit::textEdited, this, [this, i] {
                guard([&] {
                    showControl(*txtFuruiName[i], 0, 0);
                    relabelNames(i);
                });
            });
            connect(txtFuruiName[i], &input::EditBox::evChange, this, [this, i] {
                guard([&] {
                    if (mblnEventLock)
                        return;
                    MOD_ADO::gsUpdateAdodc(adoHead);
                    relabelNames(i);
                });
            });
            connect(txtFuruiName[i], &input::EditBox::evLostFocus, this, [this, i] {
                guard([&] {
                    MOD_ADO::gsUpdateAdodc(adoHead);
                    relabelNames(i);
                    // A name wider than its box shows its start, once the
                    // box has shown its stored value again.
                    txtFuruiName[i]->setCursorPosition(0);
                });
            });
        }
    }
    auto* spr = new grid::Spread(fra);
    spr->setObjectName(QStringLiteral("sprBody_%1").arg(n));
    // Sections wider than their frame keep room for the horizontal scroll bar.
    const int scrollBar = n == 1 || n == 2 || fitsItsFrame(n) ? 0 : 18;
    const std::vector<grid::HeaderBand> bands = bandsOf(n);
    const int headHeight = bands.empty() ? HeaderPixels : 2 * HeaderPixels + 1;
    const int rowPx = rowPixels(n, *spr);
    const int gridHeight = headHeight + int(n == 1 ? Body1Rows - Body1FirstRow + 1 : s.rows) *
                                            rowPx + 4 + scrollBar;
    spr->setGeometry(0, gridTop, frame.width(), gridHeight);
    fra->resize(frame.width(), gridTop + gridHeight + 2);
    spr->setMaxCols(s.cols);
    spr->setMaxRows(s.rows);
    spr->view()->horizontalHeader()->setFixedHeight(HeaderPixels);
    if (!bands.empty())
        grid::setHeaderBands(*spr, 2, bands, HeaderPixels);
    spr->view()->verticalHeader()->setFixedWidth(captionWidth(n, *spr));
    // The row captions' heading: the sieves of ②, the mixture names of ③
    // to ⑥ (④ names its value row).
    if (n >= 2 && n <= 6)
        grid::setCornerText(*spr, n == 2   ? QStringLiteral("フルイの種類")
                                  : n == 3 ? QStringLiteral("名　称")
                                           : QStringLiteral("名　　称"));
    spr->setRowHeight(-1, rowPx * 0.75);
    spr->view()->setWordWrap(twoLineRows(n));
    sprBody[n] = spr;
    // The section's title tells its 摘要 from the other sections': the
    // leaving question names a value by it.
    keptvalues::tieCaption(*title, *spr);
    if (n == 2)
        for (auto* box : txtFuruiName)
            box->raise();
    if (n == 1) {
        ctlSheetLink1 = family::newSheetLink(this, QStringLiteral("ctlSheetLink1_1"));
    }
    if (s.names) {
        // Labels over the grid's own captions, relabelled from the name boxes.
        for (int i = 0; i < 3; ++i) {
            QRect r = s.names == 2
                          ? QRect(CaptionPixels + i * 100, gridTop, 100, HeaderPixels)
                          : QRect(0, gridTop + headHeight + i * rowPx, CaptionPixels,
                                  rowPx);
            lblFuruiName[s.names - 1][i] = newLabel(
                fra, QStringLiteral("lblFuruiName%1_%2").arg(s.names).arg(i), QString(), r);
            lblFuruiName[s.names - 1][i]->setAlignment(Qt::AlignCenter);
            lblFuruiName[s.names - 1][i]->setAutoFillBackground(true);
            lblFuruiName[s.names - 1][i]->setWordWrap(twoLineRows(n));
        }
    }

    connect(spr, &grid::Spread::evChange, this,
            [this, n](long c, long r) { guard([&] { sprBody_Change(n, c, r); }); });
    connect(spr, &grid::Spread::evKeyDown, this,
            [this, n](int& k, int sh) { guard([&] { sprBody_KeyDown(n, k, sh); }); });
    connect(spr, &grid::Spread::evEditMode, this, [this, n](long c, long r, int m, bool) {
        guard([&] { Mod_Spread::gsSelectCellText(*sprBody[n], c, r, m); });
    });
    connect(spr, &grid::Spread::evGotFocus, this, [this, n] {
        guard([&] {
            msScrollToCell(n, false);
            msSetImeByCell(n);
        });
    });
    // The cell being entered sets the input method: the grid still names
    // the one being left as its active cell.
    connect(spr, &grid::Spread::evLeaveCell, this, [this, n](long, long, long nc, long nr, bool&) {
        guard([&] { msSetImeByCell(n, nc, nr); });
    });
    connect(spr, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
}

long frmA170::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    Mod_Spread::gsClearDigitSpecs();
    Mod_Spread::gfRegistRowDigit(1, 10, 4, 3);
    Mod_Spread::gfRegistRowDigit(1, 12, 3, 1);
    Mod_Spread::gfRegistRowDigit(1, 13, 3, 1);
    for (long c : {5L, 6L, 7L})
        Mod_Spread::gfRegistColDigit(2, c, 4, 1);
    Mod_Spread::gfRegistColDigit(3, 7, 3, 3);
    Mod_Spread::gfRegistColDigit(3, 8, 3, 3);
    for (long c : {9L, 10L, 11L})
        Mod_Spread::gfRegistColDigit(3, c, 3, 1);
    Mod_Spread::gfRegistColDigit(3, 13, 4, 1);
    for (long c : {3L, 4L, 5L})
        Mod_Spread::gfRegistColDigit(4, c, 4, 3);
    Mod_Spread::gfRegistColDigit(5, 5, 4, 1);
    Mod_Spread::gfRegistColDigit(5, 7, 4, 1);
    Mod_Spread::gfRegistColDigit(5, 8, 4, 3);
    Mod_Spread::gfRegistColDigit(5, 9, 4, 3);
    Mod_Spread::gfRegistColDigit(6, 5, 4, 2);
    Mod_Spread::gfRegistColDigit(6, 6, 4, 1);
    Mod_Spread::gfRegistColDigit(6, 7, 4, 1);

    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (mfInitForm())
        return 1;
    if (mfLoadData())
        return 1;
    // Grids 1 to 6 are the registry's grids 1 to 6.
    checkDigitsAndShow(std::span<grid::Spread* const>(sprBody + 1, Sections), 1);
    return 0;
}

long frmA170::mfInitForm()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    for (auto& group : lblFuruiName)
        for (QLabel* l : group)
            if (l)
                l->clear();
    dbcSokutei->setMaxTextLength(20);
    return 0;
}

long frmA170::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmA170::mfLoadHead()
{
    if (const long status = MOD_ADO::gfOpenAdodc(adoKojiHead, modKojiMNT::gfGetSqlKouji()))
        return status; // 1: the open job has no row
    const std::pair<input::TextBox*, const char*> jobBoxes[] = {{txtKojimei, "工事名称"},
                                                              {txtKojibasho, "工事箇所"},
                                                              {txtUkeoi, "請負者名"},
                                                              {txtKantoku, "監督員名"}};
    for (const auto& [box, field] : jobBoxes) {
        box->setDataSource(&adoKojiHead);
        box->setDataField(field);
    }
    showPeriod();
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA170::gfGetSqlHosouHead(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    for (int i = 0; i < 3; ++i) {
        txtFuruiName[i]->setDataSource(&adoHead);
        txtFuruiName[i]->setDataField("名称" + std::to_string(i + 1));
        // A name longer than its box shows its start.
        txtFuruiName[i]->setCursorPosition(0);
        relabelNames(i);
    }
    return 0;
}

void frmA170::showPeriod()
{
    // The job keeps its period as eight digits; the boxes show them as dates.
    const auto rs = adoKojiHead.Recordset();
    for (auto [box, field] : {std::pair{dateStart, "工期開始日"}, std::pair{dateEnd, "工期終了日"}}) {
        const std::string digits = vb::Trim(Mod_ValCheck::gfNullToStr(rs->value(field)));
        vb::Variant shown = vb::Variant::null();
        if (digits.size() == 8)
            shown = vb::Variant(digits.substr(0, 4) + "/" + digits.substr(4, 2) + "/" +
                                digits.substr(6, 2));
        box->setValue(shown);
    }
}

void frmA170::storePeriod(input::DateBox& box, const char* field)
{
    const vb::Variant v = box.Value();
    const std::string digits = v.isNull() ? std::string() : vb::Format(v, "yyyymmdd");
    const auto rs = adoKojiHead.Recordset();
    if (!rs || rs->eof() || Mod_ValCheck::gfNullToStr(rs->value(field)) == digits)
        return;
    rs->Fields(field).setValue(vb::Variant(digits));
    storeJobRow();
}

std::vector<keptvalues::Value> frmA170::unwrittenValues()
{
    std::vector<keptvalues::Value> out;
    const auto rs = adoKojiHead.Recordset();
    if (!rs || !rs->isOpen() || rs->EditMode() == ado::adEditNone)
        return out;
    for (auto [box, field] : {std::pair{dateStart, "工期開始日"}, std::pair{dateEnd, "工期終了日"}})
        try {
            const ado::Field& f = rs->Fields(field);
            if (!(f.Value() == f.OriginalValue()))
                out.push_back({QString::fromUtf8(field), box->text(), true});
        } catch (const std::exception&) {
        }
    return out;
}

void frmA170::writeUnwritten()
{
    if (!unwrittenValues().empty())
        MOD_ADO::gsUpdateAdodc(adoKojiHead);
}

void frmA170::storeJobRow()
{
    try {
        const auto rs = adoKojiHead.Recordset();
        if (rs && rs->isOpen() && !rs->eof())
            rs->Update();
    } catch (const vb::Error&) {
        // A value the disk refused for want of room stays pending, as every
        // bound box's does: written once there is room, or named before the
        // sheet is left without it. (The message takes the fault's note.)
        const bool keep = ado::isRoomFault(ado::notedStorageFault());
        forms::MsgBox("更新に失敗しました", forms::vbCritical);
        if (keep)
            return;
        try {
            adoKojiHead.Recordset()->CancelUpdate();
        } catch (const vb::Error&) {
        }
    }
}

void frmA170::placeNames()
{
    // The name boxes and labels stand over the columns and rows they name.
    auto columnLeft = [](grid::Spread& spr, long col) {
        return spr.x() + spr.view()->verticalHeader()->width() +
               spr.view()->columnViewportPosition(int(col - 1));
    };
    for (int i = 0; i < 3; ++i) {
        grid::Spread& two = *sprBody[2];
        txtFuruiName[i]->move(columnLeft(two, spec(2).firstCol + i), txtFuruiName[i]->y());
        txtFuruiName[i]->resize(two.view()->columnWidth(int(spec(2).firstCol + i - 1)), 22);
        grid::Spread& four = *sprBody[4];
        if (QLabel* l = lblFuruiName[1][i]) {
            // Inside the heading cell, its lines left to show where one
            // name ends and the next begins.
            l->move(columnLeft(four, spec(4).firstCol + i) + 1, four.y() + 1);
            l->resize(four.view()->columnWidth(int(spec(4).firstCol + i - 1)) - 2,
                      HeaderPixels - 2);
        }
        // The labels align the name by the room they now have.
        relabelNames(i);
    }
}

void frmA170::relabelNames(int i)
{
    const QString name = txtFuruiName[i]->text();
    for (auto& group : lblFuruiName)
        if (QLabel* l = group[i]) {
            // A name on one line longer than its cell ends in "…" there and
            // reads whole in its tip, rather than run into the next name.
            const QString shown = l->wordWrap() ? name
                                                : QFontMetrics(l->font()).elidedText(
                                                      name, Qt::ElideRight, l->width() - 4);
            l->setText(shown);
            l->setToolTip(shown != name ? name : QString());
            // A name longer than its label has room for shows its start.
            const QRect need = QFontMetrics(l->font()).boundingRect(
                QRect(0, 0, l->width(), 100000), l->wordWrap() ? Qt::TextWordWrap : 0, shown);
            l->setAlignment(need.width() <= l->width() && need.height() <= l->height()
                                ? Qt::AlignCenter
                                : Qt::AlignLeft | Qt::AlignTop);
        }
}

long frmA170::mfLoadBody()
{
    for (int n = 1; n <= Sections; ++n)
        if (!m_bodySource[n])
            m_bodySource[n] = std::make_unique<grid::AdodcSource>(adoBody[n]);
    // A section whose rows cannot be copied, or that has none, cannot be
    // edited: that is a failed load, not an open form with empty grids.
    if (const long status =
            Mod_Spread::gfLoadSpreadData(*m_bodySource[1], *ctlSheetLink1, *sprBody[1],
                                         modA170::gfGetSqlHosouBody1(mtypSheetKey), grid::横))
        return status;
    grid::Spread& first = *sprBody[1];
    for (long r = 1; r < Body1FirstRow; ++r) {
        first.setCol(-1);
        first.setRow(r);
        first.setRowHidden(true);
    }
    for (long r = Body1FirstRow; r <= Body1Rows; ++r)
        first.SetText(0, r, Body1Captions[int(r - Body1FirstRow)]);
    for (long c = 1; c <= 4; ++c)
        first.SetText(c, 0, QString::number(c));
    first.setCol(-1);
    first.setRow(RowMaterial);
    first.setCellType(grid::CellTypeComboBox);
    first.setTypeComboBoxList(Materials);
    // A picked material reads whole in its column.
    for (long c = 1; c <= 4; ++c)
        family::widenToShow(first, c, Materials.split(QLatin1Char('\t'), Qt::SkipEmptyParts));
    first.SetActiveCell(1, RowMaterial);
    first.setTopRow(RowMaterial);

    for (int n = 2; n <= Sections; ++n) {
        const SectionSpec& s = spec(n);
        const long status =
            MOD_ADO::gfOpenAdodc(adoBody[n], modA170::gfGetSqlHosouBody(n, mtypSheetKey));
        if (status)
            return status; // 1: the section has no rows
        grid::Spread& spr = *sprBody[n];
        spr.setDataSource(m_bodySource[n].get());
        for (long c = 1; c < s.firstCol; ++c) {
            spr.setCol(c);
            spr.setRow(-1);
            spr.setColHidden(true);
        }
        const double digit = spr.fontMetrics().horizontalAdvance(QLatin1Char('0'));
        for (long c = s.firstCol; c <= spr.MaxCols(); ++c) {
            spr.SetText(c, 0, s.heads.value(int(c - s.firstCol)));
            spr.setColWidth(c, (ValuePixels - 6) / digit);
            if (nameColumn(n, c)) {
                spr.setCol(c);
                spr.setRow(-1);
                spr.setTypeMaxEditLen(MakerChars);
            }
        }
        if (n == 2 || n == 4)
            fitNamedColumns(n, spr);
        if (fitsItsFrame(n)) {
            int captions = CaptionPixels;
            fitColumns(n, spr, captions);
            if (s.names)
                for (QLabel* l : lblFuruiName[s.names - 1])
                    l->resize(captions, l->height());
        }
        for (long r = 1; r <= spr.MaxRows(); ++r)
            spr.SetText(0, r, s.rowCaptions.value(int(r - 1)));
        spr.setRowHeight(-1, rowPixels(n, spr) * 0.75);
        if (n == 5) {
            spr.setCol(10);
            spr.setRow(-1);
            spr.setCellType(grid::CellTypeComboBox);
            spr.setTypeComboBoxList(QStringLiteral("OK\tNO\t"));
        }
        spr.SetActiveCell(s.firstCol, 1);
    }
    placeNames();
    return 0;
}

void frmA170::sprBody_Change(int n, long col, long row)
{
    if (mblnEventLock)
        return;
    if (n <= 6) {
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody[n], n);
    }
    if (n == 1)
        Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, col, row);
}

void frmA170::sprBody_KeyDown(int n, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[n];
    if (keyCode == KeyDelete && !spr.EditMode()) {
        long c1 = spr.ActiveCol(), r1 = spr.ActiveRow(), c2 = c1, r2 = r1;
        if (spr.IsBlockSelected()) {
            c1 = spr.SelBlockCol();
            r1 = spr.SelBlockRow();
            c2 = spr.SelBlockCol2();
            r2 = spr.SelBlockRow2();
        }
        Mod_Spread::gsClearSelCells(spr);
        if (n == 1)
            Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, c1, r1, c2, r2);
        else
            Mod_Spread::gsSaveBoundCells(spr, c1, r1, c2, r2);
        keyCode = 0;
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        msSetImeByCell(n);
        msScrollToCell(n, true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

void frmA170::msSetImeByCell(int n)
{
    msSetImeByCell(n, sprBody[n]->ActiveCol(), sprBody[n]->ActiveRow());
}

void frmA170::msSetImeByCell(int n, long col, long row)
{
    const SectionSpec& s = spec(n);
    bool on = false;
    if (n == 1)
        on = row == RowYard;
    else if (s.imeOn == -1)
        on = col != s.imeOff;
    else
        on = col == s.imeOn;
    setIme(on ? 1 : 3);
}

void frmA170::msScrollToCell(int n, bool focus)
{
    grid::Spread& spr = *sprBody[n];
    if (spr.EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&spr);
    const long col = spr.ActiveCol(), row = spr.ActiveRow();
    QRect cell; // twips on the form
    if (!locateCell(spr, col, row, cell))
        return;
    const QPoint frameAt = spr.parentWidget()->mapTo(this, QPoint(0, 0)) * 15;
    const QPoint gridAt = spr.mapTo(this, QPoint(0, 0)) * 15;
    long x = cell.left(), width = cell.width(), y = cell.top(), height = cell.height();
    long hMode = 0, vMode = 0;
    if (col <= spr.LeftCol()) {
        // At the first column shown the row captions come into view with it.
        hMode = n <= 3 ? 2 : 0;
        x = gridAt.x();
        width = cell.right() + 1 - x;
    } else if (n >= 4 && col >= spr.MaxCols()) {
        hMode = 1;
    }
    if (row <= spr.TopRow() && n != 1) {
        // At the first row the section's title and headings come with it.
        vMode = n == 4 ? 2 : 0;
        y = frameAt.y();
        height = cell.bottom() + 1 - y;
    } else if (row > spr.TopRow() && (n == 3 || n == 7) && row >= spr.MaxRows()) {
        vMode = 1;
    }
    Mod_Scroll::gsScrollToControl(y, height, vMode, x, width, hMode);
}

void frmA170::Form_Unload()
{
    MOD_ADO::gsUpdateAdodc(adoHead);
    Mod_Common::gsClearStatusBar();
}
