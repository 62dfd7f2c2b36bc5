/*
 * Runs the entry form of a channel page: length items with totals, legend and diagram, stations
 * and intervals of the longitudinal section, and cross sections. gfFormShow takes the page key,
 * prepares the form, loads head and body, recomputes the gradients and shows it; wireGrids then
 * routes the grids' events to the handlers. Handlers write derived cells under an EventLock, so
 * that those writes do not count as typing. The longitudinal grids store their cells through
 * msWriteJudan in one transaction, the others through their bound data. Differences outside the
 * limits turn red.
 */
#include "sheets/channel/ASuiro/frmASuiro.h"

#include "sheets/channel/ASuiro/rptASuiro.h"
#include "sheets/channel/ASuiro/rptASuiroS.h"
#include "sheets/family/PrintCuts.h"

#include "sheets/family/ColumnFit.h"

#include "core/KeptValues.h"
#include "core/MOD_ADO.h"
#include "core/Mod_Common.h"
#include "core/Mod_CommonForms.h"
#include "ado/Errors.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "ctlSheetLink.h"
#include "forms/MsgBox.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "sheets/family/ColumnCaptions.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/channel/ASuiro/LayingDiagram.h"
#include "sheets/channel/ASuiro/modASuiro.h"
#include "sheets/channel/ASuiro/modASuiroCheck.h"
#include "sheets/channel/ChannelGrid.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Format.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using family::newLabel;

// The handlers test KeyLeft to KeyDown as a range, which takes in 39, the right arrow, without a
// name of its own.
constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyDown = 40;
constexpr long Red = 255;
constexpr long Black = 0;
constexpr int Width = 1120;

// Length grid columns.
constexpr long ColCounter = 3;
constexpr long ColCode = 4;
constexpr long ColName = 5;
constexpr long ColType = 6;
constexpr long ColSymbol = 7;
constexpr long ColDesign = 8;
constexpr long ColMeasured = 9;
constexpr long ColDiff = 10;

// Station grid rows, interval grid rows.
constexpr long RowStation = 1;
constexpr long RowHeight = 3;
constexpr long RowDistance = 1;
constexpr long RowFall = 2;
constexpr long RowGradient = 3;
constexpr long RowPlan = 4;

// The difference column of cross-section item n (1..6) is 3n + 5.
long oudanItemOfColumn(long col)
{
    // Columns 6 to 8 give 1 and 21 to 23 give 6. Any other column, such as the station's 4 and 5,
    // gives 1, so callers can use the result minus one as an index into m_oudan without a check.
    return col >= 6 && col <= 23 ? (col - 6) / 3 + 1 : 1;
}

bool isOudanDiffColumn(long col)
{
    // True for 8, 11, 14, 17, 20 and 23.
    return col >= 8 && col <= 23 && (col - 8) % 3 == 0;
}

// A number as "#0.000" prints it (halves away from zero), read back.
double threeDecimals(double v)
{
    return vb::CDbl(vb::Variant(vb::Format(vb::Variant(v), "#0.000")));
}

std::optional<double> numberOf(const vb::Variant& v)
{
    // No value means no limit, which differs from a limit of 0. A text that is not a number counts
    // as no limit too.
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    try {
        return vb::CDbl(v);
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

QString limitText(const std::optional<double>& v)
{
    return v ? family::numberText(*v) : QString();
}

} // namespace

frmASuiro::frmASuiro(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmASuiro"));
    // The controls have to exist before the calls below, which dereference the grids.
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptASuiro layout;
        family::tellPrintCuts(*this, {&layout},
                              {{QStringLiteral("txtHead_0"), QStringLiteral("lbl路線名")},
                               {QStringLiteral("txtHead_1"), QStringLiteral("f型式")}});
        // The profile's stations and the cross sections print in
        // sub-reports of their own: a station and its added distance in
        // boxes of their own.
        const rptASuiroS5 profile;
        const rptASuiroS7 sections;
        family::tellPrintCuts(*sprJudanBody[0], {&profile}, [](long, long r) {
            // Row 1 and row 2 name the box they print in; the height row returns an empty name
            // because no box is compared for it.
            return r == 1 ? QStringLiteral("f測点") : r == 2 ? QStringLiteral("f追加距離") : QString();
        });
        family::tellPrintCuts(*sprOudanBody, {&sections}, [](long c, long) {
            return c == 4 ? QStringLiteral("f測点") : c == 5 ? QStringLiteral("f追加距離") : QString();
        });
        // A length row prints in a block of the summary once it holds a
        // length (its type only with a kind), its kind also in the legend
        // once it holds a measured one (the legend's box is the narrower).
        family::tellPrintCuts(*sprEntyoBody, {&layout}, [this](long c, long r) {
            const auto holds = [this, r](long col) { return !sprEntyoBody->cellText(col, r).trimmed().isEmpty(); };
            const bool measured = holds(ColMeasured);
            if (!measured && !holds(ColDesign))
                return QString();
            if (c == ColName)
                return measured ? QStringLiteral("f凡例工種名1") : QStringLiteral("f工種名1");
            return c == ColType && holds(ColName) ? QStringLiteral("f型式1") : QString();
        });
    }
}

frmASuiro::~frmASuiro()
{
    // m_rows works on the length grid, so it goes before the controls are deleted. The controls in
    // turn go before the data members they are bound to.
    m_rows.reset();
    deleteControlsBeforeData();
}

QString frmASuiro::kindName(long edaNo)
{
    static const char* const names[] = {"用 水",        "排 水",    "ほ場整備用水",
                                        "ほ場整備排水", "幹線用水", "幹線排水"};
    // A number outside 1 to 6 gives an empty name, and mfInitForm then leaves the brackets out of
    // the title.
    return edaNo >= 1 && edaNo <= 6 ? QString::fromUtf8(names[edaNo - 1]) : QString();
}

void frmASuiro::buildControls()
{
    lblTitle = newLabel(this, QStringLiteral("lblTitle"),
                        QStringLiteral("水 路 工 出 来 形 管 理 表"), QRect(20, 8, 560, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(15);
    tf.setBold(true);
    lblTitle->setFont(tf);
    buildPageAndMeasurer(Width, lblPage, dbcSokutei);
    // The two frames are made by the call above and are reachable only by object name; when one is
    // not found it keeps its place.
    if (auto* fraPage = findChild<QFrame*>(QStringLiteral("fraPage")))
        fraPage->move(Width - 140, 8);
    if (auto* fraSokutei = findChild<QFrame*>(QStringLiteral("fraSokutei")))
        fraSokutei->move(20, 44);
    const char* heads[2] = {"路線名", "型 式"};
    for (int i = 0; i < 2; ++i) {
        newLabel(this, QStringLiteral("lblHead_%1").arg(i), QString::fromUtf8(heads[i]),
                 QRect(400 + i * 340, 48, 50, 20));
        txtHead[i] = new input::TextBox(this);
        txtHead[i]->setObjectName(QStringLiteral("txtHead_%1").arg(i));
        txtHead[i]->setGeometry(455 + i * 340, 46, 270, 24);
    }

    auto* fraEntyo = new QFrame(this);
    fraEntyo->setObjectName(QStringLiteral("fraEntyo"));
    fraEntyo->setGeometry(10, 80, Width - 20, 240);
    buildEntyo(fraEntyo);
    auto* fraJudan = new QFrame(this);
    fraJudan->setObjectName(QStringLiteral("fraJudan"));
    fraJudan->setGeometry(10, 326, Width - 20, 330);
    buildJudan(fraJudan);
    auto* fraOudan = new QFrame(this);
    fraOudan->setObjectName(QStringLiteral("fraOudan"));
    fraOudan->setGeometry(10, 662, Width - 20, 390);
    buildOudan(fraOudan);
    buildFooter(1058, Width, lblFoodNm, lblFoodVer);
    resize(Width, 1088);
    // Comes last because it connects the events of controls that the section builders above have
    // created.
    wireGrids();
}

void frmASuiro::buildEntyo(QWidget* frame)
{
    sprEntyoBody = new grid::Spread(frame);
    sprEntyoBody->setObjectName(QStringLiteral("sprEntyoBody"));
    sprEntyoBody->setGeometry(0, 0, 600, 236);
    newLabel(frame, QStringLiteral("lblSum"), QStringLiteral("総 延 長"), QRect(610, 0, 80, 20));
    sprSum = new grid::Spread(frame);
    sprSum->setObjectName(QStringLiteral("sprSum"));
    sprSum->setGeometry(610, 22, 330, 50);
    sprSum->setMaxCols(3);
    sprSum->setMaxRows(1);
    const char* sumHeads[] = {"設計値", "管理値", "差"};
    for (long c = 1; c <= 3; ++c) {
        sprSum->SetText(c, 0, QString::fromUtf8(sumHeads[c - 1]));
        sprSum->setColWidth(c, 9);
    }
    // The totals show the decimals of the lengths they add up.
    sprSum->setCol(-1);
    // A column and row of -1 make the following settings apply to the whole grid rather than to
    // one cell.
    sprSum->setRow(-1);
    sprSum->setCellType(grid::CellTypeFloat);
    sprSum->setTypeFloatDecimalPlaces(2);
    auto* fraHanrei = new QFrame(frame);
    fraHanrei->setObjectName(QStringLiteral("fraHanrei"));
    fraHanrei->setGeometry(610, 80, Width - 640, 156);
    newLabel(fraHanrei, QStringLiteral("lblHanrei"), QStringLiteral("凡例"), QRect(0, 0, 40, 20));
    sprHanrei = new grid::Spread(fraHanrei);
    sprHanrei->setObjectName(QStringLiteral("sprHanrei"));
    sprHanrei->setGeometry(0, 22, Width - 640, 130);
    // Eight pairs of name and symbol. msMakeHanrei stops filling at this number and msFitLegend
    // shares the width among it, so the three have to change together.
    sprHanrei->setMaxCols(16);
    sprHanrei->setMaxRows(1);
    // Eight pairs side by side leave a name a few characters a line: the
    // names wrap down the legend's one tall row rather than being cut to
    // "…", and the sheet's letters and row number, which say nothing here,
    // give their room to the names.
    QTableView& legend = *sprHanrei->view();
    legend.horizontalHeader()->hide();
    legend.horizontalHeader()->setMinimumSectionSize(1);
    legend.verticalHeader()->hide();
    legend.setWordWrap(true);
    legend.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    legend.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msFitLegend();
    // Both grids show computed values only, so they are locked and take no focus.
    for (auto* g : {sprSum, sprHanrei}) {
        g->setCol(-1);
        g->setRow(-1);
        g->setLock(true);
        g->setFocusPolicy(Qt::NoFocus);
    }
}

// The legend's columns share its width: each symbol as wide as a full-width
// letter, the names the rest. Worked out again whenever the legend is
// filled, since the grid's font (and with it its column widths) is settled
// only once the form is shown.
void frmASuiro::msFitLegend()
{
    QTableView& legend = *sprHanrei->view();
    const int symbolPx = legend.fontMetrics().horizontalAdvance(QChar(0xFF2D)) + 10; // "Ｍ"
    const int room = sprHanrei->width() - 2 * legend.frameWidth();
    // Each name gets an equal share of what is left after the symbols still to come, so the
    // rounding loss moves on and the last name uses it up. With 490 pixels and symbols of 22, the
    // names share 314: six get 39 and the last two 40, and the columns fill the width exactly.
    for (int i = 0, left = room; i < 16; ++i) {
        const int px = i % 2 ? symbolPx : (left - (16 - i) / 2 * symbolPx) / ((16 - i + 1) / 2);
        legend.setColumnWidth(i, px);
        left -= px;
    }
    // The factor of 3/4 turns pixels into points at 96 dots an inch.
    sprHanrei->setRowHeight(1, (sprHanrei->height() - 2 * legend.frameWidth()) * 3.0 / 4.0);
}

void frmASuiro::buildJudan(QWidget* frame)
{
    newLabel(frame, QStringLiteral("lblJudan"), QStringLiteral("縦　　断　　管　　理"),
             QRect(0, 0, 200, 20));
    newLabel(frame, QStringLiteral("lblHusetu"), QStringLiteral("布設模式図"), QRect(0, 24, 90, 20));
    newLabel(frame, QStringLiteral("lblHusetuNote"),
             QStringLiteral("縮尺はフリーサイズで枠内に納めること"), QRect(0, 44, 90, 40))
        ->setWordWrap(true);
    picHusetu = newLabel(frame, QStringLiteral("picHusetu"), QString(), QRect(100, 22, 897, 66));
    picHusetu->setFrameShape(QFrame::Box);
    // Grid 0 has one column for a station and three rows, grid 1 one column for an interval and
    // four rows. Interval k lies between stations k and k + 1, and fallText and msCalcIntervals
    // rely on that numbering. The empty caption merely fills the array and is not read.
    const int rows[2] = {3, 4};
    const int cols[2] = {modASuiro::Stations, modASuiro::Intervals};
    const char* captions[2][4] = {{"管理測点", "追加距離", "実測敷高", ""},
                                  {"実測距離", "有効落差", "実測勾配", "計画勾配"}};
    for (int i = 0; i < 2; ++i) {
        auto* g = new grid::Spread(frame);
        g->setObjectName(QStringLiteral("sprJudanBody_%1").arg(i));
        g->setGeometry(i == 0 ? 0 : 28, i == 0 ? 94 : 200, i == 0 ? 1090 : 1062, i == 0 ? 100 : 124);
        g->setMaxCols(cols[i]);
        g->setMaxRows(rows[i]);
        for (int r = 1; r <= rows[i]; ++r)
            g->SetText(0, r, QString::fromUtf8(captions[i][r - 1]));
        for (long c = 1; c <= cols[i]; ++c) {
            g->setColWidth(c, 7.4);
            g->SetText(c, 0, QString::number(c));
        }
        // All stations and intervals show in the section's width.
        family::fitColumnsToFrame(*g, 1, 6, false);
        sprJudanBody[i] = g;
        m_links[i] = family::newSheetLink(frame, QStringLiteral("ctlSheetLink_%1").arg(i));
    }
    // The fall and the measured gradient are the form's own.
    sprJudanBody[1]->setCol(-1);
    // The lock covers the gradient row. A fall typed over the computed one is accepted, and
    // sprJudanBody_Change derives the gradient from it.
    sprJudanBody[1]->setRow(RowGradient);
    sprJudanBody[1]->setLock(true);
}

void frmASuiro::buildOudan(QWidget* frame)
{
    newLabel(frame, QStringLiteral("lblOudan"), QStringLiteral("横　　断　　管　　理"),
             QRect(0, 0, 200, 20));
    for (int n = 0; n < 6; ++n) {
        // Six blocks of 160 pixels end at the frame's right edge.
        const int x = 140 + n * 160;
        lblKomoku[n] = newLabel(frame, QStringLiteral("lblKomoku_%1").arg(n),
                                QStringLiteral("ＸＸＸＸＸＸＸＸＸ"), QRect(x, 22, 110, 20));
        lblOver[n] = newLabel(frame, QStringLiteral("lblOver_%1").arg(n), QString(),
                              QRect(x + 110, 22, 30, 18));
        lblOverTani[n] = newLabel(frame, QStringLiteral("lblOverTani_%1").arg(n), QString(),
                                  QRect(x + 140, 22, 20, 18));
        lblUnder[n] = newLabel(frame, QStringLiteral("lblUnder_%1").arg(n), QString(),
                               QRect(x + 110, 40, 30, 18));
        lblUnderTani[n] = newLabel(frame, QStringLiteral("lblUnderTani_%1").arg(n), QString(),
                                   QRect(x + 140, 40, 20, 18));
    }
    sprOudanBody = new grid::Spread(frame);
    sprOudanBody->setObjectName(QStringLiteral("sprOudanBody"));
    sprOudanBody->setGeometry(0, 62, Width - 20, 324);
    // "管理位置" heads both station columns: the number and the distance.
    grid::setHeaderBands(*sprOudanBody, 1, {{4, 5, 0, 0, QStringLiteral("管理位置")}});
    // Each item's name and limits stand over its three columns as the grid
    // scrolls sideways: the name on the left, the limits and their unit at
    // the right end.
    using Edge = family::ColumnCaptions::Edge;
    auto* captions = new family::ColumnCaptions(*sprOudanBody);
    for (int n = 0; n < 6; ++n) {
        // Item n = 0 spans columns 6 to 8 and n = 5 spans 21 to 23, the same layout that
        // oudanItemOfColumn reads backwards.
        const long first = 3 * n + 6, last = first + 2;
        captions->add(lblKomoku[n], first, last, Edge{false, 0}, Edge{true, -46});
        // The item's name tells its 設計, 管理 and 差 from the other items':
        // the leaving question names a value by it.
        keptvalues::tieCaption(*lblKomoku[n], *sprOudanBody, first, last);
        for (QLabel* limit : {lblOver[n], lblUnder[n]})
            captions->add(limit, first, last, Edge{true, -46}, Edge{true, -20});
        for (QLabel* unit : {lblOverTani[n], lblUnderTani[n]})
            captions->add(unit, first, last, Edge{true, -20}, Edge{true, 0});
    }
}

void frmASuiro::wireGrids()
{
    wireMeasurerCombo(*dbcSokutei, adoEntyoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(txtHead[0]); });
    // The measurer's focus clears the limits a grid left in the status bar.
    connect(dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    for (int i = 0; i < 2; ++i) {
        input::TextBox* box = txtHead[i];
        connect(box, &input::EditBox::evGotFocus, this, [this, box, i] {
            guard([&] {
                showControl(*box, 2, i == 0 ? 2 : 0);
                setIme(1);
            });
        });
        // Leaving a head box stores the head record. Form_Unload does the same for a form closed
        // while the focus is still in the box.
        connect(box, &input::EditBox::evLostFocus, this,
                [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoEntyoHead); }); });
        connect(box, &input::EditBox::evKeyDown, this, [this, i](int& k, int) {
            guard([&] {
                // Return leads from the route name to the type and from there into the length
                // grid.
                if (k == KeyReturn)
                    Mod_Spread::gsSetFocusIfAble(i == 0 ? static_cast<QWidget*>(txtHead[1])
                                                        : sprEntyoBody);
            });
        });
    }

    grid::Spread* all[] = {sprEntyoBody, sprJudanBody[0], sprJudanBody[1], sprOudanBody};
    // What the four entry grids have in common is connected here; the events particular to one
    // grid follow below.
    for (grid::Spread* g : all) {
        connect(g, &grid::Spread::evLeaveCell, this,
                [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
        connect(g, &grid::Spread::evLostFocus, this,
                [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
        // Whole rows of the length grid are deleted by their カウンタ, never
        // cut, copied or pasted.
        connect(g, &grid::Spread::evRightClick, this, [this, g](int, long, long, long, long) {
            guard([&] {
                if (g == sprEntyoBody)
                    showRowPopupMenu(*g);
                else
                    showPopupMenu();
            });
        });
        connect(g, &grid::Spread::evCustomFunction, this,
                [this, g](const QString& name, int count, long c, long r, int& status) {
                    guard([&] { Mod_Spread::gsCustomFunction(*g, name, count, c, r, status); });
                });
    }

    connect(sprEntyoBody, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprEntyoBody_Change(c, r); }); });
    connect(sprEntyoBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprEntyoBody_KeyDown(k, s); }); });
    connect(sprEntyoBody, &grid::Spread::evClick, this,
            [this](long, long) { guard([&] { msDispEntyoKijunti(); }); });
    connect(sprEntyoBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            // Focus gained by a mouse press does not scroll, so the page stays still under the
            // pointer.
            if (!Mod_Spread::gfFocusByPress())
                msScrollToActiveCell(*sprEntyoBody, 1, false);
            msDispEntyoKijunti();
            setIme(3);
        });
    });
    connect(sprEntyoBody, &grid::Spread::evEditMode, this, [this](long c, long r, int m, bool) {
        guard([&] {
            {
                // The digit check may rewrite the cell. Under the lock sprEntyoBody_Change returns
                // at once instead of treating that as another entry. The lock ends before the text
                // is selected.
                EventLock lock(*this);
                Mod_Spread::gsCheckActiveDigit(*sprEntyoBody, 3);
            }
            Mod_Spread::gsSelectCellText(*sprEntyoBody, c, r, m);
        });
    });

    for (int i = 0; i < 2; ++i) {
        grid::Spread* g = sprJudanBody[i];
        connect(g, &grid::Spread::evChange, this,
                [this, i](long c, long r) { guard([&] { sprJudanBody_Change(i, c, r); }); });
        connect(g, &grid::Spread::evKeyDown, this,
                [this, i](int& k, int s) { guard([&] { sprJudanBody_KeyDown(i, k, s); }); });
        connect(g, &grid::Spread::evEditMode, this, [this, i](long c, long r, int m, bool) {
            guard([&] { sprJudanBody_EditMode(i, c, r, m); });
        });
        connect(g, &grid::Spread::evGotFocus, this, [this] {
            guard([&] {
                Mod_Common::gsClearStatusBar();
                setIme(3);
            });
        });
    }
    connect(sprJudanBody[0], &grid::Spread::evKeyPress, this, [this](int& a) {
        guard([&] {
            // Sign and point are dropped in the station row only; the heights two rows below need
            // both.
            if (sprJudanBody[0]->ActiveRow() == RowStation)
                dropSignAndPoint(a);
        });
    });

    connect(sprOudanBody, &grid::Spread::evChange, this, [this](long c, long r) {
        guard([&] {
            // Judges a difference when it changes. Design and measured cells carry no colour of
            // their own, so their changes need nothing here.
            if (!mblnEventLock && isOudanDiffColumn(c))
                msCheckOudanCell(c, r);
        });
    });
    connect(sprOudanBody, &grid::Spread::evClick, this,
            [this](long c, long) { guard([&] { msDispOudanKijunti(c); }); });
    connect(sprOudanBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            msDispOudanKijunti(sprOudanBody->ActiveCol());
            setIme(3);
        });
    });
    connect(sprOudanBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprOudanBody_KeyDown(k, s); }); });
    connect(sprOudanBody, &grid::Spread::evEditMode, this, [this](long c, long r, int m, bool) {
        guard([&] {
            Mod_Spread::gsSelectCellText(*sprOudanBody, c, r, m);
            // Column 4 holds the station number, whose cell is adjusted as editing starts and
            // ends. The lock keeps that from raising a change.
            if (c == 4) {
                EventLock lock(*this);
                Mod_Spread::gsSetNoCell(*sprOudanBody, c, r, m);
            }
        });
    });
}

long frmASuiro::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit rules are registered before the load, since the checks after it look them up.
    // Their first argument, 0, 1 or 3, is the number each grid passes to the check: stations,
    // intervals and length items.
    Mod_Spread::gsClearDigitSpecs();
    Mod_Spread::gfRegistRowDigit(0, RowHeight, 4, 3);
    Mod_Spread::gfRegistRowDigit(1, RowDistance, 4, 3);
    Mod_Spread::gfRegistColDigit(3, ColDesign, 4, 2);
    Mod_Spread::gfRegistColDigit(3, ColMeasured, 4, 2);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // A failure in preparing or loading returns 1 before show(), so a half-filled form does not
    // appear.
    if (mfInitForm())
        return 1;
    if (mfLoadData())
        return 1;
    {
        EventLock lock(*this);
        Mod_Spread::gsCheckAllDigits(*sprJudanBody[0], 0);
        Mod_Spread::gsCheckAllDigits(*sprJudanBody[1], 1);
        Mod_Spread::gsCheckAllDigits(*sprEntyoBody, 3);
    }
    // The stored gradients follow the stored distances and falls.
    msCalcIntervals(1, modASuiro::Intervals, false, 0);
    for (grid::Spread* g :
         {sprEntyoBody, sprSum, sprHanrei, sprJudanBody[0], sprJudanBody[1], sprOudanBody})
        Mod_Spread::gsResetSelBlock(*g);
    show();
    return 0;
}

bool frmASuiro::judgesLength() const
{
    // These two are the 用水 and 排水 pages. mtypKijun is loaded for them alone, so code that reads it
    // has to ask here first.
    return mtypSheetKey.様式枝番号 == 1 || mtypSheetKey.様式枝番号 == 2;
}

long frmASuiro::mfInitForm()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    if (judgesLength())
        if (const long status = modASuiroCheck::gfGetKijyunASuiro(mtypKijun, mtypSheetKey))
            return status;
    const QString kind = kindName(mtypSheetKey.様式枝番号);
    lblTitle->setText(QStringLiteral("水 路 工 出 来 形 管 理 表") +
                      (kind.isEmpty() ? QString() : QStringLiteral("（") + kind + QStringLiteral("）")));
    mfLoadKousyuKigou();
    return 0;
}

long frmASuiro::mfLoadKousyuKigou()
{
    Mod_DBIO::AdoRecordset rs;
    if (const long status =
            Mod_DBIO::gfOpenRecordset(rs, Mod_Common::gfSqlKousyuKigouList(), Mod_DBIO::gAdoCon))
        return status;
    // Entry 0 is a blank kind for names that are typed rather than picked. The list shown in the
    // grid has no such entry, so list index n belongs to m_kousyu[n + 1].
    m_kousyu.assign(1, Kousyu{});
    m_kousyuList.clear();
    try {
        for (; !rs->eof(); rs->MoveNext()) {
            const vb::Variant code = Mod_ValCheck::gfNz(rs->value("工種コード"), 0);
            Kousyu k;
            k.code = vb::CLng(code);
            k.name = QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("工種名")));
            k.symbol = QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("記号")));
            // The list is one text with a tab after each name. It has to keep the order of
            // m_kousyu, because a pick is known by its index alone.
            m_kousyuList += k.name + QLatin1Char('\t');
            m_kousyu.push_back(k);
        }
    } catch (const vb::Error& e) {
        Mod_DBIO::gfCloseRecordset(rs);
        // The array and the list are reset together: a list half read would no longer match its
        // entries.
        m_kousyu.assign(1, Kousyu{});
        m_kousyuList.clear();
        return e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

void frmASuiro::setKousyuList()
{
    // Without kinds the column keeps its plain cells and names can still be typed.
    if (m_kousyuList.isEmpty())
        return;
    grid::Spread& spr = *sprEntyoBody;
    spr.setCol(ColName);
    spr.setRow(-1);
    spr.setCellType(grid::CellTypeComboBox);
    spr.setTypeComboBoxList(m_kousyuList);
    // A stored name the master no longer holds stays as it is.
    spr.setTypeComboBoxEditable(true);
}

long frmASuiro::mfLoadData()
{
    // Also called after rows were deleted, so the loading below has to work on a form that is
    // already filled.
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmASuiro::mfLoadHead()
{
    if (const long status =
            MOD_ADO::gfOpenAdodc(adoEntyoHead, modASuiro::gfGetSqlEntyoHead(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoEntyoHead, adoSokutei))
        return status;
    txtHead[0]->setDataSource(&adoEntyoHead);
    txtHead[0]->setDataField("路線名");
    txtHead[1]->setDataSource(&adoEntyoHead);
    txtHead[1]->setDataField("型式");
    if (const long status =
            MOD_ADO::gfOpenAdodc(adoOudanHead, modASuiro::gfGetSqlOudanHead(mtypSheetKey)))
        return status;
    // Fills m_oudan, against which mfLoadBody judges the cross sections; the head therefore has to
    // be loaded before the body.
    msShowOudanHead();
    return 0;
}

void frmASuiro::msShowOudanHead()
{
    const auto rs = adoOudanHead.Recordset();
    for (int n = 0; n < 6; ++n) {
        const std::string i = std::to_string(n + 1);
        Limits& l = m_oudan[n];
        // Limits are cleared first, so an item without a head record ends up with no limits and
        // empty labels instead of those of an earlier load.
        l = Limits{};
        QString caption;
        if (rs && rs->isOpen() && !rs->eof()) {
            caption = QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("項目" + i)));
            l.upper = numberOf(rs->value("規格値上限" + i));
            l.lower = numberOf(rs->value("規格値下限" + i));
            l.unit = QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("規格値単位" + i)));
        }
        lblKomoku[n]->setText(caption);
        lblOver[n]->setText(limitText(l.upper));
        lblUnder[n]->setText(limitText(l.lower));
        lblOverTani[n]->setText(l.unit);
        lblUnderTani[n]->setText(l.unit);
    }
}

long frmASuiro::mfLoadBody()
{
    // Length items.
    grid::Spread& spr = *sprEntyoBody;
    spr.setMaxRows(1);
    const std::vector<const char*> heads = {"工 種 名", "型 式", "記号", "設計値", "管理値", "差"};
    const std::vector<double> widths = {16, 12, 5, 8, 8, 8};
    if (const long status = bindPageGrid(spr, adoEntyoBody, m_entyoSource,
                                         modASuiro::gfGetSqlEntyoBody(mtypSheetKey), ColName,
                                         heads, widths))
        return status;
    if (MOD_ADO::gfGetMaxCounter(mtypSheetKey, modASuiro::EntyoBody) <= 0)
        return -1;
    // Symbol and difference are derived by sprEntyoBody_Change, so they are closed to typing.
    for (long c : {ColSymbol, ColDiff}) {
        spr.setCol(c);
        spr.setRow(-1);
        spr.setLock(true);
    }
    // The difference shows the decimals of the lengths it comes from; the
    // data keeps the number.
    spr.setCol(ColDiff);
    spr.setRow(-1);
    spr.setCellType(grid::CellTypeFloat);
    spr.setTypeFloatDecimalPlaces(2);
    setKousyuList();
    spr.SetActiveCell(ColName, 1);
    // Made at the first load and kept for later ones. The counters belong to the rows just bound,
    // so they are read again each time.
    if (!m_rows)
        m_rows = std::make_unique<family::GrowingRows>(
            spr, modASuiro::EntyoBody, family::GrowingRows::boundStore(spr, mtypSheetKey));
    m_rows->readCounters(ColCounter);
    // Only the width changes: the column holds the stored differences.
    Mod_Spread::gsSetColWidthByRows(spr, ColDiff, 10, 7.0, 9.0);

    // Stations and intervals, copied through the grid bridges; a copy that
    // fails fails the load instead of showing a half-filled page.
    const std::string sql[2] = {modASuiro::gfGetSqlJudanBody1(mtypSheetKey),
                                modASuiro::gfGetSqlJudanBody2(mtypSheetKey)};
    // Together with the start column 3 this gives three fields for the three station rows (3 to 5)
    // and four for the interval rows (3 to 6).
    const long endCol[2] = {5, 6};
    for (int i = 0; i < 2; ++i) {
        if (!m_judanSource[i])
            m_judanSource[i] = std::make_unique<grid::AdodcSource>(adoJudanBody[i]);
        m_links[i]->setProp_StartCol(3);
        m_links[i]->setProp_EndCol(endCol[i]);
        if (const long status =
                Mod_Spread::gfLoadSpreadData(*m_judanSource[i], *m_links[i], *sprJudanBody[i],
                                             sql[i], grid::横))
            return status;
    }

    // Cross-section rows.
    const std::vector<const char*> oudanHeads = {
        "管理位置", "",        "設　計", "管　理", "差",     "設　計", "管　理", "差",
        "設　計",   "管　理", "差",     "設　計", "管　理", "差",     "設　計", "管　理",
        "差",       "設　計", "管　理", "差",     "設　計", "管　理", "差"};
    // The twenty headings cover columns 4 to 23: two for the station and three for each of the six
    // items.
    if (const long status = bindPageGrid(*sprOudanBody, adoOudanBody, m_oudanSource,
                                         modASuiro::gfGetSqlOudanBody(mtypSheetKey), 4,
                                         std::vector<const char*>(oudanHeads.begin(),
                                                                  oudanHeads.end()),
                                         std::vector<double>(oudanHeads.size(), 5.2)))
        return status;
    sprOudanBody->SetActiveCell(4, 1);

    msRefreshEntyo();
    // The colours are not part of the data, so each load has to judge the rows again.
    if (judgesLength())
        for (long r = 1; r <= spr.MaxRows(); ++r)
            msCheckEntyoRow(r);
    for (long r = 1; r <= sprOudanBody->MaxRows(); ++r)
        for (long c = 8; c <= 23; c += 3)
            msCheckOudanCell(c, r);
    return 0;
}

void frmASuiro::msScrollToActiveCell(grid::Spread& grid, int section, bool focus)
{
    // A cell being edited stays where it is; neither focus nor scroll position changes.
    if (grid.EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&grid);
    const long col = grid.ActiveCol(), row = grid.ActiveRow();
    long vMode = 0, hMode = 0, top = -1;
    // The section number picks the rules: 1 for the length grid, 2 for the two longitudinal grids,
    // anything else for the cross sections.
    switch (section) {
    case 1:
        hMode = col <= 5 ? 2 : 0;
        // The first item shows with the grid's headings above it.
        if (row == 1) {
            vMode = 2;
            // The position on the form is turned from pixels into twips: a grid 80 pixels down
            // gives 1200.
            top = grid.mapTo(this, QPoint(0, 0)).y() * 15;
        }
        break;
    case 2:
        if (col == grid.MaxCols())
            hMode = 1;
        if (col <= grid.LeftCol())
            hMode = 2;
        break;
    default:
        hMode = col >= 22 ? 1 : col <= 4 ? 2 : 0;
        vMode = row == grid.MaxRows() ? 1 : 0;
        break;
    }
    scrollToCell(grid, col, row, vMode, hMode, top, 0);
}

// ---- Length section ----

double frmASuiro::mfCalcEntyoSum()
{
    grid::Spread& spr = *sprEntyoBody;
    double design = 0, measured = 0;
    for (long r = 1; r <= spr.MaxRows(); ++r) {
        // A row without a work kind does not count, even when it holds lengths.
        if (spr.cellText(ColName, r).trimmed().isEmpty())
            continue;
        vb::Variant v;
        if (Mod_Spread::gfGetCellNumber(spr, ColDesign, r, v))
            design += vb::CDbl(v);
        if (Mod_Spread::gfGetCellNumber(spr, ColMeasured, r, v))
            measured += vb::CDbl(v);
    }
    sprSum->SetText(1, 1, family::numberText(channel::cutRemainder(design)));
    sprSum->SetText(2, 1, family::numberText(channel::cutRemainder(measured)));
    // The total difference is taken from the two sums, not from the difference column. Designs of
    // 10.5 and 20 against 31 measured give 0.5.
    sprSum->SetText(3, 1, family::numberText(channel::cutRemainder(measured - design)));
    // The caller gets the sum as added up, before cutRemainder; msDrawDiagram scales the strip by
    // it.
    return measured;
}

void frmASuiro::msMakeHanrei()
{
    grid::Spread& spr = *sprEntyoBody;
    struct Row
    {
        long code;
        QString name, symbol;
    };
    std::vector<Row> rows;
    for (long r = 1; r <= spr.MaxRows(); ++r) {
        vb::Variant v;
        // The legend explains the diagram, so a row without a measured length is left out of both.
        if (!Mod_Spread::gfGetCellNumber(spr, ColMeasured, r, v))
            continue;
        rows.push_back({spr.cellText(ColCode, r).trimmed().toLong(), spr.cellText(ColName, r),
                        spr.cellText(ColSymbol, r)});
    }
    // By the work-kind code as a number; rows of one code keep their order.
    // A kind typed rather than picked (code 0) follows the list's kinds, as
    // on the printed sheet.
    const auto key = [](const Row& r) { return std::pair(r.code == 0, r.code); };
    // The key puts code 0 last: codes 3, 0, 1, 3 come out as 1, 3, 3, 0. The sort has to be stable
    // to keep grid order within one code.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row& a, const Row& b) { return key(a) < key(b); });
    Mod_Spread::gfClearSpread(*sprHanrei);
    long pos = 1;
    QString last;
    for (const Row& row : rows) {
        // Pairs start at columns 1, 3 and so on up to 15, so the eighth ends in column 16 and any
        // further kind is dropped.
        if (pos >= 16)
            break;
        // Equal codes stand next to each other after the sort, so comparing with the name written
        // last is enough to list a repeated kind once.
        if (row.name == last || row.name.trimmed().isEmpty())
            continue;
        last = row.name;
        sprHanrei->SetText(pos, 1, row.name);
        sprHanrei->SetText(pos + 1, 1, row.symbol);
        pos += 2;
    }
    msFitLegend();
}

void frmASuiro::msDrawDiagram()
{
    // The diagram fills the box inside its border line.
    const QSize room = picHusetu->contentsRect().size();
    // Fifteen twips go to a pixel: a room of 895 by 64 pixels stands for 13425 by 960 twips. The
    // total is summed afresh for the scale.
    QImage image;
    channel::gfDrawSuiroItems(image, QSizeF(room.width() * 15.0, room.height() * 15.0), room, *sprEntyoBody,
                              mfCalcEntyoSum());
    picHusetu->setPixmap(QPixmap::fromImage(image));
}

void frmASuiro::msRefreshEntyo()
{
    mfCalcEntyoSum();
    msMakeHanrei();
    msDrawDiagram();
}

void frmASuiro::msCheckEntyoRow(long row)
{
    grid::Spread& spr = *sprEntyoBody;
    spr.setCol(ColDiff);
    spr.setRow(row);
    // Black is set before anything is judged, so a difference that was red and is now empty or
    // within the limit loses its colour.
    spr.setForeColor(Black);
    vb::Variant v;
    if (!judgesLength() || !Mod_Spread::gfGetCellNumber(spr, ColDiff, row, v))
        return;
    // Kind 2 judges against the lower limit alone, as msCheckOudanCell also uses it: a length may
    // exceed its design but not fall short by more than allowed.
    mtypKijun.Kind = 2;
    if (!modASuiroCheck::gfCheckKikaku(vb::CDbl(v), mtypKijun)) {
        spr.setCol(ColDiff);
        spr.setRow(row);
        spr.setForeColor(Red);
    }
}

void frmASuiro::msDispEntyoKijunti()
{
    // -9999 stands for a limit that does not exist, here the upper one. Pages that are not judged
    // clear the bar so that no other grid's limits stay in it.
    if (judgesLength())
        Mod_Common::gsDispKijunti(mtypKijun.単位名称, vb::Variant(-9999.0),
                                  vb::Variant(mtypKijun.下限));
    else
        Mod_Common::gsClearStatusBar();
}

void frmASuiro::sprEntyoBody_Change(long col, long row)
{
    // The form's own writes to the grid end here; without this test storing a symbol or a
    // difference would start the handler again.
    if (mblnEventLock)
        return;
    grid::Spread& spr = *sprEntyoBody;
    {
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(spr, 3);
    }
    if (col == ColName) {
        spr.setCol(ColName);
        spr.setRow(row);
        // The first kind in the list has index 0 and becomes entry 1. A typed name has no index
        // and falls to entry 0, which blanks the symbol and sets the code to 0, the code
        // msMakeHanrei sorts last.
        const int sel = spr.TypeComboBoxCurSel();
        const Kousyu& k =
            m_kousyu.at(sel >= 0 && std::size_t(sel + 1) < m_kousyu.size() ? std::size_t(sel + 1)
                                                                          : 0);
        EventLock lock(*this);
        // Symbol and code are each saved right after being set, because a text set by the program
        // is otherwise only shown.
        spr.SetText(ColSymbol, row, k.symbol);
        Mod_Spread::gsSaveBoundCells(spr, ColSymbol, row);
        spr.SetText(ColCode, row, QString::number(k.code));
        Mod_Spread::gsSaveBoundCells(spr, ColCode, row);
    }
    // A changed length changes its difference, computed and stored here.
    if (col == ColDesign || col == ColMeasured) {
        EventLock lock(*this);
        // Comes before the judging below, which reads the difference cell and not the two lengths.
        channel::storeDifference(spr, ColDesign, ColMeasured, ColDiff, row);
    }
    if (col == ColDesign || col == ColMeasured || col == ColDiff)
        msCheckEntyoRow(row);
    msRefreshEntyo();
    // An entry in the spare last row may turn it into a real row and append a new spare one, whose
    // name cell needs the list of kinds. The difference column is then fitted again to the number
    // of rows.
    if (m_rows->isSpareRow(row)) {
        // The new entry line lists the work kinds too.
        if (m_rows->rowChanged(row) == family::GrowingRows::Append::Added)
            setKousyuList();
        Mod_Spread::gsSetColWidthByRows(spr, ColDiff, 10, 7.0, 9.0);
    }
}

void frmASuiro::sprEntyoBody_KeyDown(int& keyCode, int shift)
{
    grid::Spread& spr = *sprEntyoBody;
    if (keyCode == KeyDelete && !spr.EditMode()) {
        keyCode = 0;
        // Selected whole rows are deleted as records and the page is loaded again. When that does
        // not apply, the code below clears just the contents of the selected cells.
        if (m_rows->deleteSelectedRows(mtypSheetKey, [this] { mfLoadData(); }))
            return;
        const Block b = selectedBlock(spr);
        {
            EventLock lock(*this);
            Mod_Spread::gsClearSelCells(spr);
            // The symbol belongs to the name, so clearing a name clears it too, even when the
            // selection does not reach its column.
            if (b.col <= ColName && b.col2 >= ColName)
                for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r)
                    spr.SetText(ColSymbol, r, QString());
            // The saved range is widened to take in the symbol: a selection of column 5 alone
            // saves columns 5 to 7.
            Mod_Spread::gsSaveBoundCells(spr, std::min(b.col, ColSymbol), b.row,
                                         std::max(b.col2, ColSymbol), b.row2);
            // A selection may begin above row 1 or end below the last row, so both ends are
            // limited. The differences follow once the lengths are cleared.
            for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r)
                channel::storeDifference(spr, ColDesign, ColMeasured, ColDiff, r);
        }
        for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r)
            msCheckEntyoRow(r);
        msRefreshEntyo();
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        msScrollToActiveCell(spr, 1, true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

// ---- Longitudinal section ----

// The fall of interval k: the next station's height minus this one's.
QString frmASuiro::fallText(long k) const
{
    vb::Variant a, b;
    grid::Spread& st = *sprJudanBody[0];
    // Without both heights there is no fall, and the empty text clears the cell.
    if (!Mod_Spread::gfGetCellNumber(st, k, RowHeight, a) ||
        !Mod_Spread::gfGetCellNumber(st, k + 1, RowHeight, b))
        return {};
    // Heights of 10.100 and 10.250 give a fall of 0.15.
    return family::numberText(channel::cutRemainder(vb::CDbl(b) - vb::CDbl(a)));
}

QString frmASuiro::gradientText(long k) const
{
    grid::Spread& iv = *sprJudanBody[1];
    vb::Variant d, f;
    // Empty when the distance or the fall is missing, so clearing either one clears the gradient.
    if (!Mod_Spread::gfGetCellNumber(iv, k, RowDistance, d) ||
        !Mod_Spread::gfGetCellNumber(iv, k, RowFall, f))
        return {};
    // Both numbers are first rounded to the three decimals of the sheet. A fall of 0.0004 thus
    // counts as 0 and gives "L", which also keeps the division below from dividing by zero.
    const double distance = threeDecimals(vb::CDbl(d));
    const double fall = threeDecimals(vb::CDbl(f));
    if (fall == 0)
        return QStringLiteral("L");
    // The quotient is cut, not rounded: 20 over 0.15 is 133.33 and gives "1/133", and 20 over 0.03
    // is 666.67 and gives "1/666".
    return QStringLiteral("1/") + QString::number(static_cast<long long>(std::trunc(distance / fall)));
}

// Writes the cells (grid, (column, row)) through the bridges as one change:
// all or none. A refusal rolls back, shows the stored values again and
// "更新に失敗しました".
long frmASuiro::msWriteJudan(const std::vector<std::pair<int, std::pair<long, long>>>& cells)
{
    // Nothing changed, so no transaction is opened. This is the usual end of the recalculation at
    // load time when the stored gradients agree.
    if (cells.empty())
        return 0;
    long status = Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon);
    for (const auto& [i, cell] : cells) {
        // The first failure, that of opening the transaction included, skips the cells that are
        // left.
        if (status)
            break;
        // gfSetData gets its own variables, since the list is const here.
        long c = cell.first, r = cell.second;
        try {
            if (!m_links[i]->gfSetData(c, r))
                status = -1;
        } catch (const vb::Error& e) {
            status = e.number() ? e.number() : -1;
        }
    }
    if (status == 0) {
        status = Mod_DBIO::gfCommitTrans(Mod_DBIO::gAdoCon);
        // A commit that fails goes on to the rollback below like a refused cell.
        if (status == 0)
            return 0;
    }
    // A change refused for want of room or rights on the disk stays typed
    // in its cells for the next write or the leaving of the sheet to keep;
    // any other refusal shows again what the data hold.
    keptvalues::TypedCells typed({{sprJudanBody[0], m_links[0]}, {sprJudanBody[1], m_links[1]}});
    Mod_DBIO::gfRollbackTrans(Mod_DBIO::gAdoCon);
    // Reading the data back fills cells, and each of them would otherwise be taken for an entry
    // and written again.
    EventLock lock(*this);
    for (int i = 0; i < 2; ++i) {
        // A failed refresh is passed over so that the other grid is still read back and the
        // message still appears.
        try {
            adoJudanBody[i].Refresh();
        } catch (const vb::Error&) {
        }
        m_links[i]->gfGetData();
    }
    // Has to follow the reading back, which would overwrite the typed texts; they were taken into
    // `typed` before it for the same reason.
    typed.putBack();
    forms::gfMsgWarning("更新に失敗しました", forms::applicationTitle());
    return status;
}

// Recomputes the falls (when `writeHeights`, from the heights) and the
// gradients of intervals first..last, and writes what changed together with
// the height cell of station `heightCol` (0: none).
long frmASuiro::msCalcIntervals(long first, long last, bool writeHeights, long heightCol)
{
    // Callers pass the neighbours of a station without checking: a change at station 1 asks for
    // interval 0, one at the last station for an interval past the end.
    first = std::max(1L, first);
    last = std::min<long>(modASuiro::Intervals, last);
    grid::Spread& iv = *sprJudanBody[1];
    std::vector<std::pair<int, std::pair<long, long>>> cells;
    if (heightCol > 0)
        cells.push_back({0, {heightCol, RowHeight}});
    // Held to the end of the method, so it covers the writing as well as the cells set in the
    // loop.
    EventLock lock(*this);
    for (long k = first; k <= last; ++k) {
        if (writeHeights) {
            const QString fall = fallText(k);
            // Comparing the texts keeps unchanged cells out of the transaction.
            if (iv.cellText(k, RowFall) != fall) {
                iv.SetText(k, RowFall, fall);
                cells.push_back({1, {k, RowFall}});
            }
        }
        // Has to follow the fall, because gradientText reads it back from the grid.
        const QString gradient = gradientText(k);
        if (iv.cellText(k, RowGradient) != gradient) {
            iv.SetText(k, RowGradient, gradient);
            cells.push_back({1, {k, RowGradient}});
        }
    }
    return msWriteJudan(cells);
}

void frmASuiro::sprJudanBody_Change(int i, long col, long row)
{
    if (mblnEventLock)
        return;
    {
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprJudanBody[i], i);
    }
    if (i == 0 && row == RowHeight) {
        // A height ends one interval and starts the next: station 3 affects intervals 2 and 3. The
        // height cell is written in the same transaction, so a refusal takes back all of them.
        msCalcIntervals(col - 1, col, true, col);
        return;
    }
    if (i == 1 && (row == RowDistance || row == RowFall)) {
        // A distance or a fall affects the gradient of its own interval alone. The changed cell
        // goes first in the list and the gradient joins it only when its text differs.
        std::vector<std::pair<int, std::pair<long, long>>> cells = {{1, {col, row}}};
        const QString gradient = gradientText(col);
        if (sprJudanBody[1]->cellText(col, RowGradient) != gradient) {
            EventLock lock(*this);
            sprJudanBody[1]->SetText(col, RowGradient, gradient);
            cells.push_back({1, {col, RowGradient}});
        }
        msWriteJudan(cells);
        return;
    }
    // Station names and planned gradients are written when their edit ends.
    if (sprJudanBody[i]->EditMode() && ((i == 0 && row == RowStation) || (i == 1 && row == RowPlan)))
        return;
    // Reached by planned gradients and station names changed outside editing, for which no end of
    // an edit would follow.
    msWriteJudan({{i, {col, row}}});
}

void frmASuiro::sprJudanBody_EditMode(int i, long col, long row, int mode)
{
    grid::Spread& g = *sprJudanBody[i];
    {
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(g, i);
    }
    Mod_Spread::gsSelectCellText(g, col, row, mode);
    const bool station = i == 0 && row == RowStation;
    const bool plan = i == 1 && row == RowPlan;
    if (!station && !plan)
        return;
    {
        // Both calls adjust the cell being edited, and the lock keeps that from being taken for a
        // change of its contents.
        EventLock lock(*this);
        if (station)
            Mod_Spread::gsSetNoCell(g, col, row, mode);
        else
            Mod_Spread::gsSetScaleCell(g, col, row, mode);
    }
    // Mode 1 is the start of an edit. At its end the cell is written here, since
    // sprJudanBody_Change passed it over while editing.
    if (mode != 1)
        msWriteJudan({{i, {col, row}}});
}

void frmASuiro::sprJudanBody_KeyDown(int i, int& keyCode, int shift)
{
    grid::Spread& g = *sprJudanBody[i];
    if (keyCode == KeyDelete && !g.EditMode()) {
        keyCode = 0;
        const Block b = selectedBlock(g);
        {
            // Clearing raises no changes under the lock; the cells are collected below and written
            // once instead of one by one.
            EventLock lock(*this);
            Mod_Spread::gsClearSelCells(g);
        }
        // What follows from a cleared height, distance or fall is cleared
        // with it, in the same change.
        std::vector<std::pair<int, std::pair<long, long>>> cells;
        for (long c = std::max(1L, b.col); c <= b.col2 && c <= g.MaxCols(); ++c)
            for (long r = std::max(1L, b.row); r <= b.row2 && r <= g.MaxRows(); ++r)
                if (!g.isColHidden(c))
                    cells.push_back({i, {c, r}});
        // Clearing the heights of stations 3 and 4 touches intervals 2 to 4, hence the step back
        // by one for the station grid. In the interval grid the columns are the intervals
        // themselves.
        const long c1 = std::max(1L, b.col), c2 = std::min(b.col2, g.MaxCols());
        const bool heights = i == 0 && b.row <= RowHeight && b.row2 >= RowHeight;
        const long first = i == 0 ? c1 - 1 : c1, last = c2;
        grid::Spread& iv = *sprJudanBody[1];
        {
            EventLock lock(*this);
            for (long k = std::max(1L, first); k <= std::min<long>(modASuiro::Intervals, last);
                 ++k) {
                // The falls are recomputed only when the height row lies in the selection, so
                // clearing a station name leaves a typed fall alone. The gradient comes second
                // because it reads the new fall.
                if (heights && iv.cellText(k, RowFall) != fallText(k)) {
                    iv.SetText(k, RowFall, fallText(k));
                    cells.push_back({1, {k, RowFall}});
                }
                if (iv.cellText(k, RowGradient) != gradientText(k)) {
                    iv.SetText(k, RowGradient, gradientText(k));
                    cells.push_back({1, {k, RowGradient}});
                }
            }
        }
        msWriteJudan(cells);
        return;
    }
    // Down in the last row leads from the stations to the first row of the intervals, in the same
    // column as far as there is one. In the interval grid the key is used up without a move.
    if (keyCode == KeyDown && g.ActiveRow() == g.MaxRows() && stackTakesArrow(g, i == 0)) {
        keyCode = 0;
        if (i == 0) {
            Mod_Spread::gsSetFocusIfAble(sprJudanBody[1]);
            sprJudanBody[1]->SetActiveCell(std::min(g.ActiveCol(), sprJudanBody[1]->MaxCols()), 1);
        }
        setIme(3);
        return;
    }
    // The way back: Up in the first interval row leads to the last station row of the same column,
    // and in the station grid the key is used up.
    if (keyCode == KeyUp && g.ActiveRow() == 1 && stackTakesArrow(g, i == 1)) {
        keyCode = 0;
        if (i == 1) {
            Mod_Spread::gsSetFocusIfAble(sprJudanBody[0]);
            sprJudanBody[0]->SetActiveCell(g.ActiveCol(), sprJudanBody[0]->MaxRows());
        }
        setIme(3);
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(g, keyCode, shift);
        setIme(3);
        msScrollToActiveCell(g, 2, true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, g);
}

// ---- Cross-section section ----

// Judged against the stored limits, as they are: a limit of 2.5 is 2.5.
void frmASuiro::msCheckOudanCell(long col, long row)
{
    grid::Spread& spr = *sprOudanBody;
    spr.setCol(col);
    spr.setRow(row);
    // Black first, so an emptied cell or an item without limits does not keep an earlier red.
    spr.setForeColor(Black);
    vb::Variant v;
    if (!Mod_Spread::gfGetCellNumber(spr, col, row, v))
        return;
    const Limits& l = m_oudan[oudanItemOfColumn(col) - 1];
    if (!l.upper && !l.lower)
        return;
    KijuntiRecord r;
    // 0 judges against both limits, 1 against the upper and 2 against the lower one. The limit
    // that is missing is filled with 0 below, and Kind is what tells it from a real limit of 0.
    r.Kind = l.upper && l.lower ? 0 : l.upper ? 1 : 2;
    r.上限 = l.upper.value_or(0);
    r.下限 = l.lower.value_or(0);
    if (!modASuiroCheck::gfCheckKikaku(vb::CDbl(v), r)) {
        spr.setCol(col);
        spr.setRow(row);
        spr.setForeColor(Red);
    }
}

void frmASuiro::msDispOudanKijunti(long col)
{
    // Cleared first, so that moving to an item without limits does not leave the previous item's
    // in the bar.
    Mod_Common::gsClearStatusBar();
    const Limits& l = m_oudan[oudanItemOfColumn(col) - 1];
    if (!l.upper && !l.lower)
        return;
    // A missing limit is passed as -9999: an item with just a lower limit of 30 passes -9999 and
    // 30.
    Mod_Common::gsDispKijunti(l.unit.trimmed().toStdString(), vb::Variant(l.upper.value_or(-9999)),
                              vb::Variant(l.lower.value_or(-9999)));
}

void frmASuiro::sprOudanBody_KeyDown(int& keyCode, int shift)
{
    grid::Spread& spr = *sprOudanBody;
    if (keyCode == KeyDelete && !spr.EditMode()) {
        keyCode = 0;
        // The 13 positions are fixed rows: whole rows are cleared, never
        // removed.
        Block b = selectedBlock(spr);
        // The selection is narrowed to the columns from 4 on, so the columns before the station,
        // which hold no entries of the page, are neither cleared nor saved.
        if (spr.IsWholeRowBlock()) {
            b.col = 4;
            b.col2 = spr.MaxCols();
            spr.SetSelection(b.col, b.row, b.col2, b.row2);
        }
        {
            EventLock lock(*this);
            Mod_Spread::gsClearSelCells(spr);
            Mod_Spread::gsSaveBoundCells(spr, b.col, b.row, b.col2, b.row2);
        }
        // The lock kept the change handler from judging, so each difference in the cleared rows is
        // judged here and an emptied one turns black again.
        for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r)
            for (long c = 8; c <= 23; c += 3)
                msCheckOudanCell(c, r);
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        msScrollToActiveCell(spr, 3, true);
        // The keys may have led to another item, whose limits replace those in the bar.
        msDispOudanKijunti(spr.ActiveCol());
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

void frmASuiro::Form_Unload()
{
    // The recordset is missing when the form closes before its data were opened. Entries of the
    // longitudinal grids need no step here, since msWriteJudan stores them as they are made.
    if (adoEntyoHead.Recordset())
        MOD_ADO::gsUpdateAdodc(adoEntyoHead);
    if (adoEntyoBody.Recordset())
        MOD_ADO::gsUpdateAdodc(adoEntyoBody);
    Mod_Common::gsClearStatusBar();
}

