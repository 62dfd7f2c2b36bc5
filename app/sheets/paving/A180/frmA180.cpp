/*
 * Edits the asphalt paving quality sheet: a measurer, a name and 25 head boxes above six grids.
 * gfFormShow sets the sheet key, makes the row helpers and then loads, in that order, because
 * loading hands each row's カウンタ to the helpers. Edits are stored as they are made, head boxes into
 * the HEAD row and cells into their own row, while the daily grid writes through its data control.
 * Box and column numbers tie limits to grid columns, and a change on either side colours the cells
 * again. Refused values stay on screen, tracked by m_headWritten, until a later write takes them.
 */
#include "sheets/paving/A180/frmA180.h"

#include "sheets/paving/A180/rptA180.h"
#include "sheets/family/PrintCuts.h"

#include "sheets/family/ColumnFit.h"

#include "core/MOD_ADO.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "forms/TypingLimit.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/paving/A180/frmA180Soku.h"
#include "sheets/paving/A180/modA180.h"
#include "sheets/paving/A180/modA180Check.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

using family::newLabel;

constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;
// Colours have red in the low byte, so 255 is full red.
constexpr long Red = 255;
constexpr long Black = 0;
// Grid numbers are indices into the table in gridSpec. The other grids are addressed by bare
// number below: 2 is the right and 3 the left temperature grid, 4 the site tests and 5 the
// spreading thicknesses.
constexpr int GridPositions = 0;
constexpr int GridDaily = 1;
constexpr long ColDate = 8;

// Decides how a column is shown and stored. Key columns are hidden and left out of the UPDATE;
// Number and Date are written as NULL when the cell holds no valid value; the others are written
// as trimmed text. Station and Sign cells are prepared when editing starts, and a List column
// becomes a combo box.
enum Kind { Key, Text, Number, Date, Station, Sign, List };

struct Column
{
    // Counted from 1, as column 0 is the row header. The numbers must run without a gap, because
    // buildGrid takes the number of columns from the size of the list.
    long col;
    const char* caption;
    // Used both to read the value from the SELECT and to write it back in the UPDATE, so the query
    // has to return the column under its table name.
    const char* field;
    Kind kind;
    int ints = 0; // a number's integer digits; a text's characters stored
    int decs = 0;
};

struct GridSpec
{
    const char* table;
    const char* title;
    QRect title_;
    QRect frame; // twips
    std::vector<Column> columns;
    const char* list = nullptr; // items of the List column
};

// The order of the entries is fixed: limitBoxes, limitedColumn, the builders in mfLoadGrid and the
// digit registry all go by the same index. A column added in front of others also shifts the
// column numbers those functions test.
const GridSpec& gridSpec(int g)
{
    static const GridSpec specs[frmA180::Grids] = {
        {"Tアスファルト管理位置_BODY", "管理位置", {300, 2340, 1500, 300}, {225, 2655, 8535, 3075},
         {{1, "", "管理番号", Key}, {2, "", "ページ番号", Key}, {3, "", "カウンタ", Key},
          {4, "始測点No", "始測点No", Station}, {5, "プラス杭", "始点プラス杭", Sign},
          {6, "終測点No", "終測点No", Station}, {7, "プラス杭", "終点プラス杭", Sign},
          {8, "日付", "日付", Date}, {9, "気温１", "気温1", Number, 2, 1},
          {10, "気温２", "気温2", Number, 2, 1}, {11, "気温３", "気温3", Number, 2, 1},
          {12, "位置", "位置", List}},
         "右\t左\t"},
        {"Tアスファルト日常_BODY", "", {}, {9030, 2640, 3315, 3015},
         {{1, "", "管理番号", Key}, {2, "", "ページ番号", Key}, {3, "", "カウンタ", Key},
          {4, "2.36㎜", "日常1", Number, 3, 1}, {5, "0.075㎜", "日常2", Number, 3, 1},
          {6, "AS量", "日常3", Number, 3, 1}}},
        {"Tアスファルト温度右_BODY", "", {}, {6605, 7410, 6100, 3300},
         {{1, "右測点", "測点1", Station}, {2, "加熱温度", "温度R1", Number, 3, 1},
          {3, "混合温度", "温度R2", Number, 3, 1}, {4, "到着温度", "温度R3", Number, 3, 1},
          {5, "一次転圧", "温度R4", Number, 3, 1}, {6, "二次転圧", "温度R5", Number, 3, 1}}},
        {"Tアスファルト温度_BODY", "温度管理", {300, 6060, 1500, 300}, {240, 7410, 6300, 3300},
         {{1, "左測点", "測点1", Station}, {2, "加熱温度", "温度1", Number, 3, 1},
          {3, "混合温度", "温度2", Number, 3, 1}, {4, "到着温度", "温度3", Number, 3, 1},
          {5, "一次転圧", "温度4", Number, 3, 1}, {6, "二次転圧", "温度5", Number, 3, 1}}},
        {"Tアスファルト現場_BODY", "現場管理", {5940, 10785, 1500, 300}, {5880, 11925, 6720, 2895},
         {{1, "測点", "測点1", Station}, {2, "プラス杭", "測点2", Sign}, {3, "位置", "位置", List},
          {4, "厚さ", "厚さ", Number, 3, 1}, {5, "密度", "密度", Number, 3, 3},
          {6, "AS量", "AS量", Number, 3, 1}, {7, "粒度１", "粒度1", Number, 3, 1},
          {8, "粒度２", "粒度2", Number, 3, 1}},
         "右\t中\t左\t"},
        // The spreading thicknesses' frame is wider than the form's design
        // gave it, so that its six columns show without scrolling.
        {"Tアスファルト敷均_BODY", "敷き均し厚さ", {285, 10770, 1500, 300}, {225, 11070, 5500, 3135},
         // 測点2 is a text of its own here: only the plus stakes of the
         // positions and the site tests are held to ±20.
         {{1, "測点", "測点1", Station}, {2, "", "測点2", Text, 20},
          {3, "１", "敷均1", Number, 3, 1}, {4, "２", "敷均2", Number, 3, 1},
          {5, "１", "敷均3", Number, 3, 1}, {6, "２", "敷均4", Number, 3, 1}}},
    };
    return specs[g];
}

// Gives null for a column outside the list, such as the row header 0; the caller has to test for
// it.
const Column* columnOf(int g, long col)
{
    for (const Column& c : gridSpec(g).columns)
        if (c.col == col)
            return &c;
    return nullptr;
}

// The HEAD column of each head box, in box order.
const char* const HeadColumns[frmA180::HeadBoxes] = {
    "日常決定値2500", "日常決定値0074", "日常決定値AS量", "日常上限値2500", "日常上限値0074",
    "日常上限値AS量", "日常下限値2500", "日常下限値0074", "日常下限値AS量", "温度上限1",
    "温度下限1",      "温度上限2",      "温度下限2",      "温度上限3",      "温度下限3",
    "温度上限4",      "温度下限4",      "温度上限5",      "温度下限5",      "現場厚さ上限",
    "現場厚さ下限",   "現場密度基準",   "現場密度設計",   "現場厚さ設計",   "現場AS量設計"};

// The upper and lower limit boxes of a grid column; -1 when it has none.
std::pair<int, int> limitBoxes(int g, long col)
{
    // The daily block holds its upper limits in boxes 3 to 5 and its lower ones in 6 to 8, so
    // column 5 gives boxes 4 and 7.
    if (g == 1 && col >= 4 && col <= 6)
        return {int(col) - 1, int(col) + 2};
    // The temperature limits alternate upper, lower from box 9 on, so column 4 gives boxes 13 and
    // 14. Both temperature grids share these boxes.
    if ((g == 2 || g == 3) && col >= 2 && col <= 6)
        return {9 + 2 * int(col - 2), 10 + 2 * int(col - 2)};
    if (g == 4 && col == 4)
        return {19, 20};
    return {-1, -1};
}

// The grid and column a head box limits; grid -1 for none.
std::pair<int, long> limitedColumn(int box)
{
    // The inverse of limitBoxes and to be changed together with it. Box 7 gives column 4 + 4 % 3 =
    // 5 of the daily grid.
    if (box >= 3 && box <= 8)
        return {1, 4 + (box - 3) % 3};
    // Names the left temperature grid only; numHead_Change adds the right one. Box 12 gives column
    // 2 + 3 / 2 = 3.
    if (box >= 9 && box <= 18)
        return {3, 2 + (box - 9) / 2};
    if (box == 19 || box == 20)
        return {4, 4};
    return {-1, 0};
}

// Grids 2 and 3 fall through to the temperature unit. mfGetKijunti turns other grids without
// limits away before it asks.
const char* unitOf(int g)
{
    return g == 1 ? "％" : (g == 4 ? "㎝" : "℃");
}

// At 96 dots per inch one pixel is 15 twips. The division drops the remainder: the frame {225,
// 2655, 8535, 3075} becomes {15, 177, 569, 205}.
QRect pixels(const QRect& twips)
{
    return QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
}

std::string num(long v)
{
    return std::to_string(v);
}

// A blank text is no date here. Callers treat it apart, since a blank cell is allowed and is
// stored as NULL.
bool isDateText(const QString& text)
{
    return !text.trimmed().isEmpty() && vb::IsDate(vb::Variant(text.toStdString()));
}

} // namespace

frmA180::frmA180(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA180"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA180 layout;
        family::tellPrintCuts(*this, {&layout},
                              {{QStringLiteral("txtHead"), QStringLiteral("f名称")}});
    }
}

frmA180::~frmA180()
{
    // Member objects are destroyed before the base class removes the child widgets. The controls
    // are bound to data members such as m_bodySource, so they are deleted here while those still
    // exist.
    deleteControlsBeforeData();
}

void frmA180::buildControls()
{
    const int width = 12800 / 15;
    lblTitle = newLabel(this, QStringLiteral("lblTitle"),
                        QStringLiteral("アスファルト舗装工事品質管理表"), QRect(3120 / 15, 20, 7200 / 15 - 3120 / 15, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(13);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblEda = newLabel(this, QStringLiteral("lblEda"), QStringLiteral("（Ｘ Ｘ）"),
                      QRect(7200 / 15, 20, 110, 30));
    lblEda->setFont(tf);

    auto* fraSokutei = new QFrame(this);
    fraSokutei->setObjectName(QStringLiteral("fraSokutei"));
    fraSokutei->setGeometry(100 / 15, 2, 190, 28);
    newLabel(fraSokutei, QStringLiteral("lblSokutei"), QStringLiteral("測定者"), QRect(2, 4, 50, 20));
    dbcSokutei = new input::DataCombo(fraSokutei);
    dbcSokutei->setObjectName(QStringLiteral("dbcSokutei"));
    dbcSokutei->setGeometry(54, 2, 130, 24);

    newLabel(this, QStringLiteral("lblName"), QStringLiteral("名　称"), QRect(8940 / 15, 345 / 15, 50, 20));
    txtHead = new input::TextBox(this);
    txtHead->setObjectName(QStringLiteral("txtHead"));
    txtHead->setGeometry(9675 / 15, 300 / 15, 2865 / 15, 24);
    // The form writes the box itself: it takes what its field 名称 holds.
    forms::limitTyping(*txtHead, 100);

    newLabel(this, QStringLiteral("lblSokuSet"), QStringLiteral("測点設定"), QRect(180 / 15, 1020 / 15, 80, 20));
    cmdSokuChange = new QPushButton(QStringLiteral("測点変更"), this);
    cmdSokuChange->setObjectName(QStringLiteral("cmdSokuChange"));
    cmdSokuChange->setGeometry(240 / 15, 1320 / 15, 90, 26);
    connect(cmdSokuChange, &QPushButton::clicked, this, [this] { guard([&] { cmdSokuChange_Click(); }); });
    newLabel(this, QStringLiteral("lblNitijo"), QStringLiteral("日常管理"), QRect(9090 / 15, 1020 / 15, 80, 20));

    // Head boxes: the daily block (3 × 3), the temperature block (5 × 2) and
    // the site boxes with their own captions.
    const QRect frames[5] = {{}, {9030, 1320, 3315, 1250}, {}, {240, 6360, 6000, 960}, {5880, 11085, 6720, 800}};
    // The index of a frame is the number of the grid its boxes belong to, with frame 3 serving
    // both temperature grids. The entries for 0 and 2 are empty and get no frame.
    for (int f : {1, 3, 4}) {
        fraHead[f] = new QFrame(this);
        fraHead[f]->setObjectName(QStringLiteral("fraHead_%1").arg(f));
        fraHead[f]->setGeometry(pixels(frames[f]));
    }
    const char* dailyCols[3] = {"2.36㎜", "0.075㎜", "AS量"};
    const char* dailyRows[3] = {"決定値", "上限", "下限"};
    const char* tempCols[5] = {"加熱温度", "混合温度", "到着温度", "一次転圧", "二次転圧"};
    const char* siteCaptions[6] = {"厚さ上限", "厚さ下限", "基準密度", "設計密度", "設計厚", "AS量設計値"};
    // The daily block fits its frame: a caption column and three boxes.
    constexpr int DailyCaption = 44, DailyCol = 58;
    // One loop can write both the column heads and the row captions because the block has three of
    // each.
    for (int k = 0; k < 3; ++k) {
        newLabel(fraHead[1], QString(), QString::fromUtf8(dailyCols[k]),
                 QRect(DailyCaption + k * DailyCol, 0, DailyCol - 2, 18));
        newLabel(fraHead[1], QString(), QString::fromUtf8(dailyRows[k]),
                 QRect(0, 18 + k * 22, DailyCaption - 2, 21));
    }
    // The temperature block fits its frame: captions, the upper and the
    // lower row.
    constexpr int TempCaption = 40, TempCol = 71, TempRow = 22;
    for (int k = 0; k < 5; ++k)
        newLabel(fraHead[3], QString(), QString::fromUtf8(tempCols[k]),
                 QRect(TempCaption + k * TempCol, 0, TempCol - 2, 18));
    newLabel(fraHead[3], QString(), QStringLiteral("上限"), QRect(0, 19, TempCaption - 2, TempRow));
    newLabel(fraHead[3], QString(), QStringLiteral("下限"),
             QRect(0, 19 + TempRow + 1, TempCaption - 2, TempRow));
    for (int i = 0; i < HeadBoxes; ++i) {
        // Boxes 0 to 8 are the daily block, 9 to 18 the temperatures and 19 to 24 the site values.
        // HeadColumns and the limit functions rely on the same numbering.
        QFrame* parent = i < 9 ? fraHead[1] : (i < 19 ? fraHead[3] : fraHead[4]);
        QRect r;
        // Daily boxes run row by row, so box 5 stands in column 2 of row 1, counted from 0.
        // Temperature boxes run column by column: box 12 stands in column 1 on the lower row.
        if (i < 9)
            r = QRect(DailyCaption + (i % 3) * DailyCol, 18 + (i / 3) * 22, DailyCol - 2, 21);
        else if (i < 19)
            r = QRect(TempCaption + ((i - 9) / 2) * TempCol, 19 + ((i - 9) % 2) * (TempRow + 1),
                      TempCol - 2, TempRow);
        else {
            // Three boxes to a row, each behind its caption: box 23 has k = 4 and stands in the
            // middle of the second row. The captions follow the order of HeadColumns from index 19
            // on.
            const int k = i - 19;
            newLabel(parent, QString(), QString::fromUtf8(siteCaptions[k]),
                     QRect((k % 3) * 148, (k / 3) * 26 + 2, 70, 22));
            r = QRect((k % 3) * 148 + 72, (k / 3) * 26, 72, 24);
        }
        auto* box = new input::NumberBox(parent);
        box->setObjectName(QStringLiteral("numHead_%1").arg(i));
        box->setGeometry(r);
        // Boxes 21 and 22 are the reference and design density and take three decimals; the others
        // take one.
        const bool density = i == 21 || i == 22;
        box->setRange(density ? -999.999 : -999.9, density ? 999.999 : 999.9);
        box->setInputFormat(density ? "###.###" : "###.#");
        box->setDisplayFormat(density ? "+##0.000;-##0.000;;0" : "+##0.0;-##0.0;;0");
        numHead[i] = box;
        connect(box, &input::EditBox::evChange, this, [this, i] { guard([&] { numHead_Change(i); }); });
        connect(box, &input::EditBox::evGotFocus, this, [this, box, i] {
            guard([&] {
                Mod_Common::gsClearStatusBar();
                // The leftmost boxes of the daily and temperature blocks ask for another
                // horizontal mode than the rest. The scroll helper works in twips, so the pixel
                // values are multiplied by 15, and the box's place is first mapped from its frame
                // to the form.
                long v = 0, h = (i == 0 || i == 3 || i == 6 || i == 9 || i == 10) ? 2 : 0;
                const QPoint p = box->mapTo(this, QPoint(0, 0));
                Mod_Scroll::gsScrollToControl(p.y() * 15, box->height() * 15, v, p.x() * 15,
                                              box->width() * 15, h);
            });
        });
    }
    for (int g = 0; g < Grids; ++g)
        buildGrid(g, pixels(gridSpec(g).frame));
    buildFooter(15075 / 15, width, lblFoodNm, lblFoodVer);
    resize(width, 15075 / 15 + 30);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei, [this] { return static_cast<QWidget*>(txtHead); });
    // Boxes are registered under their database column, which is the name a value that could not
    // be written is reported with.
    m_headWritten.add(*txtHead, QStringLiteral("名称"));
    for (int i = 0; i < HeadBoxes; ++i)
        m_headWritten.add(*numHead[i], QString::fromUtf8(HeadColumns[i]));
    // The measurer's focus clears the limits a grid left in the status bar.
    connect(dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    connect(txtHead, &input::EditBox::evChange, this, [this] {
        guard([&] {
            // Under the event lock the text is being set by the form itself and must not be
            // written back.
            if (!mblnEventLock)
                storeHead();
        });
    });
    connect(txtHead, &input::EditBox::evGotFocus, this, [this] {
        guard([&] {
            Mod_Common::gsClearStatusBar();
            long v = 0, h = 2;
            Mod_Scroll::gsScrollToControl(txtHead->y() * 15, txtHead->height() * 15, v,
                                          txtHead->x() * 15, txtHead->width() * 15, h);
            setIme(1);
        });
    });
    connect(txtHead, &input::EditBox::evKeyDown, this, [this](int& k, int) {
        guard([&] {
            if (k == KeyReturn)
                Mod_Spread::gsSetFocusIfAble(cmdSokuChange);
        });
    });
}

void frmA180::buildGrid(int g, const QRect& frame)
{
    const GridSpec& s = gridSpec(g);
    if (s.title[0])
        newLabel(this, QString(), QString::fromUtf8(s.title), pixels(s.title_));
    fraSpread[g] = new QFrame(this);
    fraSpread[g]->setObjectName(QStringLiteral("fraSpread_%1").arg(g));
    fraSpread[g]->setGeometry(frame);
    auto* spr = new grid::Spread(fraSpread[g]);
    spr->setObjectName(QStringLiteral("sprBody_%1").arg(g));
    spr->setGeometry(0, 0, frame.width(), frame.height());
    spr->setMaxCols(long(s.columns.size()));
    // Rows come only from loading or from the growing-row helper, so the grid starts empty.
    spr->setMaxRows(0);
    spr->view()->verticalHeader()->setFixedWidth(24);
    sprBody[g] = spr;
    // The spreading thicknesses are headed in two lines: 測点 over both
    // station columns, 敷均左 and 敷均右 over their two readings.
    if (g == 5)
        grid::setHeaderBands(*spr, 2,
                             {{1, 2, 0, 1, QStringLiteral("測点")},
                              {3, 4, 0, 0, QStringLiteral("敷均左")},
                              {5, 6, 0, 0, QStringLiteral("敷均右")}});

    if (g == GridPositions)
        Mod_Spread::gsSetDateCells(*spr, [](long c, long) { return c == ColDate; });
    connect(spr, &grid::Spread::evChange, this,
            [this, g](long c, long r) { guard([&] { sprBody_Change(g, c, r); }); });
    connect(spr, &grid::Spread::evEditMode, this, [this, g](long c, long r, int m, bool) {
        guard([&] { sprBody_EditMode(g, c, r, m); });
    });
    connect(spr, &grid::Spread::evKeyDown, this,
            [this, g](int& k, int sh) { guard([&] { sprBody_KeyDown(g, k, sh); }); });
    connect(spr, &grid::Spread::evClick, this,
            [this, g](long, long) { guard([&] { msShowColKijunti(g, sprBody[g]->ActiveCol()); }); });
    connect(spr, &grid::Spread::evGotFocus, this, [this, g] {
        guard([&] {
            msScrollToCell(g, false);
            msShowColKijunti(g, sprBody[g]->ActiveCol());
            setIme(3);
        });
    });
    connect(spr, &grid::Spread::evLeaveCell, this,
            [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
    connect(spr, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });

}

void frmA180::makeRows()
{
    // Rows are stored as they are appended (grids 0 and 1) and deleted by
    // their own カウンタ (every grid).
    for (int g = 0; g < Grids; ++g) {
        grid::Spread* spr = sprBody[g];
        family::GrowingRows::StoreRow store;
        if (g == GridDaily)
            store = family::GrowingRows::boundStore(*spr, mtypSheetKey);
        else
            store = [this, spr](long row, long counter) {
                // The keys are shown in the new row, as a loaded row shows them.
                spr->SetText(1, row, QString::number(mtypSheetKey.管理番号));
                spr->SetText(2, row, QString::number(mtypSheetKey.ページ番号));
                spr->SetText(3, row, QString::number(counter));
                // The new row is inserted in a transaction of its own, and its status is handed
                // back so that the row helper learns of a failure.
                const long status = family::runInTransaction({[&] {
                    return mfInsertData(mtypSheetKey.管理番号, mtypSheetKey.ページ番号, counter);
                }});
                // The new row holds nothing yet: what was typed into it is
                // written by the row's own store, or named if refused.
                if (status == 0)
                    watchRow(GridPositions, row, QString());
                return status;
            };
        m_rows[g] = std::make_unique<family::GrowingRows>(*spr, gridSpec(g).table, std::move(store));
        m_rows[g]->setAppendFailureTitle("新規レコード追加エラー");
    }
}

long frmA180::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit limits are kept outside this form under a bare grid number and column, so earlier
    // entries are cleared before these are registered.
    Mod_Spread::gsClearDigitSpecs();
    for (int g = 0; g < Grids; ++g)
        for (const Column& c : gridSpec(g).columns)
            if (c.kind == Number)
                Mod_Spread::gfRegistColDigit(g, c.col, c.ints, c.decs);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    makeRows();
    mfSetCaptions();
    // A failed load returns 1 and the form is not shown. The digit check comes after loading
    // because it works on the loaded cells.
    if (mfLoadData())
        return 1;
    checkDigitsAndShow(sprBody);
    return 0;
}

void frmA180::mfSetCaptions()
{
    // The helper wants a label for the page number and this form has none, so it gets a temporary
    // one.
    QLabel page;
    showPageAndFooter(page, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    const char* layers[4] = {nullptr, "上　層", "基　層", "表　層"};
    if (mtypSheetKey.様式枝番号 >= 1 && mtypSheetKey.様式枝番号 <= 3)
        lblEda->setText(QStringLiteral("（%1）").arg(QString::fromUtf8(layers[mtypSheetKey.様式枝番号])));
}

long frmA180::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmA180::mfLoadHead()
{
    const std::string sql = modA180::gfGetSqlAsufarutoHead(mtypSheetKey);
    // The same query is opened twice: adoHead stays open and carries the binding of the measurer
    // combo, while the recordset below is read once to fill the boxes and then closed.
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, sql))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    Mod_DBIO::AdoRecordset rs;
    // A sheet without a HEAD row cannot be edited, so an empty result counts as a failure just
    // like a failed open.
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) || rs->eof())
        return -1;
    txtHead->setValue(vb::Variant(Mod_ValCheck::gfNullToStr(rs->value("名称"))));
    for (int i = 0; i < HeadBoxes; ++i)
        numHead[i]->setValue(rs->value(HeadColumns[i]));
    Mod_DBIO::gfCloseRecordset(rs);
    // What was just loaded is what the database holds, so it becomes the state that later edits
    // are compared with.
    m_headWritten.taken();
    return 0;
}

// Also runs after a row deletion or a station reset, so it rebuilds the rows, counters, column
// settings and colours of the grids from scratch. Grid 1 is left out of the first loop because it
// gets its rows from a data control.
long frmA180::mfLoadBody()
{
    for (int g : {0, 2, 3, 4, 5})
        if (mfLoadGrid(g))
            return -1;
    // The daily rows are bound to their data control.
    if (!m_bodySource)
        m_bodySource = std::make_unique<grid::AdodcSource>(adoBody1);
    const long status = MOD_ADO::gfOpenAdodc(adoBody1, modA180::gfGetSqlNitijo(mtypSheetKey));
    // Status 1 is let through here, because the counter test below decides whether the page has
    // daily rows.
    if (status != 0 && status != 1)
        return status;
    if (MOD_ADO::gfGetMaxCounter(mtypSheetKey, gridSpec(GridDaily).table) <= 0)
        return -1; // the page has no daily row
    grid::Spread& daily = *sprBody[GridDaily];
    daily.setMaxRows(0);
    daily.setDataSource(m_bodySource.get());
    // The bound grid fills itself, so its counters are read back from column 3. That key column
    // must therefore stay in the grid although it is hidden.
    m_rows[GridDaily]->readCounters(3);
    for (int g = 0; g < Grids; ++g) {
        grid::Spread& spr = *sprBody[g];
        const GridSpec& s = gridSpec(g);
        for (const Column& c : s.columns) {
            spr.SetText(c.col, 0, QString::fromUtf8(c.caption));
            spr.setCol(c.col);
            spr.setRow(-1);
            // The key columns are hidden, not removed: they keep the column numbers in place and
            // hold the row's カウンタ.
            spr.setColHidden(c.kind == Key);
            // The spreading thicknesses show all their columns in their frame.
            const bool narrow = g == 5;
            spr.setColWidth(c.col, c.kind == Date      ? 10
                                   : c.kind == Station ? (narrow ? 6.5 : 7.3)
                                   : c.kind == Sign    ? (narrow ? 5 : 6.2)
                                                       : (narrow ? 5.2 : 6.2));
            if (c.kind == Text)
                spr.setTypeMaxEditLen(c.ints);
            if (c.kind == List) {
                spr.setCellType(grid::CellTypeComboBox);
                spr.setTypeComboBoxList(QString::fromUtf8(s.list));
            }
        }
        spr.setRowHeight(-1, 10.2);
        // All of a grid's columns show in its frame, beside the scroll bar
        // its growing rows bring.
        // A date shows whole: "yyyy/mm/dd" is longer than the digits the
        // other columns keep.
        std::vector<long> keep;
        if (g == GridPositions) {
            family::widenToShow(spr, ColDate, {QStringLiteral("8888/88/88")});
            keep.push_back(ColDate);
        }
        family::fitColumnsToFrame(spr, 1, 5, true, keep);
    }
    // Column 4 is the first visible one, after the three hidden keys.
    daily.SetActiveCell(4, 1);
    // A reload (after a deletion or a station reset) shows the values as
    // opening does.
    for (int g = 0; g < Grids; ++g)
        Mod_Spread::gsCheckAllDigits(*sprBody[g], g);
    // One column range serves three grids. Columns 2 and 3 of the daily grid have no limits, so
    // judging them only sets the cells to black.
    for (int g : {1, 2, 3})
        for (long c = 2; c <= 6; ++c)
            judgeColumn(g, c);
    judgeColumn(4, 4);
    return 0;
}

long frmA180::mfLoadGrid(int g)
{
    const GridSpec& s = gridSpec(g);
    using Builder = std::string (*)(const SheetKey&);
    // Indexed by grid number. The daily grid's entry is null, so this function must not be called
    // for grid 1.
    const Builder builders[Grids] = {modA180::gfGetSqlKanriIti, nullptr, modA180::gfGetSqlOndoMigi,
                                     modA180::gfGetSqlOndo, modA180::gfGetSqlGenba,
                                     modA180::gfGetSqlSikinarasi};
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, builders[g](mtypSheetKey), Mod_DBIO::gAdoCon)) {
        forms::MsgBox("データ取得に失敗しました\r\n処理を中止します", forms::vbCritical, "取得エラー");
        return -1;
    }
    grid::Spread& spr = *sprBody[g];
    spr.setMaxRows(0);
    std::vector<long> counters;
    for (long r = 1; !rs->eof(); ++r, rs->MoveNext()) {
        spr.setMaxRows(r);
        for (const Column& c : s.columns)
            spr.SetText(c.col, r, QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value(c.field))));
        counters.push_back(vb::CLng(rs->value("カウンタ")));
    }
    Mod_DBIO::gfCloseRecordset(rs);
    // Each row keeps the カウンタ it was loaded with: saving and deleting
    // address that row, whatever its position after other rows went.
    m_rows[g]->setCounters(std::move(counters));
    // The old cells are dropped before the new rows are registered; otherwise a reload with fewer
    // rows would leave entries for rows that no longer exist.
    m_headWritten.clearCells(spr);
    for (long r = 1; r <= spr.MaxRows(); ++r)
        watchRow(g, r);
    if (g != GridPositions && spr.MaxRows() > 0)
        spr.SetText(0, spr.MaxRows(), QString()); // station grids have no spare row
    return 0;
}

// ---------------------------------------------------------------- limits

bool frmA180::mfGetKijunti(int g, long col)
{
    // Grids 0 and 5 have no limits. For the others the unit is set even when the column turns out
    // to have none, so mudtKijunti may be used only after a true result.
    if (g < 1 || g > 4)
        return false;
    mudtKijunti.単位名称 = unitOf(g);
    const auto [up, low] = limitBoxes(g, col);
    if (up < 0)
        return false;
    const vb::Variant u = numHead[up]->Value(), l = numHead[low]->Value();
    const bool hasUp = !u.isNull() && vb::IsNumeric(u);
    const bool hasLow = !l.isNull() && vb::IsNumeric(l);
    if (!hasUp && !hasLow)
        return false;
    if (hasUp)
        mudtKijunti.上限 = vb::CDbl(u);
    if (hasLow)
        mudtKijunti.下限 = vb::CDbl(l);
    // Tells which limits this call has set: 0 for both, 1 for the upper and 2 for the lower alone.
    // With an upper limit of 180 and an empty lower box it is 1, and 下限 still holds what an
    // earlier call left there.
    mudtKijunti.Kind = hasUp && hasLow ? 0 : (hasUp ? 1 : 2);
    return true;
}

// The colour goes back to black first, so a cell that is blank, not numeric or without limits
// loses an earlier red. Only a number the check turns down becomes red.
void frmA180::msJudgeCell(int g, long col, long row)
{
    grid::Spread& spr = *sprBody[g];
    spr.setCol(col);
    spr.setRow(row);
    spr.setForeColor(Black);
    if (!mfGetKijunti(g, col))
        return;
    vb::Variant v;
    if (Mod_Spread::gfGetCellNumber(spr, col, row, v) &&
        !modA180Check::gfCheckKikakuA180(vb::CDbl(v), mudtKijunti)) {
        // The cell is addressed again after reading it, so the colour does not depend on the
        // current cell having stayed where it was.
        spr.setCol(col);
        spr.setRow(row);
        spr.setForeColor(Red);
    }
}

void frmA180::judgeColumn(int g, long col)
{
    for (long r = 1; r <= sprBody[g]->MaxRows(); ++r)
        msJudgeCell(g, col, r);
}

void frmA180::msShowColKijunti(int g, long col)
{
    Mod_Common::gsClearStatusBar();
    if (mfGetKijunti(g, col))
        dispKijunti(mudtKijunti);
    else
        Mod_Common::gsClearStatusBar();
}

// The value is stored first and the columns are judged afterwards from the box itself, so the
// colours follow what is on screen even when the write failed. Boxes that limit no column, such as
// the density boxes 21 and 22, end after storing.
void frmA180::numHead_Change(int i)
{
    if (mblnEventLock)
        return;
    storeHead();
    const auto [g, col] = limitedColumn(i);
    if (g < 0)
        return;
    judgeColumn(g, col);
    // The right temperature grid shares the limits of the left one but is not named by
    // limitedColumn.
    if (g == 3)
        judgeColumn(2, col);
}

// ---------------------------------------------------------------- saving

Mod_DBIO::BoundUpdate frmA180::mfUpdateHead() const
{
    Mod_DBIO::BoundUpdate update("Tアスファルト_HEAD");
    update.set("名称", vb::Variant(vb::Trim(txtHead->text().toStdString())));
    for (int i = 0; i < HeadBoxes; ++i)
        update.set(HeadColumns[i], Mod_ValCheck::numberOrNull(numHead[i]->Value()));
    return update.where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)});
}

// Builds the UPDATE of one row from the cells as they stand. The row is addressed by the カウンタ it
// was loaded or inserted with and not by its position, so after a deletion the rows that moved up
// still write to their own records.
Mod_DBIO::BoundUpdate frmA180::rowStatement(int g, long row) const
{
    grid::Spread& spr = *sprBody[g];
    Mod_DBIO::BoundUpdate update(gridSpec(g).table);
    for (const Column& c : gridSpec(g).columns) {
        if (c.kind == Key)
            continue;
        const QString text = spr.cellText(c.col, row);
        vb::Variant value;
        if (c.kind == Number) {
            vb::Variant v;
            value = Mod_Spread::gfGetCellNumber(spr, c.col, row, v) ? Mod_ValCheck::numberOrNull(v)
                                                                    : vb::Variant::null();
        } else if (c.kind == Date) {
            // A text that is no date goes in as NULL, so it cannot make the whole statement fail.
            value = isDateText(text) ? vb::Variant(text.toStdString()) : vb::Variant::null();
        } else {
            value = vb::Variant(vb::Trim(text.toStdString()));
        }
        update.set(c.field, std::move(value));
    }
    return update.where("管理番号=? AND ページ番号=? AND カウンタ=?",
                        {vb::Variant(mtypSheetKey.管理番号), vb::Variant(mtypSheetKey.ページ番号),
                         vb::Variant(m_rows[g]->counterOf(row))});
}

// Without a `taken` text the cell's present content counts as stored, which fits a row just
// loaded. makeRows passes an empty text for a row that has only been inserted.
void frmA180::watchRow(int g, long row, std::optional<QString> taken)
{
    // The cells the form writes with its own statements, as the data file
    // holds them.
    for (const Column& c : gridSpec(g).columns)
        if (c.kind != Key)
            m_headWritten.addCell(*sprBody[g], c.col, row,
                                  QString::fromUtf8(c.caption) + QStringLiteral("（%1行目）").arg(row), taken);
}

void frmA180::storeHead()
{
    // A refused value stays in its box, named when the sheet is left.
    if (family::runInTransaction({[&] { return mfUpdateHead().run(Mod_DBIO::gAdoCon); }}))
        forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
    else
        m_headWritten.taken();
}

std::vector<keptvalues::Value> frmA180::unwrittenValues()
{
    return m_headWritten.notTaken();
}

void frmA180::writeUnwritten()
{
    // Writes the whole sheet, not just the open values, so the head and its rows are stored
    // together or not at all.
    if (!m_headWritten.notTaken().empty())
        mfUpdateAll();
}

void frmA180::storeRow(int g, long row)
{
    // A row with no counter has no record to update.
    if (g == GridDaily || m_rows[g]->counterOf(row) <= 0)
        return; // the daily grid writes through its binding
    // A refused row stays in its cells, named when the sheet is left.
    if (family::runInTransaction({[&] { return rowStatement(g, row).run(Mod_DBIO::gAdoCon); }}))
        forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
    else
        m_headWritten.takenRow(*sprBody[g], row);
}

// Writes HEAD and then the rows of the five grids this form stores itself, in one transaction. The
// first non-zero status ends the work and becomes the result. The values are marked as stored only
// afterwards, so a failed run leaves the unwritten ones listed.
long frmA180::mfUpdateAll()
{
    const long status = family::runInTransaction({[&]() -> long {
        if (const long status = mfUpdateHead().run(Mod_DBIO::gAdoCon))
            return status;
        for (int g : {0, 2, 3, 4, 5})
            for (long r = 1; r <= sprBody[g]->MaxRows(); ++r)
                if (m_rows[g]->counterOf(r) > 0)
                    if (const long status = rowStatement(g, r).run(Mod_DBIO::gAdoCon))
                        return status;
        return 0;
    }});
    if (!status)
        m_headWritten.taken();
    return status;
}

void frmA180::Form_Unload()
{
    Mod_Common::gsClearStatusBar();
    // The measurer's binding is flushed on its own, since mfUpdateHead does not cover that column.
    MOD_ADO::gsUpdateAdodc(adoHead);
    // Everything was stored as it was edited; this is the final flush, whole
    // or not at all.
    if (mfUpdateAll())
        forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
    Mod_Common::gsClearStatusBar();
}

// Creates an empty position row: texts as empty strings, the date and the three temperatures as
// NULL. The values stand in the order of the column list and have to move with it. The keys are
// integers and can be joined into the text without quoting.
long frmA180::mfInsertData(long alngSysId, long alngPageNo, long alngCount)
{
    return family::executeStatement(
        " INSERT INTO Tアスファルト管理位置_BODY( 管理番号,ページ番号,カウンタ,始測点No,終測点No,"
        "日付,気温1,気温2,気温3,位置,始点プラス杭,終点プラス杭) VALUES(" +
        num(alngSysId) + "," + num(alngPageNo) + "," + num(alngCount) +
        ",'','',Null,Null,Null,Null,'','','')");
}

// ---------------------------------------------------------------- station reset

long frmA180::mfResetStationRows(long first, long last)
{
    const long k = mtypSheetKey.管理番号, p = mtypSheetKey.ページ番号;
    for (auto step : {modA180::gfDeleteKanriIti, modA180::gfDeleteOndoMigi, modA180::gfDeleteOndo,
                      modA180::gfDeleteGenba, modA180::gfDeleteSikinarasi, modA180::gfInsertKanriIti})
        if (const long status = step(k, p))
            return status;
    for (auto step : {modA180::gfInsertOndoMigi, modA180::gfInsertOndo, modA180::gfInsertGenba,
                      modA180::gfInsertSikinarasi})
        if (const long status = step(k, p, first, last))
            return status;
    return 0;
}

void frmA180::cmdSokuChange_Click()
{
    if (!m_soku)
        m_soku = new frmA180Soku(this);
    m_soku->showModal();
    // The dialog leaves its result in static members, read after it has closed. A negative value
    // in either one means there is nothing to set, and the question is not asked.
    const long first = frmA180Soku::glngSokuStart, last = frmA180Soku::glngSokuEnd;
    if (first >= 0 && last >= 0 &&
        forms::MsgBox("測点を再設定すると入力データが失われます。\r\nよろしいですか？",
                      forms::vbYesNo + forms::vbInformation, "測点設定") == forms::vbYes) {
        if (family::runInTransaction({[&] { return mfResetStationRows(first, last); }})) {
            forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
        } else if (mfLoadData()) {
            return;
        }
    }
    Mod_Spread::gsSetFocusIfAble(numHead[0]);
}

// ---------------------------------------------------------------- editing

void frmA180::sprBody_Change(int g, long col, long row)
{
    if (mblnEventLock)
        return;
    grid::Spread& spr = *sprBody[g];
    {
        // The check may rewrite the cell, and the lock keeps that from starting this handler
        // again.
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(spr, g);
    }
    msJudgeCell(g, col, row);
    if (g == GridPositions && col == ColDate) {
        // Dates are kept as "yyyy/mm/dd"; a text that is none becomes what the
        // date check reads in it, or nothing after its message.
        const QString text = spr.cellText(col, row).trimmed();
        // Stays empty for a blank cell, which clears it. An entry such as 2025/4/1 becomes
        // 2025/04/01.
        QString fixed;
        if (isDateText(text))
            fixed = QString::fromStdString(
                vb::Format(vb::Variant(vb::CDate(vb::Variant(text.toStdString()))), "yyyy/mm/dd"));
        else if (!text.isEmpty())
            fixed = Mod_Spread::gfCheckedDateCell(spr, col, row, text);
        EventLock lock(*this);
        spr.SetText(col, row, fixed);
    }
    storeRow(g, row);
    if (g == GridPositions || g == GridDaily)
        m_rows[g]->rowChanged(row);
}

void frmA180::sprBody_EditMode(int g, long col, long row, int mode)
{
    grid::Spread& spr = *sprBody[g];
    Mod_Spread::gsSelectCellText(spr, col, row, mode);
    const Column* c = columnOf(g, col);
    if (!c)
        return;
    // Preparing a station or plus-stake cell may change its text; under the lock this is not taken
    // for an edit and not stored.
    EventLock lock(*this);
    if (c->kind == Station)
        Mod_Spread::gsSetNoCell(spr, col, row, mode);
    else if (c->kind == Sign)
        Mod_Spread::gsSetSignCell(spr, col, row, mode);
}

void frmA180::sprBody_KeyDown(int g, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[g];
    if (keyCode == KeyDelete && !spr.EditMode()) {
        // The key is used up here, so the grid does not handle Delete a second time.
        keyCode = 0;
        // Whole rows are selected from the row headers: the block spans every
        // column, the hidden key columns too.
        if (spr.IsBlockSelected() &&
            (spr.SelBlockCol() == -1 || (spr.SelBlockCol() <= 1 && spr.SelBlockCol2() >= spr.MaxCols()))) {
            // Whole rows: exactly the selected rows, by their own カウンタ.
            const long status =
                m_rows[g]->deleteRows(mtypSheetKey, spr.SelBlockRow(), spr.SelBlockRow2());
            // The reload renews rows, counters and colours together. After a failed deletion the
            // grid stays as it was.
            if (status == 0)
                mfLoadData();
            return;
        }
        // Without a block the range is the active cell alone. The bounds are taken before the
        // cells are cleared and then serve the saving and judging below.
        long c1 = spr.ActiveCol(), r1 = spr.ActiveRow(), c2 = c1, r2 = r1;
        if (spr.IsBlockSelected()) {
            c1 = spr.SelBlockCol();
            r1 = spr.SelBlockRow();
            c2 = spr.SelBlockCol2();
            r2 = spr.SelBlockRow2();
        }
        Mod_Spread::gsClearSelCells(spr);
        Mod_Spread::gsSaveBoundCells(spr, c1, r1, c2, r2);
        // Clearing a cell can leave it red, so each one is judged again. For the daily grid
        // storeRow does nothing, as gsSaveBoundCells has already been given the range.
        for (long r = r1; r <= r2; ++r) {
            for (long c = c1; c <= c2; ++c)
                msJudgeCell(g, c, r);
            storeRow(g, r);
        }
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        msScrollToCell(g, true);
        msShowColKijunti(g, spr.ActiveCol());
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

void frmA180::msScrollToCell(int g, bool focus)
{
    grid::Spread& spr = *sprBody[g];
    // While a cell is being edited neither the focus nor the view is moved.
    if (spr.EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&spr);
    const long col = spr.ActiveCol(), row = spr.ActiveRow();
    const long hMode = col <= 1 ? ((g == 1 || g == 3) ? 2 : 0) : (g == 2 && col >= spr.LeftCol() ? 1 : 0);
    // In the two temperature grids a row nine or more below the top one asks for the other
    // vertical mode: with row 5 on top this starts at row 14.
    const long vMode = (g == 2 || g == 3) && row >= spr.TopRow() + 9 ? 1 : 0;
    showCell(spr, col, row, vMode, hMode);
}
