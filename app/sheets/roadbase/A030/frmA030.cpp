/*
 * Builds the entry form, loads its head values and three grids from the database, judges and
 * charts the thicknesses, and derives the density columns. The constructor creates the controls
 * once; gfFormShow then sets digits, key, drop-downs and empty boxes before it loads, because
 * judging needs the limits and the design thickness in place. Edits arrive through the grid
 * handlers, which recompute what depends on the cell and save it, while the head goes out through
 * one update statement. The event lock shared by these paths keeps changes made by the program
 * from being handled as typing.
 */
#include "sheets/roadbase/A030/frmA030.h"

#include "sheets/roadbase/A030/rptA030.h"
#include "sheets/family/PrintCuts.h"

#include "chart/Chart.h"
#include "core/MOD_ADO.h"
#include "core/Mod_AutoComp.h"
#include "core/Mod_Chart.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "ctlSheetLink.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/roadbase/A030/modA030.h"
#include "sheets/roadbase/A030/modA030Check.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <QButtonGroup>
#include <QFrame>
#include <QFontMetrics>

#include <cmath>

#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

namespace {

using family::newLabel;
using family::numberText;

// Stations counts the columns of grid 0 and also the rows of the chart, Tests the columns of grid
// 1, Densities the rows of grid 2.
constexpr long Stations = 20;
constexpr long Tests = 4;
constexpr long Densities = 9;
constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
// The arrow keys have the consecutive codes 37 to 40 (left, up, right, down), so the two ends are
// enough for a range test.
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;
// Colours keep red in the lowest byte, so 255 is pure red.
constexpr long Red = 255;
constexpr long Black = 0;

// Rows of the thickness grid (0) and the test grid (1), columns of the
// density grid (2).
constexpr long RowThickness = 4;
// Grids 0 and 1 lie on their side: a field is a row and a record is a column. In grid 2 the fields
// are columns.
constexpr long RowTestName = 1;
constexpr long RowYard = 2;
constexpr long RowMaxDensity = 5;
constexpr long ColStation = 2;
constexpr long ColPosition = 4;
constexpr long ColReference = 5;
constexpr long ColField = 6;
constexpr long ColCompaction = 7;

// Drop-down entries are separated by tabs.
const QString Positions = QStringLiteral("右\t左\t中\t");
const QString Materials = QStringLiteral(
    "切砕 40～0\t切砕 30～0\t粒度調整\t再生 RC-30\t再生 RC-40\t山砕100～0\t");

// Layout in pixels.
constexpr int CaptionWidth = 110;
// Used both to work out the frame's pixel width and to set the column width of grid 0; changing
// one use alone would make the twenty columns miss the frame.
constexpr double CellChars = 6;
constexpr int RowPixels = 22;

// Text made of spaces alone, full-width ones included, counts as empty.
bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// The controls must exist before the print-cut checks are attached, because these take the form
// and sprBody[1].
frmA030::frmA030(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA030"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA030 layout;
        family::tellPrintCuts(*this, {&layout});
        // The material tests print in a sub-report: the source's name in a
        // box of its own.
        const rptA030S2 tests;
        // Row 2 is the yard name, the one row given a name of its own here; other rows return an
        // empty string.
        family::tellPrintCuts(*sprBody[1], {&tests}, [](long, long r) {
            return r == 2 ? QStringLiteral("土場名") : QString();
        });
    }
}

// The controls are child widgets, which Qt would delete in the base class destructor, after the
// ado members of this class are gone. Deleting them first keeps bound controls from outliving
// their data.
frmA030::~frmA030()
{
    deleteControlsBeforeData();
}

// Places the controls from top to bottom with a running top, and connects their events. The
// handlers capture the grid index by value, since they run long after the loop has ended.
void frmA030::buildControls()
{
    // A station column as the grid sizes it (characters of the font and the
    // grid's margins), so the frame holds all twenty stations.
    const int cellPixels = int(std::lround(CellChars * QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')))) + 6;
    const int gridWidth = int(Stations) * cellPixels + 4;
    // The density grid stands beside the tests: the form holds it whole.
    const int densityLeft = CaptionWidth + int(Tests) * 120 + 30, densityWidth = 7 * 90 + 44;
    // The wider of the two parts decides. The density side needs 620 + 674 + 10 = 1304 pixels;
    // with cells of 48 pixels the station grid needs 110 + 964 + 20 = 1094, so the form becomes
    // 1304 wide. From 59 pixels a cell the station grid takes over.
    const int width = std::max(CaptionWidth + gridWidth + 20, densityLeft + densityWidth + 10);
    lblTitle = newLabel(this, QStringLiteral("lblTitle"),
                         QStringLiteral("路 盤 工 出 来 形 管 理 表"), QRect(0, 8, width - 330, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblEda = newLabel(this, QStringLiteral("lblEda"), QStringLiteral("（下　層）"),
                       QRect(width - 330, 8, 160, 30));
    lblEda->setFont(tf);

    buildPageAndMeasurer(width, lblPage, dbcSokutei);

    // Head values: design thickness, scale of the works, proof rolling, and
    // the limits of the means.
    auto* fraHead = new QFrame(this);
    fraHead->setObjectName(QStringLiteral("fraHead"));
    fraHead->setGeometry(0, 78, width, 60);
    newLabel(fraHead, QStringLiteral("lblPlan"), QStringLiteral("設　　計　　厚"),
              QRect(10, 6, 100, 22));
    txtPlan = new input::NumberBox(fraHead);
    txtPlan->setObjectName(QStringLiteral("txtPlan"));
    txtPlan->setGeometry(112, 4, 70, 24);
    txtPlan->setRange(-99999.9, 99999.9);
    // The design thickness takes the digits of the measured thicknesses it is
    // judged against: one decimal.
    txtPlan->setInputFormat("#####.#");
    newLabel(fraHead, QStringLiteral("lblPlanTani"), QStringLiteral("cm"), QRect(186, 6, 30, 22));
    auto* fraKibo = new QFrame(fraHead);
    fraKibo->setObjectName(QStringLiteral("fraKibo"));
    fraKibo->setGeometry(230, 0, 190, 32);
    newLabel(fraKibo, QStringLiteral("lblKibo"), QStringLiteral("工事規模"), QRect(4, 6, 70, 22));
    auto* kibo = new QButtonGroup(this);
    auto* fraBlue = new QFrame(fraHead);
    fraBlue->setObjectName(QStringLiteral("fraBlue"));
    fraBlue->setGeometry(430, 0, 300, 32);
    newLabel(fraBlue, QStringLiteral("lblBlue"), QStringLiteral("ブル｜フロ｜リング"),
              QRect(4, 6, 130, 22));
    auto* blue = new QButtonGroup(this);
    const char* kiboCaptions[2] = {"中", "小"};
    const char* blueCaptions[2] = {"実　施", "不実施"};
    for (int k = 0; k < 2; ++k) {
        optKibo[k] = new QRadioButton(QString::fromUtf8(kiboCaptions[k]), fraKibo);
        optKibo[k]->setObjectName(QStringLiteral("optKibo_%1").arg(k));
        optKibo[k]->setGeometry(80 + k * 50, 6, 48, 22);
        kibo->addButton(optKibo[k], k);
        // Qt emits clicked for the user's action but not for setChecked, so loading a sheet does
        // not pass through here and writes nothing back.
        connect(optKibo[k], &QRadioButton::clicked, this, [this, k] {
            guard([&] {
                // The limits are read before the head is saved: when they cannot be read,
                // optKibo_Click puts the old button back, and the save then stores that scale
                // instead of the refused one.
                optKibo_Click(k);
                if (!mblnEventLock)
                    mfSaveHead();
            });
        });
        optBlue[k] = new QRadioButton(QString::fromUtf8(blueCaptions[k]), fraBlue);
        optBlue[k]->setObjectName(QStringLiteral("optBlue_%1").arg(k));
        optBlue[k]->setGeometry(140 + k * 80, 6, 78, 22);
        blue->addButton(optBlue[k], k);
        // Proof rolling changes no limit, so a click needs a save but no new judgement.
        connect(optBlue[k], &QRadioButton::clicked, this, [this] {
            guard([&] {
                if (!mblnEventLock)
                    mfSaveHead();
            });
        });
    }
    txtKbn = new input::NumberBox(fraHead);
    txtKbn->setObjectName(QStringLiteral("txtKbn"));
    txtKbn->hide();
    // Entry 0 stays empty so that the labels share the indexes 1 to 3 with mudtKijunti3610.
    const char* means[4] = {"", "x3 = ", "x6 = ", "x10 = "};
    for (int k = 1; k <= 3; ++k) {
        const int left = 750 + (k - 1) * 150;
        lblBase[k] = newLabel(fraHead, QStringLiteral("lblBase_%1").arg(k),
                               QString::fromUtf8(means[k]), QRect(left, 6, 44, 22));
        lblBase3610[k] = newLabel(fraHead, QStringLiteral("lblBase3610_%1").arg(k), QString(),
                                   QRect(left + 44, 6, 50, 22));
        lblTani3610[k] = newLabel(fraHead, QStringLiteral("lblTani3610_%1").arg(k), QString(),
                                   QRect(left + 96, 6, 40, 22));
    }
    lblTanni = newLabel(fraHead, QStringLiteral("lblTanni"), QStringLiteral("単位: cm"),
                         QRect(10, 34, 120, 22));

    // The fixed shape of one grid. Hidden rows and columns count in cols and rows, but take no
    // room in the frame.
    struct GridSpec
    {
        long cols, rows;
        QStringList rowCaptions, colCaptions;
        std::vector<long> hiddenRows, hiddenCols;
    };
    // The order matches the index used for sprBody, ctlSheetLink_, adoBody and the registered
    // digits; all of them must change together.
    const GridSpec specs[3] = {
        {Stations,
         8,
         {QStringLiteral("測　点"), QString(), QStringLiteral("抜取りヵ所"),
          QStringLiteral("実 測 厚"), QStringLiteral("差")},
         {},
         {6, 7, 8},
         {}},
        {Tests,
         11,
         {QStringLiteral("管 理 項 目"), QStringLiteral("土　場　名"), QStringLiteral("設 計 数 量"),
          QStringLiteral("塑 性 指 数"), QStringLiteral("最大乾燥密度"),
          QStringLiteral("最適含水比"), QStringLiteral("修正Ｃ.Ｂ.Ｒ"),
          QStringLiteral("フルイ分け試験")},
         {},
         {9, 10, 11},
         {}},
        {9,
         Densities,
         {},
         {QString(), QStringLiteral("測　　点"), QString(), QStringLiteral("抜取り箇所"),
          QStringLiteral("基準密度"), QStringLiteral("現場乾燥密度"),
          QStringLiteral("締め固度(%)")},
         {},
         {8, 9}},
    };
    int top = 146;
    for (int i = 0; i < 3; ++i) {
        const GridSpec& g = specs[i];
        if (i == 1) {
            // The material tests stand under their own heading; the density
            // grid beside them starts at the same line.
            newLabel(this, QStringLiteral("lblZairyou"),
                     QStringLiteral("路　　盤　　材　　料　　試　　験"),
                     QRect(CaptionWidth, top, int(Tests) * 120, 20))
                ->setAlignment(Qt::AlignCenter);
            top += 22;
        }
        // Grid 0 shows 8 - 3 = 5 rows, which gives 5 * 22 + 22 + 6 = 138 pixels: the rows, one
        // header line and the border.
        const long shownRows = g.rows - long(g.hiddenRows.size());
        const int h = int(shownRows) * RowPixels + RowPixels + 6;
        const int w = i == 0 ? CaptionWidth + gridWidth
                             : (i == 1 ? CaptionWidth + int(Tests) * 120 + 4 : densityWidth);
        fraSpread[i] = new QFrame(this);
        fraSpread[i]->setObjectName(QStringLiteral("fraSpread_%1").arg(i));
        fraSpread[i]->setGeometry(i == 2 ? densityLeft : 0, top, w, h);
        auto* spr = new grid::Spread(fraSpread[i]);
        spr->setObjectName(QStringLiteral("sprBody_%1").arg(i));
        spr->setGeometry(0, 0, w, h);
        spr->setMaxCols(g.cols);
        spr->setMaxRows(g.rows);
        // Column 0 and row 0 are the headers, hence the shift by one from the list index.
        for (int r = 0; r < g.rowCaptions.size(); ++r)
            spr->SetText(0, r + 1, g.rowCaptions[r]);
        for (int c = 0; c < g.colCaptions.size(); ++c)
            spr->SetText(c + 1, 0, g.colCaptions[c]);
        if (i != 2) {
            spr->view()->verticalHeader()->setFixedWidth(CaptionWidth);
            for (long c = 1; c <= g.cols; ++c) {
                spr->SetText(c, 0, QString::number(c));
                spr->setColWidth(c, i == 0 ? CellChars : 14);
            }
        } else {
            spr->setColWidth(1, 3);
            for (long c = 2; c <= 7; ++c)
                spr->setColWidth(c, 10);
        }
        // A column or row of -1 addresses the whole line, so the row is hidden across all columns.
        for (long r : g.hiddenRows) {
            spr->setCol(-1);
            spr->setRow(r);
            spr->setRowHidden(true);
        }
        for (long c : g.hiddenCols) {
            spr->setCol(c);
            spr->setRow(-1);
            spr->setColHidden(true);
        }
        if (i == 2) {
            // The count, the reference density and the compaction are not typed.
            for (long c : {1L, ColReference, ColCompaction}) {
                spr->setCol(c);
                spr->setRow(-1);
                spr->setLock(true);
            }
            // The reference density shows the digits of the maximum dry
            // density it is copied from, the compaction one decimal as the
            // sheet prints it; the data keeps the numbers unrounded.
            for (auto [c, decimals] : {std::pair{ColReference, 3}, std::pair{ColCompaction, 1}}) {
                spr->setCol(c);
                spr->setRow(-1);
                spr->setCellType(grid::CellTypeFloat);
                spr->setTypeFloatDecimalPlaces(decimals);
            }
        }
        sprBody[i] = spr;
        ctlSheetLink_[i] = family::newSheetLink(this, QStringLiteral("ctlSheetLink_%1").arg(i));

        wireGridEvents(*spr,
                       {.change = [this, i](long c, long r) { sprBody_Change(i, c, r); },
                        .keyDown = [this, i](int& k, int s) { sprBody_KeyDown(i, k, s); },
                        .editMode = [this, i](long c, long r, int m) { sprBody_EditMode(i, c, r, m); },
                        .click = [this, i](long, long) { msDispGridKijunti(i); },
                        .gotFocus =
                            [this, i] {
                                // The grid is just receiving the focus, so false keeps
                                // msShowActiveCell from asking for it again.
                                msShowActiveCell(i, false);
                                msDispGridKijunti(i);
                                msSetImeByCell(i, sprBody[i]->ActiveRow());
                            },
                        .leaveCell = [this, i](long newRow) { msSetImeByCell(i, newRow); }});
        // Columns are configured when data is bound, which happens after mfInitForm has set the
        // lists; the position list is therefore set again at that moment for grid 2.
        connect(spr, &grid::Spread::evDataColConfig, this, [this, i](long, const QString&, int) {
            guard([&] {
                if (i == 2)
                    setDropDown(2, ColPosition, -1, Positions);
            });
        });
        // The chart belongs under the thickness grid, so it is made in the first pass and pushes
        // the following grids down: 146 + 138 + 6 = 290 for its top, then 466 for the heading of
        // the tests.
        if (i == 0) {
            top += h + 6;
            chSekkeiatsu = new chart::Chart(this);
            chSekkeiatsu->setObjectName(QStringLiteral("chSekkeiatsu"));
            chSekkeiatsu->setGeometry(CaptionWidth - 40, top, gridWidth + 40, 170);
            chSekkeiatsu->setColumnCount(3);
            chSekkeiatsu->series(2).color = Qt::black;
            chSekkeiatsu->series(3).color = Qt::red;
            chSekkeiatsu->series(3).penStyle = Qt::DashLine;
            auto& axis = chSekkeiatsu->plot().axis(chart::AxisIdY);
            // Thicknesses lie far from the difference charts' -10..10.
            axis.autoScale = true;
            axis.majorDivision = 1;
            axis.labelFormat = "0.0";
            top += 176;
        }
        // The density grid stands beside the tests, at the same top.
        if (i == 1)
            continue;
        // The taller of the two neighbours sets the next line. The densities need 9 * 22 + 28 =
        // 226 pixels and the tests 8 * 22 + 28 = 204, so top grows by 232.
        if (i == 2)
            top += std::max(h, int(11 - 3) * RowPixels + RowPixels + 6) + 6;
    }

    buildFooter(top, width, lblFoodNm, lblFoodVer);
    resize(width, top + 30);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(txtPlan); });
    connect(txtPlan, &input::NumberBox::evGotFocus, this, [this] {
        guard([&] {
            Mod_Common::gsClearStatusBar();
            long v = 0, h = 2;
            // The box sits inside fraHead, so its own position is relative to that frame; mapped
            // to the form, its y of 4 becomes 82. The factor 15 is the number of twips in a pixel
            // at 96 dpi.
            const QPoint p = txtPlan->mapTo(this, QPoint(0, 0));
            Mod_Scroll::gsScrollToControl(p.y() * 15, txtPlan->height() * 15, v, p.x() * 15,
                                          txtPlan->width() * 15, h);
        });
    });
    // Registers the box under its field name, so that a value the database did not take can be
    // reported by unwrittenValues.
    m_headWritten.add(*txtPlan, QStringLiteral("設計厚"));
    // The design thickness is written as it changes, not only when the form
    // closes, so a failing save at closing cannot lose it.
    connect(txtPlan, &input::NumberBox::evChange, this, [this] {
        guard([&] {
            // Emptying the box in mfClearForm happens under the event lock; without this test such
            // a change could write a null over the stored thickness.
            if (!mblnEventLock)
                mfSaveHead();
        });
    });
    // Typing saves the value at once, but the thicknesses are judged again when the box is left,
    // so a half-typed number does not recolour the grid.
    connect(txtPlan, &input::NumberBox::evLostFocus, this,
            [this] { guard([&] { mfCheckKikaku(); }); });
}

// Makes the addressed cells combo boxes with a tab-separated list. Passing -1 for the column or
// the row covers that whole line, as for a field of a grid.
void frmA030::setDropDown(int i, long col, long row, const QString& items)
{
    grid::Spread& spr = *sprBody[i];
    spr.setCol(col);
    spr.setRow(row);
    spr.setCellType(grid::CellTypeComboBox);
    spr.setTypeComboBoxList(items);
}

// Shows one sheet. The steps depend on their order: the key is set before mfInitForm reads the
// page and branch number from it, and the old contents are cleared before the new ones are loaded.
// A nonzero status from a step ends the method and is returned to the caller.
long frmA030::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit rules are kept in Mod_Spread and not in the form, so rules registered earlier have
    // to go before these are added.
    Mod_Spread::gsClearDigitSpecs();
    // The first argument is the grid index that sprBody_Change passes to gsCheckActiveDigit. The
    // pair 5, 1 agrees with the #####.# format of the design thickness.
    Mod_Spread::gfRegistRowDigit(0, RowThickness, 5, 1);
    Mod_Spread::gfRegistRowDigit(1, RowMaxDensity, 4, 3);
    Mod_Spread::gfRegistRowDigit(1, 6, 5, 2);
    Mod_Spread::gfRegistColDigit(2, ColField, 4, 3);

    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfInitForm())
        return status;
    mfClearForm();
    if (const long status = mfLoadData())
        return status;
    checkDigitsAndShow(sprBody);
    return 0;
}

long frmA030::mfInitForm()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    // When there is no word for the branch number, the label keeps the caption it already has.
    if (const char* word = modA030Check::layerWord(mtypSheetKey.様式枝番号))
        lblEda->setText(QStringLiteral("（%1）").arg(QString::fromUtf8(word)));
    Mod_Chart::gsSetChartAxisTick(*chSekkeiatsu);
    Mod_Chart::gsSetChartMarker(*chSekkeiatsu, 1);
    // In grids 0 and 1 the list covers a row, in grid 2 a column, following the direction in which
    // the records run.
    setDropDown(0, -1, 3, Positions);
    setDropDown(1, -1, RowTestName, Materials);
    setDropDown(2, ColPosition, -1, Positions);
    dbcSokutei->setMaxTextLength(20);
    return 0;
}

// Empties the design thickness and the three grids under the event lock, so nothing cleared here
// is saved as an edit. The thickness becomes null and not zero: mfCheckKikaku judges nothing
// against null, but would judge against zero.
void frmA030::mfClearForm()
{
    EventLock lock(*this);
    txtPlan->setValue(vb::Variant::null());
    for (auto* spr : sprBody) {
        spr->setCol(-1);
        spr->setRow(-1);
        spr->setBlockMode(true);
        spr->setAction(grid::ActionClearText);
        spr->setBlockMode(false);
    }
}

// The head has to come first: mfLoadBody ends by judging the thicknesses against the design value
// and limits that mfLoadHead provides.
long frmA030::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

// Runs the same statement twice: adoHead stays open for the measurer list, while rs is read once
// for the remaining values and closed.
long frmA030::mfLoadHead()
{
    const std::string sql = modA030::gfGetSqlA030Head(mtypSheetKey);
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, sql))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon))
        return status;
    // A sheet without a head row counts as a failure, so the body is not judged against values of
    // an earlier sheet.
    if (rs->eof())
        return 1;
    txtPlan->setValue(rs->value("設計厚"));
    const vb::Variant scale = rs->value("工事規模");
    // A stored 1 selects button 0; 2, null or text that is no number selects button 1. mfSaveHead
    // writes the same 1 or 2 back.
    const int kibo = (!scale.isNull() && vb::IsNumeric(scale) && vb::CDbl(scale) == 1) ? 0 : 1;
    // Set before the call so that a failing read of the limits finds previous equal to index and
    // simply returns, instead of switching to the scale of the sheet shown before.
    m_kiboIndex = kibo;
    optKibo[kibo]->setChecked(true);
    // setChecked does not emit clicked, so the limits have to be loaded by this direct call. The
    // grids are not filled yet; mfLoadBody judges them later.
    optKibo_Click(kibo);
    const vb::Variant proof = rs->value("ブルーフローリング");
    // Here 0 means carried out and selects button 0; null, text or another number selects button
    // 1.
    const bool done = !proof.isNull() && vb::IsNumeric(proof) && vb::CDbl(proof) == 0;
    optBlue[done ? 0 : 1]->setChecked(true);
    txtKbn->setValue(vb::Variant(mtypSheetKey.様式枝番号));
    Mod_DBIO::gfCloseRecordset(rs);
    // The box now equals the stored value. Without this mark a freshly loaded thickness could be
    // reported as unwritten.
    m_headWritten.taken();
    return 0;
}

// Binds the three grids in turn and stops at the first failure, leaving the later grids unloaded.
// The reference and compaction columns show what is stored, since mfSetDensity runs on an edit and
// not here.
long frmA030::mfLoadBody()
{
    using Builder = std::string (*)(const SheetKey&);
    const Builder builders[3] = {modA030::gfGetSqlA030Body1, modA030::gfGetSqlA030Body2,
                                 modA030::gfGetSqlA030Body3};
    // Grids 0 and 1 put a record in a column, grid 2 puts it in a row.
    const long directions[3] = {grid::横, grid::横, grid::縦};
    for (int i = 0; i < 3; ++i) {
        // The source is made on the first load and reused when another sheet is shown in the same
        // form.
        if (!m_bodySource[i])
            m_bodySource[i] = std::make_unique<grid::AdodcSource>(adoBody[i]);
        if (const long status =
                Mod_Spread::gfLoadSpreadData(*m_bodySource[i], *ctlSheetLink_[i], *sprBody[i],
                                             builders[i](mtypSheetKey), directions[i]))
            return status;
    }
    // Column 1 is the locked count, so the cursor starts in the first column that can be typed in.
    sprBody[2]->SetActiveCell(ColStation, 1);
    mfCheckKikaku();
    return 0;
}

// Loads the limits for the checked scale, shows those of the means and judges the thicknesses
// again. The scale is read from the buttons; index serves to remember the choice and to find the
// way back when the read fails.
void frmA030::optKibo_Click(int index)
{
    const long scale = optKibo[0]->isChecked() ? 1 : (optKibo[1]->isChecked() ? 2 : 0);
    // The read works on copies, so a failure leaves the limits in use untouched.
    KijuntiRecord main = mudtKijunti;
    KijuntiRecord means[4] = {mudtKijunti3610[0], mudtKijunti3610[1], mudtKijunti3610[2],
                              mudtKijunti3610[3]};
    const long status = modA030Check::gfGetKijyunA030(main, means, mtypSheetKey,
                                                      mtypSheetKey.様式枝番号, scale);
    if (status) {
        // Back to the scale whose limits hold; its limits are loaded again.
        const int previous = m_kiboIndex;
        // With scale 0 in use and a failing click on 1, button 0 is checked and its limits are
        // read again. If that fails too, previous equals index and the method returns, so the call
        // nests at most once.
        if (previous != index) {
            optKibo[previous]->setChecked(true);
            optKibo_Click(previous);
        }
        return;
    }
    mudtKijunti = main;
    for (int k = 0; k < 4; ++k)
        mudtKijunti3610[k] = means[k];
    for (int k = 1; k <= 3; ++k) {
        lblBase3610[k]->clear();
        lblTani3610[k]->clear();
        // A mean without a limit keeps its two labels empty. Limit 0 is copied along but has no
        // label.
        if (mudtKijunti3610[k].Found) {
            lblBase3610[k]->setText(numberText(mudtKijunti3610[k].下限));
            lblTani3610[k]->setText(QString::fromStdString(mudtKijunti3610[k].単位名称));
        }
    }
    m_kiboIndex = index;
    mfCheckKikaku();
}

// Judges the stations against the design thickness, colours the cells and fills the chart. It
// needs the limits, the design value and grid 0 in place, so it is called again whenever one of
// these changes.
void frmA030::mfCheckKikaku()
{
    chart::Chart& ch = *chSekkeiatsu;
    // Going down to zero rows drops the old points. A station skipped below then has no point, and
    // an early return leaves an empty chart.
    Mod_Chart::gsSetChartRowCount(ch, 0);
    Mod_Chart::gsSetChartRowCount(ch, Stations);
    // A limit that was never read judges nothing: the thickness keeps its
    // colour and the chart stays empty until a limit is loaded.
    if (!mudtKijunti.Found)
        return;
    const vb::Variant design = txtPlan->Value();
    if (design.isNull() || !vb::IsNumeric(design))
        return;
    grid::Spread& spr = *sprBody[0];
    for (long n = 1; n <= Stations; ++n) {
        const vb::Variant measured(spr.cellText(n, RowThickness).toStdString());
        // A station not measured yet is passed over; taken as zero it would be judged and charted
        // as a real thickness.
        if (!vb::IsNumeric(measured) || blank(spr.cellText(n, RowThickness)))
            continue;
        const bool passed =
            modA030Check::gfCheckKikakuA030(vb::CDbl(design), vb::CDbl(measured), mudtKijunti);
        spr.setCol(n);
        spr.setRow(RowThickness);
        spr.setForeColor(passed ? Black : Red);
        // Row n of the chart is station n, so gaps between measured stations stay visible in their
        // place.
        modA030Check::gfSetChartA030(ch, mudtKijunti, vb::CDbl(design), vb::CDbl(measured), n);
    }
}

// Test 1 alone supplies the reference. An empty result says there is no number, which mfSetDensity
// treats differently from a density of zero.
std::optional<double> frmA030::referenceDensity() const
{
    vb::Variant value;
    if (!Mod_Spread::gfGetCellNumber(*sprBody[1], 1, RowMaxDensity, value))
        return std::nullopt;
    return vb::CDbl(value);
}

// Recomputes the reference and compaction of the nine rows, since a new reference touches them
// all, and saves both cells. Callers hold the event lock; otherwise these writes could come back
// through sprBody_Change.
void frmA030::mfSetDensity(std::optional<double> reference)
{
    grid::Spread& spr = *sprBody[2];
    ctlSheetLink& link = *ctlSheetLink_[2];
    for (long r = 1; r <= Densities; ++r) {
        // A row is in use as soon as one typed column holds something: station, column 3, position
        // or field density. The computed columns are left out, or a row would keep itself in use.
        const bool used = !blank(spr.cellText(2, r)) || !blank(spr.cellText(3, r)) ||
                          !blank(spr.cellText(4, r)) || !blank(spr.cellText(ColField, r));
        // Without a reference density (test 1 cleared) or without inputs,
        // neither the reference nor the compaction of the row may stay.
        spr.SetText(ColReference, r, used && reference ? numberText(*reference) : QString());
        // With the event lock held, sprBody_Change does not save this cell, so it is saved here.
        Mod_Spread::gfSaveSpreadData(link, ColReference, r);
        QString compaction;
        if (used && reference) {
            const double a = *reference;
            vb::Variant b;
            const double field =
                Mod_Spread::gfGetCellNumber(spr, ColField, r, b) ? vb::CDbl(b) : 0.0;
            // A zero reference would divide by zero, and a zero or missing field density means
            // there is no result; the compaction then stays blank while the reference is still
            // shown. A field density of 2.058 against 2.1 gives 98.
            if (a != 0 && field != 0)
                compaction = numberText(field / a * 100.0);
        }
        spr.SetText(ColCompaction, r, compaction);
        Mod_Spread::gfSaveSpreadData(link, ColCompaction, r);
    }
}

// Writes design thickness, scale and proof rolling in one statement. After a failure the user is
// warned and the box is not marked as taken, so unwrittenValues goes on naming it.
long frmA030::mfSaveHead()
{
    const long status = modA030::gfUpdateHead(mtypSheetKey, txtPlan->Value(),
                                              optKibo[0]->isChecked() ? 1 : 2,
                                              optBlue[0]->isChecked() ? 0 : 1);
    if (status)
        forms::gfMsgWarning("更新に失敗しました", "更新エラー");
    else
        m_headWritten.taken();
    return status;
}

std::vector<keptvalues::Value> frmA030::unwrittenValues()
{
    return m_headWritten.notTaken();
}

// Tries again if the design thickness is still unwritten. It gives no message on failure; the
// value simply stays in the list of unwrittenValues.
void frmA030::writeUnwritten()
{
    if (!m_headWritten.notTaken().empty() && modA030::gfUpdateHead(mtypSheetKey, txtPlan->Value(),
                                                                   optKibo[0]->isChecked() ? 1 : 2,
                                                                   optBlue[0]->isChecked() ? 0 : 1) == 0)
        m_headWritten.taken();
}

// Handles an edited cell in three steps: check its digits, recompute what depends on it, save it.
// Changes made under the event lock leave at once, which also stops the method from calling itself
// through its own writes.
void frmA030::sprBody_Change(int i, long col, long row)
{
    if (mblnEventLock)
        return;
    {
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody[i], i);
    }
    {
        EventLock lock(*this);
        if (i == 0 && row == RowThickness)
            mfCheckKikaku();
        else if (i == 1 && col == 1 && row == RowMaxDensity)
            mfSetDensity(referenceDensity());
        else if (i == 2 && col >= 2 && col <= ColField && col != ColReference)
            mfSetDensity(referenceDensity());
    }
    // Saves the edited cell itself; computed density cells were already saved by mfSetDensity.
    Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[i], col, row);
}

void frmA030::deleteBlock(int i)
{
    grid::Spread& spr = *sprBody[i];
    // The corners are taken before clearing and then passed to the save, so the emptied cells are
    // written as one block.
    auto [c1, r1, c2, r2] = selectedBlock(spr);
    Mod_Spread::gsClearSelCells(spr);
    Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[i], c1, r1, c2, r2);
    EventLock lock(*this);
    // Redraws the chart without the points of thicknesses that were just deleted.
    mfCheckKikaku();
    // Cleared inputs of a density or of test 1 leave no stale compaction.
    if (i == 1 || i == 2)
        mfSetDensity(referenceDensity());
}

// keyCode is a reference: setting it to 0 tells the grid that the key has been dealt with.
void frmA030::sprBody_KeyDown(int i, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[i];
    // While a cell is being edited, Delete belongs to the text in it and must not clear the
    // selected block.
    if (keyCode == KeyDelete && !spr.EditMode()) {
        deleteBlock(i);
        keyCode = 0;
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        // The move comes first, so ActiveRow is already the new row when the input mode is chosen.
        msSetImeByCell(i, spr.ActiveRow());
        msShowActiveCell(i, true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

void frmA030::sprBody_EditMode(int i, long col, long row, int mode)
{
    grid::Spread& spr = *sprBody[i];
    Mod_Spread::gsSelectCellText(spr, col, row, mode);
    // These are the station cells of grids 0 and 2. The lock keeps text set by gsSetNoCell from
    // running sprBody_Change, and the save further down comes after it so that the final text is
    // stored.
    if ((i == 0 && row == 1) || (i == 2 && col == ColStation)) {
        EventLock lock(*this);
        Mod_Spread::gsSetNoCell(spr, col, row, mode);
    }
    // Mode 1 is the start of editing, when there is nothing new to save yet.
    if (mode != 1)
        Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[i], col, row);
}

// The status bar is cleared first, so limits shown for a thickness do not remain when the cursor
// goes to a cell without any.
void frmA030::msDispGridKijunti(int i)
{
    Mod_Common::gsClearStatusBar();
    if (i == 0 && sprBody[0]->ActiveRow() == RowThickness)
        dispKijunti(mudtKijunti);
}

// The yard name in grid 1 gets mode 1, other cells mode 3. The row is a parameter because on
// leaving a cell the handler passes the row being entered, not the active one.
void frmA030::msSetImeByCell(int i, long row)
{
    setIme(i == 1 && row == RowYard ? 1 : 3);
}

void frmA030::msShowActiveCell(int i, bool focus)
{
    grid::Spread& spr = *sprBody[i];
    // Scrolling or moving the focus is skipped while a cell is open for editing.
    if (spr.EditMode())
        return;
    if (focus)
        spr.setFocus();
    const long s = spr.ActiveCol();
    // With column 5 leftmost, an active column 5 gives mode 2 and column 6 gives mode 0.
    const long hMode = s <= spr.LeftCol() ? 2 : 0;
    const long vMode = spr.ActiveRow() >= spr.MaxRows() ? 1 : 0;
    showCell(spr, s, spr.ActiveRow(), vMode, hMode);
}

// Writes the record bound to adoHead first, then the values that the form saves with its own
// statement. A failure of the latter is told by mfSaveHead and does not stop the closing here.
void frmA030::Form_Unload()
{
    MOD_ADO::gsUpdateAdodc(adoHead);
    mfSaveHead();
    Mod_Common::gsClearStatusBar();
}
