/*
 * Builds one pipe as-built entry form from a PipeFormSpec: head boxes, a stack of grids, and under
 * a judged grid its tolerance choice and difference chart. gfFormShow loads the head and body
 * records into these controls, then puts the difference formulas into row 3 of the grids with a
 * factor. An edit runs through sprBody_Change, which checks digits, refreshes the difference text
 * and chart and saves the cell through the grid's sheet link. Limits live in mtypKijun, one entry
 * per tolerance, and feed chart, text colour and status bar alike. EventLock keeps cell writes
 * made by the code from being handled as user edits.
 */
#include "sheets/sewer/PipeForm.h"

#include "chart/Chart.h"
#include "core/MOD_ADO.h"
#include "core/Mod_Chart.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "ctlSheetLink.h"
#include "grid/Spread.h"
#include "forms/TypingLimit.h"
#include "input/DataCombo.h"
#include "input/FromStart.h"
#include "input/InputBoxes.h"
#include "sheets/family/PrintCuts.h"
#include "sheets/sewer/A250/modA250Check.h"
#include "sheets/sewer/PipeReport.h"
#include "sheets/sewer/PipeRecords.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace sewer {

namespace {

using family::newLabel;

constexpr int KeyReturn = 13;
constexpr int KeyDelete = 46;
// The arrow codes run from 37 to 40 without a gap; sprBody_KeyDown tests them as one range, which
// is how the right arrow (39) is covered without a constant.
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyDown = 40;
constexpr long Red = 255;
constexpr long Black = 0;
// The row of the stored difference (a formula, hidden) and of its display.
constexpr long DiffRow = 3;
constexpr long ShowRow = 4;

// Layout in pixels.
constexpr int GroupWidth = 30;
constexpr int HeaderWidth = 84;
constexpr int RowPixels = 22;
// One column of a 14-column grid: the form fits the main window's work area
// at 1280 x 1024 beside the report tree.
constexpr int PointPixels = 60;
constexpr int ChartHeight = 130;

// The tolerance items and their limits in cm.
struct Choice
{
    // The text names the limit in millimetres while upper and lower hold centimetres: ±20 goes
    // with 2 and -2.
    const char* text;
    double upper, lower;
};
// The position in this table is also the item index in each combo box, so reordering the entries
// changes what an index means in cboBase_Click and mfLoadHead. The first entry turns judging off
// in effect, through limits far beyond real differences.
const Choice Choices[3] = {{"基準値 なし", 999999999, -999999999},
                           {"基準値 ±20", 2, -2},
                           {"基準値 ±30", 3, -3}};

// Finds the choice whose upper limit equals a stored value, or -1 when the value is null, empty,
// not numeric or none of the three. 3 gives index 2; 2.5 gives -1. The exact comparison of doubles
// works because the limits are whole numbers.
int choiceOf(const vb::Variant& upper)
{
    if (upper.isNull() || upper.isEmpty() || !vb::IsNumeric(upper))
        return -1;
    const double u = vb::CDbl(upper);
    for (int i = 0; i < 3; ++i)
        if (u == Choices[i].upper)
            return i;
    return -1;
}

// Column 1 gives A and 14 gives N. Valid for 1 to 26 only, since there is no carry to two letters.
QString columnLetter(long c)
{
    return QString(QChar(char16_t(u'A' + c - 1)));
}

} // namespace

// One limit pair is reserved per tolerance before the controls are built; the pairs get their
// values in mfLoadHead or cboBase_Click. No records are read until gfFormShow.
PipeForm::PipeForm(const PipeFormSpec& spec, QWidget* parent)
    : SheetFormFrame(parent), m_spec(spec), mtypKijun(spec.tolerances.size())
{
    setObjectName(QString::fromUtf8(spec.formName));
    buildControls();
}

// Members of this class die before the QWidget base deletes its child controls, so controls bound
// to record sources held here would outlive them; they therefore go first.
PipeForm::~PipeForm()
{
    deleteControlsBeforeData();
}

// Places everything from top to bottom: the running top coordinate moves past each grid, combo box
// and chart, so a new element must advance it too or the following ones will overlap it. The
// vectors filled here are indexed by grid or by tolerance number throughout the form.
void PipeForm::buildControls()
{
    // All grids share this width whatever their column count. For 14 columns it is 14 * 60 = 840,
    // and the form becomes 30 + 84 + 840 + 24 = 978 pixels wide.
    const int gridWidth = int(sewer::PipeBottomRows) * PointPixels;
    const int width = GroupWidth + HeaderWidth + gridWidth + 24;

    lblTitle = newLabel(this, QStringLiteral("lblTitle"), QString::fromUtf8(m_spec.title),
                         QRect(0, 8, width, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);

    buildPageAndMeasurer(width, lblPage, dbcSokutei);
    newLabel(this, QStringLiteral("lblTitleName"), QStringLiteral("タイトル"),
             QRect(10, 48, 60, 20));
    dbcTitle = new input::DataCombo(this);
    dbcTitle->setObjectName(QStringLiteral("dbcTitle"));
    dbcTitle->setGeometry(72, 46, 260, 24);
    dbcTitle->setEditable(true);

    const int headTop = 80;
    newLabel(this, QStringLiteral("lblNaikei"), QStringLiteral("内径φ"), QRect(10, headTop + 2, 50, 20));
    numHead = new input::NumberBox(this);
    numHead->setObjectName(QStringLiteral("numHead"));
    numHead->setGeometry(62, headTop, 70, 24);
    numHead->setRange(0, 99999);
    newLabel(this, QStringLiteral("lblMm"), QStringLiteral("mm"), QRect(136, headTop + 2, 30, 20));
    newLabel(this, QStringLiteral("lblKan"), QStringLiteral("管の種類"),
             QRect(176, headTop + 2, 64, 20));
    // Each box shows a text of its limit whole while it is not edited,
    // wrapped from its start: the pipe kind over two lines after its
    // caption, the two bench marks side by side below, over three lines.
    const QFontMetrics fm(font());
    // A full-width character is the widest expected, so 25 of them per line over two lines hold
    // the 50 characters allowed for the pipe kind.
    const int wide = fm.horizontalAdvance(QChar(u'国'));
    auto boxHeight = [&](int lines) { return lines * fm.lineSpacing() + 2 + 2 * 3; };
    // Two equal boxes with a gap of 10 at the left, between them and at the right: at a width of
    // 978 each gets (978 - 30) / 2 = 474.
    const int bm = (width - 10 - 10 - 10) / 2;
    const int bmTop = headTop + boxHeight(2) + 6;
    const QRect boxes[3] = {QRect(242, headTop, 25 * wide + 16, boxHeight(2)),
                            QRect(10, bmTop, bm, boxHeight(3)),
                            QRect(10 + bm + 10, bmTop, bm, boxHeight(3))};
    for (int i = 0; i < 3; ++i) {
        txtHead[i] = new input::TextBox(this);
        txtHead[i]->setObjectName(QStringLiteral("txtHead_%1").arg(i));
        txtHead[i]->setGeometry(boxes[i]);
        forms::limitTyping(*txtHead[i], i == 0 ? 50 : 100);
        input::showFromStart(*txtHead[i]);
    }

    int top = bmTop + boxHeight(3) + 12;
    const int grids = int(m_spec.grids.size());
    for (int i = 0; i < grids; ++i) {
        const PipeGrid& g = m_spec.grids[i];
        // Counts the visible rows only. In a grid with a factor row 3 is hidden, so four rows
        // count as three: 3 * 22 + 4 = 70 pixels, or 92 with a header row.
        long shown = 0;
        for (long r = 1; r <= g.rows; ++r)
            shown += g.factor && r == DiffRow ? 0 : 1;
        const bool pointCaptions = g.cols == sewer::PipeBottomRows;
        const int header = pointCaptions ? RowPixels : 0;
        const int h = int(shown) * RowPixels + header + 4;
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("fraSpread_%1").arg(i));
        auto* cap = newLabel(frame, QStringLiteral("lblGrid_%1").arg(i), QString::fromUtf8(g.caption),
                             QRect(2, 0, GroupWidth, h));
        cap->setWordWrap(true);
        // A caption wrapped into more lines than its grid is high makes the
        // frame as high as the caption.
        const int frameHeight =
            std::max(h, cap->fontMetrics()
                            .boundingRect(QRect(0, 0, GroupWidth, 10000), Qt::TextWordWrap, cap->text())
                            .height());
        cap->resize(GroupWidth, frameHeight);
        frame->setGeometry(0, top, width, frameHeight);
        cap->setAlignment(Qt::AlignCenter);
        auto* spr = new grid::Spread(frame);
        spr->setObjectName(QStringLiteral("sprBody_%1").arg(i));
        spr->setMaxCols(g.cols);
        spr->setMaxRows(g.rows);
        for (int r = 0; r < g.rowCaptions.size(); ++r) {
            spr->SetText(0, r + 1, g.rowCaptions[r]);
            // A caption of two lines ("設計勾配" over "(‰)") gets a row of two.
            if (g.rowCaptions[r].contains(QLatin1Char('\n')))
                spr->setRowHeight(r + 1, 2 * spr->RowHeight(r + 1));
        }
        // Fewer columns get wider cells in the same total width, so grids of different column
        // counts line up: 840 / 7 = 120 pixels against 840 / 14 = 60.
        const int colPixels = gridWidth / int(g.cols);
        const bool between = m_spec.pipesBetweenManholes && g.factor == 100;
        // Pipe k joins manholes k-1 and k: its column starts half a manhole
        // column to the right, under the middle of manhole k-1.
        spr->view()->verticalHeader()->setFixedWidth(HeaderWidth + (between ? colPixels / 2 : 0));
        // Columns alternate between the downstream end (odd) and the upstream end (even); other
        // grids show no column header.
        if (pointCaptions)
            for (long c = 1; c <= g.cols; ++c)
                spr->SetText(c, 0, c % 2 ? QStringLiteral("下流") : QStringLiteral("上流"));
        else
            spr->view()->horizontalHeader()->hide();
        for (long c = 1; c <= g.cols; ++c)
            spr->view()->setColumnWidth(int(c - 1), colPixels);
        spr->setGeometry(GroupWidth, 0, HeaderWidth + gridWidth + 4, h);
        if (g.factor) {
            // Row 3 holds the stored difference (a formula), row 4 shows it.
            spr->setCol(-1);
            // Column -1 together with a row number addresses the whole row. The lock is against
            // typing; the formula and the display text are still written by code.
            spr->setRow(DiffRow);
            spr->setCellType(grid::CellTypeFloat);
            spr->setTypeFloatDecimalPlaces(3);
            spr->setRowHidden(true);
            spr->setLock(true);
            spr->setRow(ShowRow);
            spr->setLock(true);
        }
        if (g.factor == 100) {
            // The first manhole has no pipe before it: no distance, no gradient.
            spr->setCol(1);
            spr->setRow(-1);
            spr->setLock(true);
            spr->setBackColor(0xC0C0C0);
            // Hiding column 1 completes the half-column shift set by the header width. With
            // 120-pixel manhole columns, column 2 then starts 60 pixels to the right, under the
            // middle of the first manhole.
            if (between)
                spr->setColHidden(true);
        }
        sprBody.push_back(spr);
        fraSpread.push_back(frame);
        auto* link = family::newSheetLink(this, QStringLiteral("ctlSheetLink_%1").arg(i));
        m_links.push_back(link);

        // The handlers capture the grid number by value, because the loop variable is gone when
        // they run. The number selects the same entry in sprBody, m_links and m_spec.grids.
        connect(spr, &grid::Spread::evChange, this,
                [this, i](long c, long r) { guard([&] { sprBody_Change(i, c, r); }); });
        connect(spr, &grid::Spread::evKeyDown, this,
                [this, i](int& k, int s) { guard([&] { sprBody_KeyDown(i, k, s); }); });
        connect(spr, &grid::Spread::evKeyPress, this, [this, i](int& a) {
            guard([&] {
                // A manhole number is a bare number: no sign, no point.
                if (i == 0 && sprBody[0]->ActiveRow() == 1)
                    dropSignAndPoint(a);
            });
        });
        connect(spr, &grid::Spread::evEditMode, this, [this, i](long c, long r, int m, bool) {
            guard([&] { sprBody_EditMode(i, c, r, m); });
        });
        connect(spr, &grid::Spread::evClick, this,
                [this, i](long, long) { guard([&] { msShowStatus(i); }); });
        connect(spr, &grid::Spread::evGotFocus, this, [this, i] {
            guard([&] {
                msScrollCell(i, sprBody[i]->ActiveCol(), sprBody[i]->ActiveRow(), false);
                msShowStatus(i);
                setIme(3);
            });
        });
        // Answers the function calls inside the cell formulas, such as the CDbl that msSetFormula
        // writes; without it the differences could not be computed.
        connect(spr, &grid::Spread::evCustomFunction, this,
                [this, i](const QString& name, int count, long c, long r, int& status) {
                    guard([&] { Mod_Spread::gsCustomFunction(*sprBody[i], name, count, c, r, status); });
                });
        connect(spr, &grid::Spread::evLeaveCell, this, [this, i](long, long, long, long, bool&) {
            guard([&] {
                if (m_spec.statusOnLeave)
                    msShowStatus(i);
                setIme(3);
            });
        });
        connect(spr, &grid::Spread::evRightClick, this,
                [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
        top += frameHeight + 4;

        // The chart of the tolerance that judges this grid, with its choice.
        for (std::size_t k = 0; k < m_spec.tolerances.size(); ++k) {
            if (m_spec.tolerances[k].grid != i)
                continue;
            auto* combo = new QComboBox(this);
            combo->setObjectName(m_spec.comboArray ? QStringLiteral("cboBase_%1").arg(k)
                                                   : QStringLiteral("cboBase"));
            // The choice sits above its chart, left of the scale.
            combo->setGeometry(GroupWidth + HeaderWidth, top, 140, 24);
            combo->installEventFilter(this);
            cboBase.push_back(combo);
            top += 28;
            auto* ch = new chart::Chart(this);
            ch->setObjectName(QString::fromUtf8(m_spec.tolerances[k].chartName));
            ch->setGeometry(GroupWidth + HeaderWidth, top, gridWidth + 4, ChartHeight);
            setUpDiffChart(*ch, g.cols, QRectF(0, 0, (gridWidth + 4) * 15.0, ChartHeight * 15.0));
            ch->series(1).color = Qt::blue;
            m_charts.push_back(ch);
            const char* scale[7] = {"+30mm", "+20mm", "+10mm", "0", "-10mm", "-20mm", "-30mm"};
            for (int s = 0; s < 7; ++s) {
                // The plot is divided into eight steps with zero in the middle. At a height of 130
                // a step is 16.25 pixels, so +30mm lies at 16.25, 0 at 65 and -30mm at 113.75;
                // subtracting 8 centres the 16-pixel label on its line.
                const double y = top + ChartHeight * (0.5 + (s - 3) / 8.0);
                auto* l = newLabel(this, QStringLiteral("lblScale%1_%2").arg(k).arg(s),
                                   QString::fromUtf8(scale[s]),
                                   QRect(GroupWidth + HeaderWidth - 56, int(y) - 8, 52, 16));
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            const int kk = int(k);
            // Qt emits activated only for a choice by the user, so setting the index during
            // mfInitForm and mfLoadHead does not write the limits back to the record.
            connect(combo, QOverload<int>::of(&QComboBox::activated), this,
                    [this, kk](int) { guard([&] { cboBase_Click(kk); }); });
            top += ChartHeight + 6;
        }
    }
    // The stored limits, two per tolerance; not shown.
    for (std::size_t k = 0; k < 2 * m_spec.tolerances.size(); ++k) {
        // Box 2k is the upper and box 2k+1 the lower limit of tolerance k. Though hidden, they are
        // bound to the head record and carry a new choice into it.
        auto* box = new input::NumberBox(this);
        box->setObjectName(QStringLiteral("numBase_%1").arg(k));
        // The range has to include ±999999999, the pair that stands for no limit.
        box->setRange(-1e10, 1e10);
        box->hide();
        numBase.push_back(box);
    }

    buildFooter(top, width, lblFoodNm, lblFoodVer);
    resize(width, top + 30);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei, [this] { return dbcTitle; });
    // The measurer's focus clears the limits a grid left in the status bar.
    connect(dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    wireMeasurerCombo(*dbcTitle, adoHead, adoTitle, [this] { return numHead; }, "MTタイトル");
    for (auto* box : txtHead) {
        connect(box, &input::EditBox::evGotFocus, this, [this, box] {
            guard([&] {
                Mod_Common::gsClearStatusBar();
                long v = 2, h = 0;
                // The position is taken relative to the form, not the direct parent, and scaled by
                // 15 like the sizes passed along with it.
                const QPoint p = box->mapTo(this, QPoint(0, 0));
                Mod_Scroll::gsScrollToControl(p.y() * 15, box->height() * 15, v, p.x() * 15,
                                              box->width() * 15, h);
                setIme(1);
            });
        });
        // The text boxes update the head record on each change event, whereas the diameter box
        // below does so when it loses the focus.
        connect(box, &input::EditBox::evChange, this,
                [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
    }
    connect(numHead, &input::EditBox::evGotFocus, this, [this] {
        guard([&] {
            Mod_Common::gsClearStatusBar();
            numHead->selectAll();
            long v = 0, h = 2;
            const QPoint p = numHead->mapTo(this, QPoint(0, 0));
            Mod_Scroll::gsScrollToControl(p.y() * 15, numHead->height() * 15, v, p.x() * 15,
                                          numHead->width() * 15, h);
        });
    });
    connect(numHead, &input::EditBox::evLostFocus, this,
            [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
}

// Shows the sheet of the given key and returns 0, or the first status that is not 0. The formulas
// are set after the load, so while loading row 3 holds the differences delivered by the records.
// The digit check comes last, on the finished grids.
long PipeForm::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit rules are held in Mod_Spread and not by the form, keyed by grid number, so earlier
    // entries must go before this form registers its own.
    Mod_Spread::gsClearDigitSpecs();
    for (std::size_t g = 0; g < m_spec.grids.size(); ++g)
        for (const auto& d : m_spec.grids[g].digits)
            Mod_Spread::gfRegistRowDigit(int(g), d[0], d[1], d[2]);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfInitForm())
        return status;
    if (const long status = mfLoadData())
        return status;
    msSetFormula();
    checkDigitsAndShow(sprBody);
    return 0;
}

long PipeForm::mfInitForm()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    dbcTitle->setMaxTextLength(20);
    for (auto* combo : cboBase) {
        combo->clear();
        for (const auto& c : Choices)
            combo->addItem(QString::fromUtf8(c.text));
        // Adding the first item to an empty combo box selects it; resetting to -1 keeps the form
        // from showing a choice the record may not have.
        combo->setCurrentIndex(-1);
    }
    for (auto* ch : m_charts) {
        Mod_Chart::gsSetChartPlotArea(*ch);
        Mod_Chart::gsSetChartMarker(*ch, m_spec.markerSeries);
    }
    initCaptions();
    return 0;
}

long PipeForm::mfLoadData()
{
    // While locked, sprBody_Change returns at once, so filling the cells is not taken for typing
    // and not saved cell by cell.
    EventLock lock(*this);
    if (const long status = mfLoadHead()) {
        showHeadLoadError();
        return status;
    }
    if (const long status = mfLoadBody()) {
        showBodyLoadError();
        return status;
    }
    return 0;
}

// Opens the head record first, since the lists and the boxes are bound to it. A failing query ends
// the load with its status and leaves the later controls unbound.
long PipeForm::mfLoadHead()
{
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, m_spec.sqlHead(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    if (const long status = Mod_Common::gfBindTitleList(*dbcTitle, adoHead, adoTitle))
        return status;
    const char* fields[3] = {"管", "BM1", "BM2"};
    numHead->setDataSource(&adoHead);
    numHead->setDataField("内径");
    for (int i = 0; i < 3; ++i) {
        txtHead[i]->setDataSource(&adoHead);
        txtHead[i]->setDataField(fields[i]);
    }
    for (std::size_t k = 0; k < m_spec.tolerances.size(); ++k) {
        numBase[2 * k]->setDataSource(&adoHead);
        numBase[2 * k]->setDataField(m_spec.tolerances[k].upperColumn);
        numBase[2 * k + 1]->setDataSource(&adoHead);
        numBase[2 * k + 1]->setDataField(m_spec.tolerances[k].lowerColumn);
        // Only the stored upper limit decides the choice.
        const int choice = choiceOf(numBase[2 * k]->Value());
        cboBase[k]->setCurrentIndex(choice);
        if (choice >= 0) {
            mtypKijun[k].上限 = Choices[choice].upper;
            mtypKijun[k].下限 = Choices[choice].lower;
        }
    }
    return 0;
}

// Grids of body 1 share one recordset, opened once, and differ by the column range their link
// covers; a grid of body 2 is loaded by its own query. Returns the query's status, or 1 when a
// link cannot deliver its data.
long PipeForm::mfLoadBody()
{
    if (const long status = MOD_ADO::gfOpenAdodc(adoBody1, m_spec.sqlBody1(mtypSheetKey)))
        return status;
    // The sources are created once and kept for later loads, because the links are handed a plain
    // pointer to them and do not own them.
    if (!m_body1Source)
        m_body1Source = std::make_unique<grid::AdodcSource>(adoBody1);
    if (!m_body2Source)
        m_body2Source = std::make_unique<grid::AdodcSource>(adoBody2);
    for (std::size_t i = 0; i < m_spec.grids.size(); ++i) {
        const PipeGrid& g = m_spec.grids[i];
        ctlSheetLink& link = *m_links[i];
        link.setProp_Direction(grid::横);
        link.setProp_StartCol(g.startCol);
        link.setProp_EndCol(g.endCol);
        if (g.body == 2) {
            if (const long status = Mod_Spread::gfLoadSpreadData(
                    *m_body2Source, link, *sprBody[i], m_spec.sqlBody2(mtypSheetKey), 1))
                return status;
            continue;
        }
        link.setProp_DataSource(m_body1Source.get());
        link.setProp_Spread(sprBody[i]);
        if (!link.gfGetData())
            return 1;
    }
    // Differences come before charts: mfSetDiff writes the display text of row 4, and mfSetChart
    // then colours it.
    for (std::size_t g = 0; g < m_spec.grids.size(); ++g)
        if (m_spec.grids[g].factor)
            for (long c = 1; c <= sprBody[g]->MaxCols(); ++c)
                mfSetDiff(int(g), c);
    for (std::size_t k = 0; k < m_spec.tolerances.size(); ++k)
        mfSetChart(int(k));
    return 0;
}

// Fills row 3 with row 2 minus row 1, times the grid's factor, or an empty text when either is
// blank. With factor 100, 12.00 in row 1 and 12.05 in row 2 give 5, displayed as +5cm.
void PipeForm::msSetFormula()
{
    for (std::size_t g = 0; g < m_spec.grids.size(); ++g) {
        const PipeGrid& spec = m_spec.grids[g];
        if (!spec.factor)
            continue;
        // The formulas call CDbl, so the custom functions are registered on the grid before the
        // first formula is set.
        Mod_Spread::gsAddCustomFunction(*sprBody[g]);
        for (long c = 1; c <= spec.cols; ++c) {
            const QString L = columnLetter(c);
            Mod_Spread::gsSetCellFormula(
                *sprBody[g], c, DiffRow,
                QStringLiteral("if(isempty(") + L + QStringLiteral("1)=1|isempty(") + L +
                    QStringLiteral("2)=1,\"\",(CDbl(") + L + QStringLiteral("2)-CDbl(") + L +
                    QStringLiteral("1))*%1)").arg(spec.factor));
        }
    }
}

// Turns the number in row 3 of a column into the signed text of row 4, blank when there is none,
// and saves row 3 through the link. Returns 0, or 1 when that write fails.
long PipeForm::mfSetDiff(int g, long c)
{
    // The lock ends with this write whether or not it succeeded, so a failed
    // write never leaves later edits unwritten.
    EventLock lock(*this);
    grid::Spread& spr = *sprBody[g];
    vb::Variant value;
    const bool found = Mod_Spread::gfGetCellNumber(spr, c, DiffRow, value);
    // The three sections serve positive, negative and zero values: 12 shows as +12cm, -3 as -3cm
    // and 0 as ±0cm. Factor 100 means centimetres; any other factor is shown as millimetres.
    const char* format = m_spec.grids[g].factor == 100 ? "+#0cm;-#0cm;±0cm" : "+#0mm;-#0mm;±0mm";
    spr.SetText(c, ShowRow, found ? QString::fromStdString(vb::Format(value, format)) : QString());
    return Mod_Spread::gfSaveSpreadData(*m_links[g], c, DiffRow) ? 0 : 1;
}

// Redraws the chart of tolerance k from row 3 of its grid and colours row 4, black within the
// limits and red outside. It relies on mfSetDiff having refreshed the column before.
long PipeForm::mfSetChart(int k)
{
    chart::Chart& ch = *m_charts[k];
    grid::Spread& spr = *sprBody[m_spec.tolerances[k].grid];
    Mod_Chart::gsSetChartRowCount(ch, spr.MaxCols());
    for (long c = 1; c <= spr.MaxCols(); ++c) {
        double d = 0;
        // A blank column has no point to judge. Where the spec asks for limits on every row, an
        // empty value is still passed so that the limit lines run on across the gap.
        if (!spr.GetFloat(c, DiffRow, d)) {
            if (m_spec.limitsOnEveryRow)
                modA250Check::gfSetChartDiffMm(ch, mtypKijun[k], vb::Variant(), c);
            continue;
        }
        // Chart and colour both use the whole number: 20.5 becomes 20 and 21.5 becomes 22, so a
        // fraction beyond a limit can be rounded back onto it.
        const double v = std::nearbyint(d); // halves to even
        modA250Check::gfSetChartDiffMm(ch, mtypKijun[k], vb::Variant(v), c);
        spr.setCol(c);
        spr.setRow(ShowRow);
        spr.setForeColor(modA250Check::gfCheckKikakuMm(v, mtypKijun[k]) ? Black : Red);
    }
    return 0;
}

// QComboBox has no focus signal of its own, so the choices are watched here. The event is then
// handed on to the base class, which decides whether it goes further.
bool PipeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn &&
        std::find(cboBase.begin(), cboBase.end(), watched) != cboBase.end())
        guard([this] {
            Mod_Common::gsClearStatusBar();
            setIme(3);
        });
    return SheetFormFrame::eventFilter(watched, event);
}

// Takes over the limits of the chosen item. Both boxes are set before the record is updated, since
// they are what brings the new pair into it; the chart is redrawn in between with the new limits.
// An index outside the table leaves the limits as they are.
void PipeForm::cboBase_Click(int k)
{
    const int choice = cboBase[k]->currentIndex();
    if (choice >= 0 && choice < 3) {
        mtypKijun[k].上限 = Choices[choice].upper;
        mtypKijun[k].下限 = Choices[choice].lower;
    }
    numBase[2 * k]->setValue(vb::Variant(mtypKijun[k].上限));
    numBase[2 * k + 1]->setValue(vb::Variant(mtypKijun[k].下限));
    mfSetChart(k);
    MOD_ADO::gsUpdateAdodc(adoHead);
}

// Mode 1 is the start of editing, any other value its end. For grid 0 the cell is saved at the
// end, after gsSetNoCell has worked on the number in row 1 under the lock.
void PipeForm::sprBody_EditMode(int i, long col, long row, int mode)
{
    grid::Spread& spr = *sprBody[i];
    Mod_Spread::gsSelectCellText(spr, col, row, mode);
    if (i != 0)
        return;
    if (row == 1) {
        EventLock lock(*this);
        Mod_Spread::gsSetNoCell(spr, col, 1, mode);
    }
    if (mode != 1)
        Mod_Spread::gfSaveSpreadData(*m_links[0], col, row);
}

// Handles a changed cell unless the code itself made the change. For a grid with a factor the
// difference in row 3 is refreshed and saved first, then its chart, and last the edited cell is
// saved.
void PipeForm::sprBody_Change(int i, long col, long row)
{
    if (mblnEventLock)
        return;
    {
        // The digit check may rewrite the cell, which would raise this event again. The lock ends
        // with the inner block, before the difference is set and the cell saved.
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody[i], i);
    }
    if (i == 0) {
        // The number is written when the cell leaves edit mode.
        if (row == 1 && sprBody[0]->EditMode())
            return;
    } else if (m_spec.grids[i].factor) {
        mfSetDiff(i, col);
        for (std::size_t k = 0; k < m_spec.tolerances.size(); ++k)
            if (m_spec.tolerances[k].grid == i)
                mfSetChart(int(k));
    }
    Mod_Spread::gfSaveSpreadData(*m_links[i], col, row);
}

// Saves a block of cells in up to two parts around row 4. Rows 1 to 5 are written as 1 to 3 and 5
// to 5, rows 2 to 4 as 2 to 3, and row 4 alone writes nothing.
void PipeForm::writeBlock(int i, long c1, long r1, long c2, long r2)
{
    // The display row of a difference is no stored value (its query column,
    // where there is one, is a constant): a block write passes over it.
    if (!m_spec.grids[i].factor || r2 < ShowRow || r1 > ShowRow) {
        Mod_Spread::gfSaveSpreadData(*m_links[i], c1, r1, c2, r2);
        return;
    }
    if (r1 < ShowRow)
        Mod_Spread::gfSaveSpreadData(*m_links[i], c1, r1, c2, ShowRow - 1);
    if (r2 > ShowRow)
        Mod_Spread::gfSaveSpreadData(*m_links[i], c1, ShowRow + 1, c2, r2);
}

// Clears the selected cells, saves the blanks and refreshes the affected differences and charts.
// The save must follow the clearing, or the old values would be stored again.
void PipeForm::deleteBlock(int i)
{
    grid::Spread& spr = *sprBody[i];
    auto [c1, r1, c2, r2] = selectedBlock(spr);
    // Whole rows or columns come with bounds below 1, which are widened to the grid's full extent:
    // rows -1 to -1 in a grid of four become 1 to 4.
    c1 = std::max(1L, c1);
    r1 = std::max(1L, r1);
    c2 = std::min(c2 < 1 ? spr.MaxCols() : c2, spr.MaxCols());
    r2 = std::min(r2 < 1 ? spr.MaxRows() : r2, spr.MaxRows());
    Mod_Spread::gsClearSelCells(spr);
    writeBlock(i, c1, r1, c2, r2);
    EventLock lock(*this);
    for (long c = c1; c <= c2; ++c) {
        if (!m_spec.grids[i].factor)
            break;
        mfSetDiff(i, c);
        for (std::size_t k = 0; k < m_spec.tolerances.size(); ++k)
            if (m_spec.tolerances[k].grid == i)
                mfSetChart(int(k));
    }
}

void PipeForm::generalMove(int i, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[i];
    Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
    setIme(3);
    msScrollCell(i, spr.ActiveCol(), spr.ActiveRow(), true);
    msShowStatus(i);
}

// Delete clears the selection, Return and the arrows move the active cell, and other keys go to
// gfKeyToEditChar. Setting keyCode to 0 tells the caller that the key is used up.
void PipeForm::sprBody_KeyDown(int i, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[i];
    if (keyCode == KeyDelete) {
        // During editing Delete belongs to the text in the cell, so the key is passed on
        // unchanged.
        if (spr.EditMode())
            return;
        deleteBlock(i);
        keyCode = 0;
        return;
    }
    if (keyCode != KeyReturn && (keyCode < KeyLeft || keyCode > KeyDown)) {
        Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
        return;
    }
    // Plain up and down first try to step into a neighbouring grid. When moveBetweenGrids returns
    // false, the key falls through to the move within this grid.
    if ((keyCode == KeyUp || keyCode == KeyDown) && shift == 0 && !spr.EditMode() &&
        moveBetweenGrids(i, keyCode, spr.ActiveCol(), spr.ActiveRow())) {
        keyCode = 0;
        return;
    }
    generalMove(i, keyCode, shift);
}

// Focus is set before the cell, because the focus handler scrolls to whichever cell is active at
// that moment; the second scroll then brings the target into view.
void PipeForm::mfMoveCell(int t, long c, long r, bool focus)
{
    if (focus)
        Mod_Spread::gsSetFocusIfAble(sprBody[t]);
    sprBody[t]->SetActiveCell(c, r);
    msScrollCell(t, sprBody[t]->ActiveCol(), sprBody[t]->ActiveRow(), focus);
    setIme(3);
}

void PipeForm::msScrollCell(int i, long c, long r, bool focus)
{
    showStackedCell(*sprBody[i], i, int(sprBody.size()), c, r, sprBody[i]->MaxCols(), focus);
}

// Shows the limits of the first tolerance that judges grid i, in centimetres, such as 2 and -2 for
// ±20. A grid without a tolerance clears the bar, so limits of another grid do not linger.
void PipeForm::msShowStatus(int i)
{
    for (std::size_t k = 0; k < m_spec.tolerances.size(); ++k)
        if (m_spec.tolerances[k].grid == i) {
            Mod_Common::gsDispKijunti("㎝", vb::Variant(mtypKijun[k].上限),
                                      vb::Variant(mtypKijun[k].下限));
            return;
        }
    Mod_Common::gsClearStatusBar();
}

// Writes the head record once more, as the diameter is otherwise saved only when its box loses the
// focus. Body cells are saved as they are edited.
void PipeForm::Form_Unload()
{
    MOD_ADO::gsUpdateAdodc(adoHead);
    Mod_Common::gsClearStatusBar();
}

// Builds the report layout first, then pairs each head text box with the printed field that shows
// the same text, so that the two can be compared.
void PipeForm::tellPrintCuts(PipeReport& layout)
{
    layout.buildLayout();
    family::tellPrintCuts(*this, {&layout},
                          {{QStringLiteral("txtHead_0"), QStringLiteral("f管")},
                           {QStringLiteral("txtHead_1"), QStringLiteral("fBM1")},
                           {QStringLiteral("txtHead_2"), QStringLiteral("fBM2")}});
}

} // namespace sewer
