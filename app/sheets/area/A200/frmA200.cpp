/*
 * Edits one sheet page of areas worked out from the three sides of triangles by Heron's formula.
 * gfFormShow loads the head record and the bound grid; after that, grid events drive the form. A
 * changed side recomputes the area of its row, the pictures are redrawn, and the areas are summed
 * into the measured area, from which the difference to the design area follows. Handlers that
 * write cells themselves hold an EventLock, so that those writes do not start them again. The row
 * keeper m_rows is created by the first load, so row handling depends on a successful gfFormShow.
 */
#include "sheets/area/A200/frmA200.h"

#include "sheets/area/A200/rptA200.h"
#include "sheets/family/PrintCuts.h"

#include "core/MOD_ADO.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Main.h"
#include "core/Mod_Spread.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "forms/NumberRange.h"
#include "input/InputBoxes.h"
#include "sheets/area/A200/modA200.h"
#include "sheets/family/ColumnCaptions.h"
#include "sheets/area/AreaCells.h"
#include "sheets/area/PictureControl.h"
#include "sheets/area/mod_MensurationIO.h"
#include "vb/Conversions.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <cmath>

namespace {

using family::newLabel;

constexpr int KeyReturn = 13;
constexpr long Red = 255;
constexpr long Black = 0;
// Grid columns count from 1. Side B (9) and the row's own side of contact (13) have no name here
// and are reached as ColA + 1 and ColOpposite + 1, so the columns 8 to 10 and 12 to 14 have to
// stay next to each other.
constexpr long ColCounter = 3, ColDeduct = 4, ColExclude = 5, ColHide = 6, ColPosition = 7,
               ColA = 8, ColC = 10, ColArea = 11, ColOpposite = 12, ColPoint = 14;
// As wide as the work area beside the job tree on a 1280-pixel screen.
constexpr int Width = 984;

const char* const HelpDeduct =
    "\r\n　控　除 ：マンホールなどの面積を除外する場合にチェックします。　ヘロンで\r\n"
    "　　　　　 入力することが出来るほか、直接控除する面積を入力することが出来\r\n"
    "　　　　　 るようになります。";
const char* const HelpExclude =
    "\r\n　除　外 ：三角形は表示しますが、面積計算は行わない場合にチェックします。";
const char* const HelpHide =
    "\r\n　非表示 ：飛地などの表示も面積計算もしない場合にチェックします。";

input::NumberBox* numberBox(QWidget* parent, const QString& name, const QRect& r,
                            const std::string& format)
{
    auto* box = new input::NumberBox(parent);
    box->setObjectName(name);
    box->setGeometry(r);
    box->setDisplayFormat(format);
    return box;
}

} // namespace

frmA200::frmA200(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA200"));
    // The controls have to exist before wireEvents, which connects to them through their pointers.
    buildControls();
    wireEvents();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA200 layout;
        family::tellPrintCuts(*this, {&layout},
                              {{QStringLiteral("txtBiko"), QStringLiteral("f備考")},
                               {QStringLiteral("cboKbn"), QStringLiteral("f区分")}});
    }
}

frmA200::~frmA200()
{
    // m_rows works on the grid, so it goes before the grid does. The controls are then deleted
    // here because Qt would otherwise delete them in the QWidget destructor, when the members of
    // this class are already gone.
    m_rows.reset();
    deleteControlsBeforeData();
}

void frmA200::buildControls()
{
    auto* title =
        newLabel(this, QStringLiteral("lblTitle"),
                 QStringLiteral("面積出来形管理表（ヘロンの公式）"), QRect(0, 10, Width, 30));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    newLabel(this, QStringLiteral("lblTanni"), QStringLiteral("(単位：ｍ．㎡)"),
             QRect(Width - 120, 48, 110, 20));
    buildPageAndMeasurer(Width, lblPage, dbcSokutei);
    // Both frames are looked up by object name, so a renamed frame would quietly keep its default
    // place and visibility.
    if (auto* fraPage = findChild<QFrame*>(QStringLiteral("fraPage")))
        fraPage->hide();
    if (auto* fraSokutei = findChild<QFrame*>(QStringLiteral("fraSokutei")))
        fraSokutei->move(10, 44);
    buildHead();

    fraBody = new QFrame(this);
    fraBody->setObjectName(QStringLiteral("fraBody"));
    fraBody->setGeometry(10, 150, Width - 20, 520);
    fraBody->setMouseTracking(true);
    fraBody->installEventFilter(this);
    // The table holds the address of each label member, so the loop can both create the label and
    // store it. All four are children of fraBody, because msShowHelp compares their geometry with
    // a point in that frame.
    const struct
    {
        QLabel** label;
        const char* name;
        const char* text;
        int left;
        int width;
    } flags[] = {{&lblKozyo, "lblKozyo", "控除", 34, 26},
                 {&lblZyogai, "lblZyogai", "除外", 60, 26},
                 {&lblUnvis, "lblUnvis", "非表示", 86, 40},
                 {&lblHelp, "lblHelp", "ヘルプ", 480, 40}};
    for (const auto& f : flags)
        *f.label = newLabel(fraBody, QString::fromUtf8(f.name), QString::fromUtf8(f.text),
                            QRect(f.left, 0, f.width, 18));
    sprBody = new grid::Spread(fraBody);
    sprBody->setObjectName(QStringLiteral("sprBody"));
    sprBody->setGeometry(0, 20, 560, 500);
    // The flags' labels head their columns: each stands over its own column
    // as the columns are sized and scrolled.
    auto* captions = new family::ColumnCaptions(*sprBody);
    // lblHelp is left out, as it stands over no flag column and keeps its fixed place.
    for (auto [label, col] : {std::pair{lblKozyo, ColDeduct}, std::pair{lblZyogai, ColExclude},
                              std::pair{lblUnvis, ColHide}}) {
        label->setAlignment(Qt::AlignCenter);
        using Edge = family::ColumnCaptions::Edge;
        captions->add(label, col, col, Edge{false, 0}, Edge{true, 0});
    }
    for (int i = 0; i < 2; ++i) {
        picArea[i] = new area::PictureControl(fraBody);
        picArea[i]->setObjectName(QStringLiteral("picArea_%1").arg(i));
        picArea[i]->installEventFilter(this);
    }
    // These places hold until the first load, when msFitGridWidth moves the pictures beside the
    // grid's real width.
    picArea[0]->place(QRect(570, 20, 390, 330));
    picArea[1]->place(QRect(570, 360, 390, 160));
    frahelp = new QFrame(fraBody);
    frahelp->setObjectName(QStringLiteral("frahelp"));
    frahelp->setFrameShape(QFrame::Box);
    frahelp->setAutoFillBackground(true);
    frahelp->setGeometry(40, 30, 520, 40);
    lblHelpCmt = newLabel(frahelp, QStringLiteral("lblHelpCmt"), QString(), QRect(2, 2, 516, 36));
    lblHelpCmt->setWordWrap(true);
    // The explanation covers the grid's first rows: a click on it reaches
    // the cell beneath, and the pointer over it is over that cell.
    frahelp->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblHelpCmt->setAttribute(Qt::WA_TransparentForMouseEvents);
    frahelp->hide();
    // The pointer is followed wherever the window brings its moves inside
    // the body: the captions, the grid's cells and headings, the pictures.
    for (QWidget* w : std::initializer_list<QWidget*>{lblKozyo, lblZyogai, lblUnvis, lblHelp,
                                                      sprBody->view()->viewport(),
                                                      sprBody->view()->horizontalHeader()->viewport(),
                                                      sprBody->view()->verticalHeader()->viewport()}) {
        // Without tracking, Qt sends moves only while a button is held down.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    buildFooter(680, Width, lblFoodNm, lblFoodVer);
    resize(Width, 710);
}

void frmA200::buildHead()
{
    newLabel(this, QStringLiteral("lblKbn"), QStringLiteral("区分"), QRect(400, 48, 40, 20));
    cboKbn = new input::DataCombo(this);
    cboKbn->setObjectName(QStringLiteral("cboKbn"));
    cboKbn->setGeometry(442, 46, 100, 24);
    auto* fraHead = new QFrame(this);
    fraHead->setObjectName(QStringLiteral("fraHead"));
    fraHead->setGeometry(10, 78, Width - 20, 66);
    fraHead->installEventFilter(this);
    newLabel(fraHead, QStringLiteral("lblKousyu"), QStringLiteral("工　種"), QRect(0, 4, 50, 20));
    dbcKousyu = new input::DataCombo(fraHead);
    dbcKousyu->setObjectName(QStringLiteral("dbcKousyu"));
    dbcKousyu->setGeometry(52, 2, 200, 24);
    newLabel(fraHead, QStringLiteral("lblSyubetu"), QStringLiteral("種　別"), QRect(0, 36, 50, 20));
    dbcSyubetu = new input::DataCombo(fraHead);
    dbcSyubetu->setObjectName(QStringLiteral("dbcSyubetu"));
    dbcSyubetu->setGeometry(52, 34, 200, 24);
    const char* const captions[3] = {"設計面積", "実測面積", "差"};
    // The three groups stand 210 pixels apart: the captions at 270, 480 and 690, the boxes at 330,
    // 540 and 750, the units at 434, 644 and 854.
    for (int i = 0; i < 3; ++i) {
        newLabel(fraHead, QStringLiteral("lblHead_%1").arg(i), QString::fromUtf8(captions[i]),
                 QRect(270 + i * 210, 4, 60, 20));
        numHead[i] = numberBox(fraHead, QStringLiteral("numHead_%1").arg(i),
                               QRect(330 + i * 210, 2, 100, 24),
                               i == 0 ? "####0.00;####0.00;;0" : "############0.00;;");
        numHead[i]->setInputFormat(i == 0 ? "#####.##" : "############0.00;;");
        newLabel(fraHead, QStringLiteral("lblHeadUnit_%1").arg(i), QStringLiteral("(㎡)"),
                 QRect(434 + i * 210, 4, 34, 20));
    }
    // A design area is never negative; its display form would show one
    // without its sign.
    numHead[0]->setRange(0, forms::patternBound("#####.##"));
    // The measured area and the difference are the form's own.
    for (int i = 1; i <= 2; ++i) {
        numHead[i]->setReadOnly(true);
        numHead[i]->setFocusPolicy(Qt::NoFocus);
    }
    newLabel(fraHead, QStringLiteral("lblBiko"), QStringLiteral("備 考"), QRect(270, 36, 50, 20));
    txtBiko = new input::TextBox(fraHead);
    txtBiko->setObjectName(QStringLiteral("txtBiko"));
    txtBiko->setGeometry(330, 34, 600, 24);
}

// Every handler body runs inside guard. Head fields are stored through gsUpdateAdodc: combo and
// remark on each change, number boxes when they lose the focus, so a half-typed number is not
// written on every key.
void frmA200::wireEvents()
{
    // The lambda names the control that comes next in the head. The order is measurer, 区分, 工種, 種別,
    // design area; cboKbn makes its own step to 工種 on Return further down.
    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(cboKbn); });
    wireMeasurerCombo(
        *dbcKousyu, adoHead, adoKousyu, [this] { return static_cast<QWidget*>(dbcSyubetu); },
        "MT工種");
    wireMeasurerCombo(
        *dbcSyubetu, adoHead, adoSyubetu, [this] { return static_cast<QWidget*>(numHead[0]); },
        "MT種別");
    connect(cboKbn, &input::DataCombo::evGotFocus, this, [this] {
        guard([&] {
            showControl(*cboKbn, 0, 2);
            setIme(1);
        });
    });
    for (auto signal : {&input::DataCombo::evChange, &input::DataCombo::evClick})
        connect(cboKbn, signal, this, [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
    connect(cboKbn, &input::DataCombo::evKeyDown, this, [this](int& k, int) {
        guard([&] {
            if (k == KeyReturn)
                Mod_Spread::gsSetFocusIfAble(dbcKousyu);
        });
    });
    // The loop also connects the difference box, which msCalcDifference itself sets. The result
    // depends on the other two boxes alone, so a repeated call gives the same value.
    for (auto* box : numHead) {
        connect(box, &input::NumberBox::evGotFocus, this,
                [this, box] { guard([&] { showControl(*box, 0, 2); }); });
        connect(box, &input::NumberBox::evChange, this,
                [this] { guard([&] { msCalcDifference(); }); });
        connect(box, &input::NumberBox::evLostFocus, this,
                [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
    }
    connect(txtBiko, &input::TextBox::evGotFocus, this, [this] {
        guard([&] {
            showControl(*txtBiko, 0, 2);
            setIme(1);
        });
    });
    connect(txtBiko, &input::TextBox::evChange, this,
            [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });

    connect(sprBody, &grid::Spread::evButtonClicked, this,
            [this](long c, long r, int) { guard([&] { sprBody_ButtonClicked(c, r); }); });
    connect(sprBody, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprBody_Change(c, r); }); });
    connect(sprBody, &grid::Spread::evClick, this,
            [this](long c, long r) { guard([&] { sprBody_Click(c, r); }); });
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprBody_KeyDown(k, s); }); });
    // The key is passed by reference, so dropSignAndPoint can change it before the grid uses it.
    // The filter applies to the position column; sides and areas need their decimal point.
    connect(sprBody, &grid::Spread::evKeyPress, this, [this](int& a) {
        guard([&] {
            if (sprBody->ActiveCol() == ColPosition)
                dropSignAndPoint(a);
        });
    });
    connect(sprBody, &grid::Spread::evEditMode, this, [this](long c, long r, int m, bool) {
        guard([&] { Mod_Spread::gsSelectCellText(*sprBody, c, r, m); });
    });
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
    connect(sprBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            // With focus that came from a mouse press the grid is not scrolled to its old active
            // cell, as that would move the rows under the pointer during the click.
            if (!Mod_Spread::gfFocusByPress())
                msScrollToCell(sprBody->ActiveCol(), sprBody->ActiveRow(), false);
            setIme(3);
        });
    });
    connect(sprBody, &grid::Spread::evLostFocus, this, [this] { guard([&] { mfSumArea(); }); });
    connect(sprBody, &grid::Spread::evRightClick, this, [this](int, long, long, long, long) {
        guard([&] { area::showGridPopup(*this, *sprBody); });
    });
}

// Returns 0 when the page is shown and 1 when loading failed, in which case checkDigitsAndShow is
// not reached.
long frmA200::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit rules live in Mod_Spread, not in this form, so rules registered earlier are
    // cleared first. The sides, columns 8 to 10, get 3 and 3, the area 6 and 2; the rules have to
    // be there before checkDigitsAndShow uses them.
    Mod_Spread::gsClearDigitSpecs();
    for (long c : {8L, 9L, 10L})
        Mod_Spread::gfRegistColDigit(0, c, 3, 3);
    Mod_Spread::gfRegistColDigit(0, ColArea, 6, 2);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    if (mfLoadData())
        return 1;
    checkDigitsAndShow(std::span<grid::Spread* const>(&sprBody, 1));
    return 0;
}

// Also runs again after rows were deleted, so both loaders have to cope with controls that are
// already filled and bound.
long frmA200::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmA200::mfLoadHead()
{
    // The record is opened first because every control below is bound to adoHead. The first step
    // that fails ends the load with its status.
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA200::gfGetSqlHead(mtypSheetKey)))
        return status;
    if (const long s = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return s;
    if (const long s = Mod_Common::gfBindKousyuList(*dbcKousyu, adoHead, adoKousyu))
        return s;
    if (const long s = Mod_Common::gfBindSyubetuList(*dbcSyubetu, adoHead, adoSyubetu))
        return s;
    // Without clear a second load would add 法面 and 舗装 once more to the list.
    cboKbn->clear();
    cboKbn->addItem(QStringLiteral("法面"));
    cboKbn->addItem(QStringLiteral("舗装"));
    cboKbn->setDataSource(&adoHead);
    cboKbn->setDataField("区分");
    // The two entries are fixed here and come from no table, so the stored 区分 is read into the box
    // as a separate step, after the list and the binding are in place.
    cboKbn->readFromData();
    const char* const fields[3] = {"設計面積", "実測面積", "差"};
    for (int i = 0; i < 3; ++i) {
        numHead[i]->setDataSource(&adoHead);
        numHead[i]->setDataField(fields[i]);
    }
    txtBiko->setDataSource(&adoHead);
    txtBiko->setDataField("備考");
    return 0;
}

long frmA200::mfLoadBody()
{
    grid::Spread& spr = *sprBody;
    // Headings and widths pair up one to one for the eleven columns 4 to 14, beginning at
    // ColDeduct. An entry added to one list needs its partner in the other.
    const std::vector<const char*> heads = {"控除", "除外", "非表示", "位置",   "辺Ａ", "辺Ｂ",
                                            "辺Ｃ", "面積", "対接辺", "自接辺", "接点"};
    const std::vector<double> widths = {3.25, 3.25, 3.25, 5.5, 6.75, 6.75,
                                        6.75, 7.5,  5.0,  5.0, 7.0};
    if (const long status =
            bindPageGrid(spr, adoBody, m_bodySource, modA200::gfGetSqlBody(mtypSheetKey), ColDeduct,
                         heads, widths))
        return status;
    // A page without any body row counts as a failed load, which gfFormShow turns into its return
    // value 1.
    if (MOD_ADO::gfGetMaxCounter(mtypSheetKey, modA200::BodyTable) <= 0)
        return -1;
    // Row -1 addresses all rows, so the cell types set below hold for the whole column.
    spr.setRow(-1);
    for (long c : {ColDeduct, ColExclude, ColHide}) {
        spr.setCol(c);
        spr.setCellType(grid::CellTypeCheckBox);
    }
    spr.setCol(ColPosition);
    spr.setCellType(grid::CellTypeInteger);
    // The sign and the point are refused as keys, so a position is 0 to 999.
    spr.setTypeIntegerMin(0);
    spr.setTypeIntegerMax(999);
    // Columns 12 and 13 choose among the sides A, B and C, column 14 between the start and the end
    // point. The entries of a list are separated by tabs.
    for (long c = ColOpposite; c <= ColPoint; ++c) {
        spr.setCol(c);
        spr.setCellType(grid::CellTypeComboBox);
        spr.setTypeComboBoxList(c == ColPoint ? QStringLiteral("始点\t終点")
                                              : QStringLiteral("A\tB\tC"));
    }
    spr.SetActiveCell(ColDeduct, 1);
    // The row keeper is made once and kept over later loads; the counters are read again each
    // time, since a reload can bring other rows.
    if (!m_rows)
        m_rows = std::make_unique<family::GrowingRows>(
            spr, modA200::BodyTable, family::GrowingRows::boundStore(spr, mtypSheetKey), MaxRows);
    m_rows->readCounters(ColCounter);
    Mod_Spread::gsSetColWidthByRows(spr, ColPoint, 15, 5.6, 7.0);
    // The hide flag's heading is wider than the flag; it reads whole.
    family::widenToShowHeading(spr, ColHide);
    // Has to follow the two width changes above, because it measures the columns as they now
    // stand.
    msFitGridWidth();
    for (long r = 1; r <= spr.MaxRows(); ++r) {
        msLockRowCells(r);
        double v = 0;
        // An empty area cell is told apart from a 0: a cell without a number is left blank and
        // black, while a stored 0 gets back the red 0.00 that mfCalcHeron gives to sides that form
        // no triangle.
        const bool zero = area::cellNumber(spr, ColArea, r, v) && v == 0;
        if (zero)
            spr.SetText(ColArea, r, QStringLiteral("0.00"));
        area::setCellFore(spr, ColArea, r, zero ? Red : Black);
    }
    msLockSpareRowAtLimit();
    msDraw(1);
    return 0;
}

// Both pictures are painted from the grid's current cells, so callers write the cells first and
// draw afterwards. update then asks Qt to repaint them.
void frmA200::msDraw(long row)
{
    mod_Mensuration::gfDrawHeronFromSpread(picArea[0]->canvas(), picArea[1]->canvas(), *sprBody,
                                           row);
    picArea[0]->update();
    picArea[1]->update();
}

// Works for a change in columns 8 to 10 and returns at once for any other, so an area typed into
// column 11 is not overwritten. An empty side counts as 0. Sides 3, 4 and 5 give 6.00 in black;
// sides 1, 2 and 5 cannot meet, so the area becomes a red 0.00 and the three attachment cells are
// emptied.
long frmA200::mfCalcHeron(long col, long row)
{
    if (col < ColA || col > ColC)
        return 0;
    grid::Spread& spr = *sprBody;
    double s[3] = {};
    for (int k = 0; k < 3; ++k)
        area::cellNumber(spr, ColA + k, row, s[k]);
    double v = modA200::gfCalcHeronArea(s[0], s[1], s[2]);
    // The value is rounded to the two decimals that are shown, so the total is made of the figures
    // the user sees.
    v = area::formatted(area::formatted(v, "#0.00"), "#####0.00");
    spr.SetText(ColArea, row, area::twoDecimals(v));
    if (v >= 0) {
        area::setCellFore(spr, ColArea, row, Black);
        Mod_Spread::gsSaveBoundCells(spr, ColArea, row);
        return 0;
    }
    // No triangle: no attachment, and an area of 0 only where sides were given.
    area::setCellFore(spr, ColArea, row, Red);
    for (long c = ColOpposite; c <= ColPoint; ++c)
        spr.SetText(c, row, QString());
    const bool anySide = s[0] != 0 || s[1] != 0 || s[2] != 0;
    spr.SetText(ColArea, row, anySide ? QStringLiteral("0.00") : QString());
    // Area and attachment, columns 11 to 14, are saved as one run, so the stored row does not keep
    // an attachment for a triangle that no longer exists.
    Mod_Spread::gsSaveBoundCells(spr, ColArea, row, ColPoint, row);
    return 0;
}

// A deducted row is subtracted, a hidden or excluded one is left out and the others are added.
// With 6.00 unmarked, 2.50 deducted and 4.00 excluded the total is 3.50. The spare row has no area
// and adds 0.
void frmA200::mfSumArea()
{
    grid::Spread& spr = *sprBody;
    double total = 0;
    for (long r = 1; r <= spr.MaxRows(); ++r) {
        double area = 0;
        area::cellNumber(spr, ColArea, r, area);
        if (area::ticked(spr, ColDeduct, r))
            total -= area;
        else if (!area::ticked(spr, ColHide, r) && !area::ticked(spr, ColExclude, r))
            total += area;
    }
    numHead[1]->setValue(vb::Variant(total));
    msCalcDifference();
}

// Measured minus design: 98.50 against 100.00 gives -1.50. If either value is missing the
// difference is null rather than a figure computed with 0.
void frmA200::msCalcDifference()
{
    const vb::Variant measured = numHead[1]->Value(), design = numHead[0]->Value();
    if (!measured.isNull() && !design.isNull())
        numHead[2]->setValue(vb::Variant(vb::CDbl(measured) - vb::CDbl(design)));
    else
        numHead[2]->setValue(vb::Variant::null());
}

void frmA200::msFitGridWidth()
{
    // The grid shows all its columns side by side, so the flags' labels and
    // the headings never leave their columns: wide enough for the columns
    // with the point column at its full width, and for them with that
    // column narrowed beside the vertical scroll bar of more than 15 rows.
    grid::Spread& spr = *sprBody;
    QTableView& v = *spr.view();
    int others = 0;
    for (int c = 0; c < v.model()->columnCount(); ++c)
        if (c != ColPoint - 1 && !v.isColumnHidden(c))
            others += v.columnWidth(c);
    // Turns a width in characters into pixels. With a digit 7 pixels wide, 7.0 gives 55 and 5.6
    // gives 45; beside a scroll bar of 17 pixels the narrow column needs 62, so the larger value,
    // 62, is reserved.
    const auto px = [&](double chars) {
        return int(std::lround(chars * spr.fontMetrics().horizontalAdvance('0'))) + 6;
    };
    const int bar = v.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &v);
    const int columns = others + std::max(px(7.0), px(5.6) + bar);
    spr.resize(columns + v.verticalHeader()->width() + 2 * v.frameWidth(), spr.height());
    // The grid is now as wide as its columns, so a horizontal bar would just take the height of a
    // row.
    v.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pictures take the rest of the frame beside the grid.
    const int left = spr.geometry().right() + 11;
    const int right = fraBody->width() - 4;
    picArea[0]->place(QRect(left, 20, right - left, 330));
    picArea[1]->place(QRect(left, 360, right - left, 160));
}

// Acts when the changed row is the spare one at the end; rowChanged then decides whether a new
// spare row is appended.
void frmA200::mfAddRow(long row)
{
    if (!m_rows->isSpareRow(row))
        return;
    if (m_rows->rowChanged(row) == family::GrowingRows::Append::Added) {
        // The new last row needs its area cell locked like the loaded ones, and the row count may
        // just have passed 15, where the point column gets narrower to make room for the scroll
        // bar.
        msLockRowCells(sprBody->MaxRows());
        Mod_Spread::gsSetColWidthByRows(*sprBody, ColPoint, 15, 5.6, 7.0);
    }
    msLockSpareRowAtLimit();
}

// The area is computed from the sides, so it takes typing only in a row
// that deducts: a row loaded and a row appended while the form is open alike.
void frmA200::msLockRowCells(long row)
{
    area::lockCell(*sprBody, ColArea, row, !area::ticked(*sprBody, ColDeduct, row));
}

// At the row limit the spare row takes no typing: what it held would never
// print, as the report leaves the last row out.
void frmA200::msLockSpareRowAtLimit()
{
    grid::Spread& spr = *sprBody;
    if (spr.MaxRows() < MaxRows)
        return;
    area::lockRow(spr, spr.MaxRows());
    m_rows->rowChanged(spr.MaxRows());
}

// Offers the attachment dialog for a click in column 12 and does nothing for any other column,
// when gHeronDialog is 1, or when side A or the area holds no number. The choice is written to
// columns 12 to 14, saved, and then drawn.
long frmA200::mfCalcHeronForm(grid::Spread& grid, long col, long row)
{
    double a = 0, area = 0;
    if (Mod_Main::gHeronDialog == 1 || col != ColOpposite ||
        !area::cellNumber(grid, ColA, row, a) || !area::cellNumber(grid, ColArea, row, area))
        return 0;
    const mod_Mensuration::Attachment current{grid.cellText(ColOpposite, row).toStdString(),
                                              grid.cellText(ColOpposite + 1, row).toStdString(),
                                              grid.cellText(ColPoint, row).toStdString()};
    const mod_Mensuration::Attachment chosen =
        mod_Mensuration::gfSelectHeronType(grid, row, current);
    grid.SetText(ColOpposite, row, QString::fromStdString(chosen.接辺対));
    grid.SetText(ColOpposite + 1, row, QString::fromStdString(chosen.接辺自));
    grid.SetText(ColPoint, row, QString::fromStdString(chosen.接点));
    Mod_Spread::gsSaveBoundCells(grid, ColOpposite, row, ColPoint, row);
    msDraw(row);
    return 0;
}

// Keeps the three flags of a row exclusive: whichever is clicked, the other two are set to 0.
// Clicking 除外 in a deducted row therefore also ends the deduction and locks the area cell again.
void frmA200::sprBody_ButtonClicked(long col, long row)
{
    if (mblnEventLock)
        return;
    grid::Spread& spr = *sprBody;
    {
        EventLock lock(*this);
        // Indexed by col - ColDeduct: entry 0 lists what a click on 控除 clears, entry 1 belongs to
        // 除外 and entry 2 to 非表示.
        const long others[3][2] = {
            {ColExclude, ColHide}, {ColDeduct, ColHide}, {ColDeduct, ColExclude}};
        if (col >= ColDeduct && col <= ColHide) {
            for (long c : others[col - ColDeduct])
                spr.SetText(c, row, QStringLiteral("0"));
            area::lockCell(spr, ColArea, row,
                           !(col == ColDeduct && area::ticked(spr, ColDeduct, row)));
        }
        Mod_Spread::gsSaveBoundCells(spr, ColDeduct, row, ColHide, row);
    }
    // The sum reads the flags from the cells, so it comes after the other two have been cleared.
    mfSumArea();
    msDraw(row);
}

// The digit check comes before the computation, so the area is worked out from the sides as the
// check left them. Drawing, summing and appending a row follow once the lock is released and the
// row is complete.
void frmA200::sprBody_Change(long col, long row)
{
    if (mblnEventLock)
        return;
    grid::Spread& spr = *sprBody;
    {
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(spr, 0);
        mfCalcHeron(col, row);
        if (col == ColArea) {
            // A typed area stands for itself: the triangle's sides and
            // attachment go.
            for (long c = ColA; c <= ColC; ++c)
                spr.SetText(c, row, QString());
            for (long c = ColOpposite; c <= ColPoint; ++c)
                spr.SetText(c, row, QString());
            Mod_Spread::gsSaveBoundCells(spr, ColA, row, ColPoint, row);
        }
    }
    msDraw(spr.ActiveRow());
    mfSumArea();
    mfAddRow(row);
}

void frmA200::sprBody_Click(long col, long row)
{
    // Rows below 1 are headings, with nothing to draw or to attach.
    if (row < 1)
        return;
    msDraw(row);
    mfCalcHeronForm(*sprBody, col, row);
}

// gridKeyDown gets two actions: the first clears cells or deletes rows, the second follows a move
// of the active cell.
void frmA200::sprBody_KeyDown(int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody;
    gridKeyDown(
        spr, keyCode, shift,
        [&] {
            // When whole rows were deleted the page is loaded anew and summed in the callback, and
            // the clearing below is skipped.
            if (m_rows->deleteSelectedRows(mtypSheetKey, [&] {
                    if (mfLoadData() == 0) {
                        EventLock lock(*this);
                        Mod_Spread::gsCheckAllDigits(spr, 0);
                        mfSumArea();
                    }
                }))
                return;
            const Block b = selectedBlock(spr);
            {
                EventLock lock(*this);
                Mod_Spread::gsClearSelCells(spr);
                for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r) {
                    // A row whose area may be typed loses its sides along with the area; otherwise
                    // mfCalcHeron would compute the cleared area straight back from them. In a
                    // locked row the area does return, since it follows from the sides.
                    if (spr.ActiveCol() == ColArea && !area::cellLocked(spr, ColArea, r))
                        for (long c = ColA; c <= ColC; ++c)
                            spr.SetText(c, r, QString());
                    mfCalcHeron(ColA, r);
                }
                Mod_Spread::gsSaveBoundCells(spr, b.col, b.row, b.col2, b.row2);
            }
            mfSumArea();
            msDraw(spr.ActiveRow());
        },
        [&] {
            setIme(3);
            msScrollToCell(spr.ActiveCol(), spr.ActiveRow(), true);
            // Walking the row by key offers no attachment dialog: the row
            // typed next would go into it. A click on the cell offers it.
            msDraw(spr.ActiveRow());
        });
}

// The grid shows 15 rows: with TopRow 1, rows 1 to 14 pass 0 as the row shift and row 15 onwards
// passes 1. The point column, the last one, is treated likewise for the column shift.
void frmA200::msScrollToCell(long col, long row, bool focus)
{
    showGridCell(*sprBody, col, row, focus, row >= sprBody->TopRow() + 14 ? 1 : 0,
                 col >= ColPoint ? 1 : 0);
}

bool frmA200::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (e->type() == QEvent::MouseMove && w && (w == fraBody || fraBody->isAncestorOf(w))) {
        // Read where the pointer is over the body, whichever of its
        // controls the window brought the move to.
        const QPoint p =
            fraBody->mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        // msShowHelp works in twips, 15 to a pixel.
        guard([&] { msShowHelp(QPoint(p.x() * 15, p.y() * 15)); });
    } else if (e->type() == QEvent::MouseMove) {
        // A move over a watched control outside the body, such as the head frame, closes the help
        // too.
        frahelp->hide();
    } else if (e->type() == QEvent::Leave && watched == fraBody) {
        frahelp->hide(); // the pointer has left the body
    }
    // Events are only observed here: each one goes on to the base class, so clicks and moves still
    // reach their controls.
    return SheetFormFrame::eventFilter(watched, e);
}

// A flag's label counts as hovered within its rectangle widened by 100
// twips to the left and the top.
void frmA200::msShowHelp(const QPoint& twips)
{
    // For a label at 34 with width 26 the range is 410 to 900 twips; its right-hand neighbour at
    // 60 begins at 800. The two overlap, and the order of the tests below settles it in favour of
    // the left label.
    const auto over = [&](QLabel* l) {
        const QRect r = l->geometry();
        return QRect(r.left() * 15 - 100, r.top() * 15 - 100, r.width() * 15 + 100,
                     r.height() * 15 + 100)
            .contains(twips);
    };
    QString text;
    int height = 0;
    if (over(lblHelp)) {
        text = QString::fromUtf8(HelpDeduct) + QStringLiteral("\r\n") +
               QString::fromUtf8(HelpExclude) + QStringLiteral("\r\n") +
               QString::fromUtf8(HelpHide);
        // Heights are in twips as well: 1680 makes the label 112 pixels high and the frame 116.
        height = 1680;
    } else if (over(lblKozyo)) {
        text = QString::fromUtf8(HelpDeduct);
        height = 1000;
    } else if (over(lblZyogai)) {
        text = QString::fromUtf8(HelpExclude);
        height = 600;
    } else if (over(lblUnvis)) {
        text = QString::fromUtf8(HelpHide);
        height = 600;
    }
    // No label is under the pointer, so help shown by an earlier move is put away.
    if (text.isEmpty()) {
        frahelp->hide();
        return;
    }
    lblHelpCmt->setText(text);
    lblHelpCmt->resize(lblHelpCmt->width(), height / 15);
    frahelp->resize(frahelp->width(), height / 15 + 4);
    frahelp->show();
    // Raised because it lies over the grid, a sibling in the same frame.
    frahelp->raise();
}

// Stores what the head still holds unsaved: the design area is otherwise written when its box
// loses the focus, which may not have happened when the form closes.
void frmA200::Form_Unload()
{
    MOD_ADO::gsUpdateAdodc(adoHead);
}
