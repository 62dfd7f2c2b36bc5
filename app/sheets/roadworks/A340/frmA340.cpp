/*
 * Runs the entry form of a material survey page: head texts and measurer, three grids of fixed
 * rows and nine disposal numbers, all bound to database records. The constructor builds and wires
 * the controls; gfFormShow then registers digit rules, resets the form, binds the data and shows
 * it. The reset must come before binding, because it reads the unit list a drop-down uses. One
 * grid index links the layout, grid, data source and digit rules, and index 3 of the data sources
 * is the disposal row. Event locks keep change handlers quiet while the form itself sets values.
 */
#include "sheets/roadworks/A340/frmA340.h"

#include "sheets/roadworks/A340/rptA340.h"
#include "sheets/family/PrintCuts.h"

#include "sheets/family/ColumnFit.h"

#include "core/MOD_ADO.h"
#include "core/Mod_Common.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/roadworks/A340/modA340.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {

using family::newLabel;

constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
// The arrow keys have the consecutive codes 37 to 40, so sprBody_KeyDown tests them as one range.
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;

// The key columns 1-3 are bound but not shown.
constexpr long FirstShown = 4;
constexpr int Width = 720;

struct GridSpec
{
    long rows;
    // The height is a minimum, which buildControls raises when heading and rows need more.
    int top, height;
    std::vector<const char*> headings; // from column 4 on
    std::vector<double> widths;
    // Real column numbers, hidden key columns included: 5 in the first grid is the second heading,
    // 種 別 名.
    std::vector<long> imeOn;
};

const GridSpec& spec(int i)
{
    // Built once, on first use. The index must be 0, 1 or 2, which is why msSetImeByCol tests it
    // before calling.
    static const GridSpec specs[frmA340::Grids] = {
        {modA340::Body1Rows,
         93,
         207,
         {"種別内径", "種 別 名", "管　種", "距　離", "単位", "管路長", "単位", "本　数", "単位",
          "製　造　元", "工　場　名"},
         {6, 9, 8, 7, 4, 7, 4, 6, 4, 12, 12},
         {5, 13, 14}},
        {modA340::Body2Rows,
         300,
         141,
         {"現場人孔", "箇所", "組立人孔", "箇所", "製　造　元", "工　場　名", "鉄蓋", "箇所",
          "製　造　元", "工　場　名"},
         {8, 4, 8, 4, 11, 11, 5, 4, 11, 11},
         {4, 6, 8, 9, 12, 13}},
        {modA340::Body3Rows,
         441,
         234,
         {"塩ビ製簡易桝", "種　別", "箇所", "製　造　元", "工　場　名", "そ　の　他", "数　　量",
          "単位"},
         {11, 8, 4, 12, 12, 13, 7, 6},
         {4, 7, 8, 9}},
    };
    return specs[i];
}

// The disposal row's columns, box by box.
const char* const FootFields[frmA340::Boxes] = {
    "建設残土自由処分", "建設残土指定処分", "再生アスコン使用量", "AS塊再生処理", "AS塊中間処理",
    "AS塊最終処理",     "Co塊再生処理",     "Co塊中間処理",       "Co塊最終処理"};

} // namespace

frmA340::frmA340(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA340"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA340 layout;
        // Each pair joins a control's object name to a report field, so this has to follow
        // buildControls.
        family::tellPrintCuts(*this, {&layout},
                              {{QStringLiteral("txtKoujiMei"), QStringLiteral("f工事名")},
                               {QStringLiteral("txtGyousya"), QStringLiteral("f施工業者")}});
        // Each grid's rows print in a sub-report of their own, a column in
        // the field named after it; the grids show their columns from the
        // fourth on, in the sub-report's order.
        const rptA340S1 pipes;
        const rptA340S2 manholes;
        const rptA340S3 basins;
        const family::RowsSubReport* rows[Grids] = {&pipes, &manholes, &basins};
        for (int i = 0; i < Grids; ++i) {
            const QStringList columns = rows[i]->columns();
            // Grid column 4 maps to columns[0], column 5 to columns[1] and so on. Key columns and
            // columns past the list return an empty name. The list is captured by value because
            // the loop's own copy ends with each pass.
            family::tellPrintCuts(*sprBody[i], {rows[i]}, [columns](long c, long) {
                return c >= 4 && c - 4 < columns.size() ? QStringLiteral("f") + columns[int(c - 4)] : QString();
            });
        }
    }
}

frmA340::~frmA340()
{
    // Members are destroyed before the QWidget base deletes its children, so without this call the
    // bound controls would outlive the data sources they point to.
    deleteControlsBeforeData();
}

void frmA340::buildControls()
{
    // Positions written as n / 15 are twips turned into pixels: 3825 / 15 is 255.
    auto* title = newLabel(this, QStringLiteral("lblTitle"), QStringLiteral("使 用 資 材 調 査 票"),
                           QRect(3825 / 15, 24, 300, 30));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    // The caption and the frames adjusted below are looked up by object name after this call; one
    // that is not found is left as it is.
    buildPageAndMeasurer(Width + 140, lblPage, dbcSokutei);
    // The survey names its measurer the person in charge; the combo stands
    // at the head's left, the page number at its right.
    if (auto* caption = findChild<QLabel*>(QStringLiteral("lblSokutei")))
        caption->setText(QStringLiteral("担当者"));
    // Its frame ends before the title.
    if (auto* fraSokutei = findChild<QFrame*>(QStringLiteral("fraSokutei"))) {
        // The frame is 3135 / 15 = 209 wide and starts at 12, so it ends at 221, before the title
        // at 255. The combo gets the 209 - 74 = 135 that remain beside the caption.
        fraSokutei->setGeometry(180 / 15, 240 / 15, 3135 / 15, 28);
        dbcSokutei->setGeometry(70, 2, fraSokutei->width() - 74, 24);
    }
    if (auto* fraPage = findChild<QFrame*>(QStringLiteral("fraPage")))
        fraPage->move(Width - 130, 36);

    newLabel(this, QStringLiteral("lblKoujiMei"), QStringLiteral("工 事 名"),
             QRect(20, 72, 60, 22));
    txtKoujiMei = new input::TextBox(this);
    txtKoujiMei->setObjectName(QStringLiteral("txtKoujiMei"));
    txtKoujiMei->setGeometry(84, 70, 397, 24);
    newLabel(this, QStringLiteral("lblGyousya"), QStringLiteral("施工業者"),
             QRect(488, 72, 60, 22));
    txtGyousya = new input::TextBox(this);
    txtGyousya->setObjectName(QStringLiteral("txtGyousya"));
    txtGyousya->setGeometry(550, 70, 159, 24);

    // Each grid is as high as its heading and all its rows: the sheet's
    // rows are fixed, and every one of them is typed; what follows moves
    // down by what the grids take beyond their first design.
    int top = spec(0).top + 8;
    // The first grid starts at 93 + 8 = 101, below the text boxes, which end at 94. Each further
    // grid starts where the one before it ends.
    for (int i = 0; i < Grids; ++i) {
        const GridSpec& g = spec(i);
        fraBody[i] = new QFrame(this);
        fraBody[i]->setObjectName(QStringLiteral("fraBody_%1").arg(i));
        auto* spr = new grid::Spread(fraBody[i]);
        spr->setObjectName(QStringLiteral("sprBody_%1").arg(i));
        spr->view()->verticalHeader()->hide();
        // The grids share some headings (製造元, 工場名): each goes by its
        // first heading, what the leaving question names its values by.
        spr->setAccessibleName(QString::fromUtf8(g.headings.front()));
        const int height = std::max(g.height, spr->view()->horizontalHeader()->sizeHint().height() +
                                                  int(g.rows) * spr->view()->verticalHeader()->defaultSectionSize() +
                                                  2 * spr->view()->frameWidth());
        fraBody[i]->setGeometry(21, top, Width - 20, height);
        spr->setGeometry(0, 0, Width - 20, height);
        top += height;
        sprBody[i] = spr;

        // The grid number is captured by value, so each handler keeps the number of its own grid
        // after the loop has moved on.
        connect(spr, &grid::Spread::evChange, this,
                [this, i](long, long) { guard([&] { sprBody_Change(i); }); });
        connect(spr, &grid::Spread::evKeyDown, this,
                [this, i](int& k, int s) { guard([&] { sprBody_KeyDown(i, k, s); }); });
        connect(spr, &grid::Spread::evEditMode, this, [this, i](long c, long r, int m, bool) {
            guard([&] { Mod_Spread::gsSelectCellText(*sprBody[i], c, r, m); });
        });
        connect(spr, &grid::Spread::evGotFocus, this, [this, i] {
            guard([&] {
                // Scrolling is skipped when the focus came from a press, but the input mode is set
                // either way. The last argument is false because the grid already has the focus.
                if (!Mod_Spread::gfFocusByPress())
                    msScrollToCell(i, sprBody[i]->ActiveCol(), sprBody[i]->ActiveRow(), false);
                msSetImeByCol(sprBody[i]->ActiveCol(), i);
            });
        });
        connect(spr, &grid::Spread::evLeaveCell, this,
                [this, i](long, long, long newCol, long, bool&) {
                    // Takes the column being entered, not ActiveCol, which can still be the cell
                    // being left.
                    guard([&] { msSetImeByCol(newCol, i); });
                });
        connect(spr, &grid::Spread::evRightClick, this,
                [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
    }

    fraBody[3] = new QFrame(this);
    fraBody[3]->setObjectName(QStringLiteral("fraBody_3"));
    // With all grids at their design heights, top ends at 101 + 207 + 141 + 234 = 683 and the
    // shift is 0. If they end at 720, the disposal row, notes, footer and window height all move
    // by 37. The maximum rules out a negative shift.
    const int below = std::max(top, 683) - 683;
    fraBody[3]->setGeometry(21, 683 + below, Width - 20, 56);
    const char* leftLabels[3] = {"建設残土自由処分", "建設残土指定処分", "再生アスコン使用量"};
    for (int k = 0; k < 3; ++k)
        newLabel(fraBody[3], QStringLiteral("lblFoot_%1").arg(k), QString::fromUtf8(leftLabels[k]),
                 QRect(4, 2 + k * 18, 130, 17));
    newLabel(fraBody[3], QStringLiteral("lblHaizai"), QStringLiteral("建設廃材処分"),
             QRect(300, 2, 100, 17));
    const char* heads[3] = {"再生処理", "中間処理", "最終処理"};
    for (int k = 0; k < 3; ++k)
        newLabel(fraBody[3], QStringLiteral("lblSyori_%1").arg(k), QString::fromUtf8(heads[k]),
                 QRect(410 + k * 90, 2, 80, 17));
    newLabel(fraBody[3], QStringLiteral("lblAs"), QStringLiteral("Ａｓ塊"), QRect(330, 20, 60, 17));
    newLabel(fraBody[3], QStringLiteral("lblCo"), QStringLiteral("Ｃｏ塊"), QRect(330, 38, 60, 17));
    for (int k = 0; k < Boxes; ++k) {
        auto* box = new input::NumberBox(fraBody[3]);
        box->setObjectName(QStringLiteral("numFoot_%1").arg(k));
        // Boxes 0 to 2 form the left column, 3 to 8 two rows of three. Box 7 gets column (7 - 3) %
        // 3 = 1 and row (7 - 3) / 3 = 1, which is x 500 and y 37, under 中間処理 in the Ｃｏ塊 row.
        // FootFields must keep this same order.
        if (k < 3)
            box->setGeometry(140, 1 + k * 18, 90, 17);
        else
            box->setGeometry(410 + (k - 3) % 3 * 90, 19 + (k - 3) / 3 * 18, 80, 17);
        box->setRange(-99999.99, 99999.99);
        numFoot[k] = box;
        connect(box, &input::EditBox::evGotFocus, this, [this, box] {
            guard([&] {
                box->selectAll();
                showControl(*box, 1, 0);
            });
        });
        // Disposal numbers are saved when a box is left, whereas the head texts are saved on every
        // change.
        connect(box, &input::EditBox::evLostFocus, this,
                [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoBody[3]); }); });
    }
    const char* notes[3] = {
        "注：４００mm・８００mm・１６５０mm・３０００mmの場合は別途調査の必要あり。",
        "製造元及び認定工場名を必ず記入すること。", "半切管は、０.５本として記入すること。"};
    for (int k = 0; k < 3; ++k)
        newLabel(this, QStringLiteral("lblNote_%1").arg(k), QString::fromUtf8(notes[k]),
                 QRect(40, 744 + below + k * 16, Width - 60, 16));
    buildFooter(800 + below, Width, lblFoodNm, lblFoodVer);
    resize(Width, 830 + below);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(txtKoujiMei); });
    input::TextBox* boxes[2] = {txtKoujiMei, txtGyousya};
    for (int k = 0; k < 2; ++k) {
        input::TextBox* box = boxes[k];
        connect(box, &input::EditBox::evGotFocus, this, [this, box] {
            guard([&] {
                box->selectAll();
                showControl(*box, 2, 0);
                setIme(1);
            });
        });
        connect(box, &input::EditBox::evChange, this, [this] {
            guard([&] {
                // Without this test, the emptying of the boxes in mfInitForm could be written to
                // the head record.
                if (!mblnEventLock)
                    MOD_ADO::gsUpdateAdodc(adoHead);
            });
        });
        connect(box, &input::EditBox::evKeyDown, this, [this, k](int& key, int) {
            guard([&] {
                // Enter leads from 工事名 to 施工業者 and from there into the first grid.
                if (key == KeyReturn)
                    Mod_Spread::gsSetFocusIfAble(k == 0 ? static_cast<QWidget*>(txtGyousya)
                                                        : static_cast<QWidget*>(sprBody[0]));
            });
        });
    }
}

long frmA340::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    Mod_Spread::gsClearDigitSpecs();
    Mod_Spread::gfRegistColDigit(0, 7, 5, 2);
    Mod_Spread::gfRegistColDigit(0, 9, 5, 2);
    Mod_Spread::gfRegistColDigit(0, 11, 5, 1);
    Mod_Spread::gfRegistColDigit(2, 10, 5, 1);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // A non-zero status from either step goes back to the caller before show is reached, so a form
    // that failed to load is not shown by this call.
    if (const long status = mfInitForm())
        return status;
    if (const long status = mfLoadData())
        return status;
    {
        // Stored values are checked once in bulk; the lock keeps sprBody_Change from checking
        // again for every cell this alters.
        EventLock lock(*this);
        Mod_Spread::gsCheckAllDigits(*sprBody[0], 0);
        Mod_Spread::gsCheckAllDigits(*sprBody[2], 2);
    }
    for (auto* spr : sprBody)
        Mod_Spread::gsResetSelBlock(*spr);
    show();
    return 0;
}

long frmA340::mfInitForm()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    {
        EventLock lock(*this);
        txtKoujiMei->setValue(vb::Variant::null());
        txtGyousya->setValue(vb::Variant::null());
    }
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs, "SELECT 単位番号,単位名称 FROM MT単位 ORDER BY 単位番号", Mod_DBIO::gAdoCon))
        return status;
    // Emptied first so that showing the form again does not repeat the units. Every name is
    // followed by a tab, the same form as the fixed lists in msSetDropDowns: two units ｍ and 本
    // give "ｍ\t本\t".
    m_unitList.clear();
    for (; !rs->eof(); rs->MoveNext())
        m_unitList += QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("単位名称"))) +
                      QLatin1Char('\t');
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

void frmA340::msSetDropDowns(int i)
{
    struct DropDown
    {
        int grid;
        long col;
        QString items;
    };
    // Columns 8, 10 and 12 of the first grid and 11 of the third are their 単位 columns, counted
    // with the hidden keys. The table is rebuilt on each call, so it takes up the unit list as
    // mfInitForm last read it.
    const DropDown lists[4] = {{0, 8, QStringLiteral("ｍ\t")},
                               {0, 10, QStringLiteral("ｍ\t")},
                               {0, 12, QStringLiteral("本\t個\t")},
                               {2, 11, m_unitList}};
    grid::Spread& spr = *sprBody[i];
    for (const auto& l : lists) {
        if (l.grid != i)
            continue;
        // Column and row choose the cells the following settings apply to, so they come first; row
        // -1 stands for the whole column.
        spr.setCol(l.col);
        spr.setRow(-1);
        spr.setCellType(grid::CellTypeComboBox);
        spr.setTypeComboBoxList(l.items);
        // A preset or stored text the list does not hold stays as it is.
        spr.setTypeComboBoxEditable(true);
    }
}

long frmA340::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmA340::mfLoadHead()
{
    // The measurer combo and both text boxes are bound to this source, so it is opened before
    // them.
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA340::gfGetSqlA340Head(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    txtKoujiMei->setDataSource(&adoHead);
    txtKoujiMei->setDataField("工事名");
    txtGyousya->setDataSource(&adoHead);
    txtGyousya->setDataField("施工業者");
    return 0;
}

long frmA340::mfLoadBody()
{
    using Builder = std::string (*)(const SheetKey&);
    // Sorted by grid index, so each query meets the headings and widths of its own grid in spec.
    const Builder builders[Grids] = {modA340::gfGetSqlA340Body1, modA340::gfGetSqlA340Body2,
                                     modA340::gfGetSqlA340Body3};
    for (int i = 0; i < Grids; ++i) {
        const GridSpec& g = spec(i);
        // Hidden key columns stay in the result, and headings and widths are applied from
        // FirstShown on. A failure returns at once and leaves the remaining grids unbound.
        if (const long status =
                bindPageGrid(*sprBody[i], adoBody[i], m_bodySource[i], builders[i](mtypSheetKey),
                             FirstShown, g.headings, g.widths))
            return status;
        grid::Spread& spr = *sprBody[i];
        msSetDropDowns(i);
        // The columns share the grid's width, so the last one shows too.
        family::fitColumnsToFrame(spr, FirstShown, 5, false);
        // The cursor starts in the first visible column, as columns 1 to 3 hold the keys.
        spr.SetActiveCell(FirstShown, 1);
    }
    if (const long status =
            MOD_ADO::gfOpenAdodc(adoBody[3], modA340::gfGetSqlA340Body4(mtypSheetKey)))
        return status;
    // The disposal row is a single record; box k shows the field FootFields[k].
    for (int k = 0; k < Boxes; ++k) {
        numFoot[k]->setDataSource(&adoBody[3]);
        numFoot[k]->setDataField(FootFields[k]);
    }
    return 0;
}

void frmA340::sprBody_Change(int i)
{
    // The second grid has no registered digits, so there is nothing to check in it.
    if (mblnEventLock || i == 1)
        return;
    // The check may correct the cell, which would raise the change event and enter this handler
    // again.
    EventLock lock(*this);
    Mod_Spread::gsCheckActiveDigit(*sprBody[i], i);
}

void frmA340::sprBody_KeyDown(int i, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[i];
    if (keyCode == KeyDelete && !spr.EditMode()) {
        // The block is noted before clearing, so that exactly the emptied cells are saved. While a
        // cell is being edited, Delete skips this branch and affects no other cell here.
        const Block b = selectedBlock(spr);
        Mod_Spread::gsClearSelCells(spr);
        Mod_Spread::gsSaveBoundCells(spr, b.col, b.row, b.col2, b.row2);
        // Marks the key as used, so the grid does not act on it a second time.
        keyCode = 0;
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        // The active cell is read again after the move, so the input mode and the scrolling follow
        // the new cell.
        msSetImeByCol(spr.ActiveCol(), i);
        msScrollToCell(i, spr.ActiveCol(), spr.ActiveRow(), true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

void frmA340::msSetImeByCol(long col, int i)
{
    if (i < 0 || i >= Grids)
        return;
    const auto& on = spec(i).imeOn;
    setIme(std::find(on.begin(), on.end(), col) != on.end() ? 1 : 3);
}

void frmA340::msScrollToCell(int i, long col, long row, bool focus)
{
    grid::Spread& spr = *sprBody[i];
    // While a cell is being edited, neither focus nor scroll position is touched.
    if (spr.EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&spr);
    // The first grid has 3 hidden and 11 shown columns: column 4 gives 2, column 14 gives 1, and
    // columns 5 to 13 give 0.
    const long hMode = col <= FirstShown ? 2 : (col >= spr.MaxCols() ? 1 : 0);
    long vMode = 0;
    if (i == 0 && row <= spr.TopRow()) {
        // The headings above the first rows come into view with them.
        vMode = 2;
    }
    showCell(spr, col, row, vMode, hMode);
}

void frmA340::Form_Unload()
{
    // A number box that still has the focus may not have raised its lost-focus event yet, so the
    // disposal row is saved once more on closing.
    MOD_ADO::gsUpdateAdodc(adoBody[3]);
    Mod_Common::gsClearStatusBar();
}
