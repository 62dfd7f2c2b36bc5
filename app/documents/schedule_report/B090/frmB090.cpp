#include "documents/schedule_report/B090/frmB090.h"

#include "input/TypedDate.h"
#include "sheets/family/ColumnFit.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "documents/schedule_report/B090/ScheduleCells.h"
#include "documents/schedule_report/B090/modB090.h"
#include "documents/schedule_report/B090/rptB090.h"
#include "forms/MsgBox.h"
#include "forms/NumberRange.h"
#include "input/InputBoxes.h"
#include "grid/Spread.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QFocusEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>
#include <QScrollBar>
#include <QStyle>

namespace {

// The keyboard back from the box's own menu or from another window: the
// edit goes on with its text and selection as they were (a paste from the
// menu lands at the caret, never over the whole text).
bool backToTheSameEdit(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

constexpr int KeyReturn = 13, KeyDelete = 46, KeyLeft = 37, KeyUp = 38, KeyRight = 39,
              KeyDown = 40;
// Grid places on the form (pixels) and the rows each shows.
constexpr int kGridTop = 330;
constexpr int kItemRows = 8, kTwoRowRows = 16;

// The first and last sections (columns or rows, 1-based) that `h` shows
// whole in its view `extent` pixels long; the first one shown when none is
// whole.
std::pair<long, long> wholeSections(const QHeaderView& h, int extent)
{
    const int first = std::max(0, h.logicalIndexAt(0));
    int from = -1, to = -1;
    for (int i = first; i < h.count(); ++i) {
        if (h.isSectionHidden(i))
            continue;
        const int at = h.sectionViewportPosition(i);
        if (at >= extent)
            break;
        if (at >= 0 && at + h.sectionSize(i) <= extent) {
            if (from < 0)
                from = i;
            to = i;
        }
    }
    if (from < 0)
        from = to = first;
    return {from + 1, to + 1};
}

} // namespace

// 10.5 points, or the least the grid's font allows.
int frmB090::twoRowPixels(const grid::Spread& g)
{
    return std::max(int(std::lround(10.5 * 4.0 / 3.0)),
                    g.view()->verticalHeader()->minimumSectionSize());
}

frmB090::frmB090(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB090");
    setWindowTitle(QStringLiteral("月報工程報告"));
    buildHead();
    buildGrids();
    tellPrintCuts();
    const int gridBottom = sprBody[3]->geometry().bottom() + 10;
    const int width = sprBody[2]->geometry().right() + 10;
    makeFooter(gridBottom * 15, (width - 10) * 15);
    setMinimumSize(width, gridBottom + fraFood->height() + 4);
    resize(minimumSize());
}

void frmB090::tellPrintCuts()
{
    // The page's head and item table print in small fixed boxes: a text
    // that will not fit is told as it is typed. Both editions' outlines
    // print in boxes of one size.
    const rptB090 layout;
    std::vector<PrintedIn> boxes = {
        {QStringLiteral("txtDaihyo"), QStringLiteral("f代表名")},
        {QStringLiteral("txtKoujiMei_0"), QStringLiteral("lblKoujimei1")},
        {QStringLiteral("txtKoujiMei_1"), QStringLiteral("lblKoujimei2")},
        {QStringLiteral("txtKoujiKasyo_0"), QStringLiteral("lblKasyo1")},
        {QStringLiteral("txtKoujiKasyo_1"), QStringLiteral("lblKasyo2")},
        {QStringLiteral("txtUkeoi_0"), QStringLiteral("lblSyougou")},
        {QStringLiteral("txtUkeoi_1"), QStringLiteral("lblSyokumei")},
        {QStringLiteral("txtUkeoi_2"), QStringLiteral("lblUkeoi")},
        {QStringLiteral("txtGijyutsu_0"), QStringLiteral("lblSyurui")},
        {QStringLiteral("txtGijyutsu_1"), QStringLiteral("lblSyunin")},
    };
    for (int i = 0; i < 5; ++i)
        boxes.push_back({QStringLiteral("txtYakusyoku_%1").arg(i), QStringLiteral("f役職%1").arg(i + 1)});
    for (int i = 0; i < 4; ++i)
        boxes.push_back({QStringLiteral("txtGaiyo_%1").arg(i), QStringLiteral("f概要%1").arg(2 * i + 2)});
    tellWhenPrintCut(layout, boxes);
    // Eight items a page, each in the same boxes.
    tellWhenPrintCut(*sprBody[0], layout, [](long col, long row) {
        const long slot = (row - 1) % 8 + 1;
        return col == 1   ? QStringLiteral("f工種%1").arg(slot)
               : col == 2 ? QStringLiteral("f種別%1").arg(slot)
               : col == 4 ? QStringLiteral("f単位%1").arg(slot)
                          : QString();
    });
}

frmB090::~frmB090()
{
    deleteControlsBeforeData();
}

void frmB090::buildHead()
{
    cboMM = new QComboBox(this);
    cboMM->setObjectName("cboMM");
    cboMM->setGeometry(300, 8, 50, 26);
    auto* title = caption(this, "lblTitle", QStringLiteral("月分工事工程報告書"), 355, 8, 260);
    QFont big = title->font();
    big.setPointSize(14);
    title->setFont(big);
    title->setFixedHeight(26);
    txtDaihyo = textBox(this, "txtDaihyo", 10, 44, 200, 50);
    // Only 様 stands beside it: a value it keeps is named by what it holds.
    txtDaihyo->setAccessibleName(QStringLiteral("宛名"));
    caption(this, "lblSama", QStringLiteral("様"), 214, 44, 20);
    caption(this, "lblTeisyutu", QStringLiteral("提出日"), 640, 44, 50);
    txtTeisyutu = textBox(this, "txtTeisyutu", 690, 44, 150);
    for (int i = 0; i < 5; ++i)
        txtYakusyoku[i] = textBox(this, ("txtYakusyoku_" + std::to_string(i)).c_str(), 10,
                                  72 + i * 24, 220, 50);
    caption(this, "lblKoujiMei", QStringLiteral("工 事 名"), 250, 72, 60);
    caption(this, "lblKoujiKasyo", QStringLiteral("箇　所"), 250, 122, 60);
    for (int i = 0; i < 2; ++i) {
        txtKoujiMei[i] =
            textBox(this, ("txtKoujiMei_" + std::to_string(i)).c_str(), 310, 72 + i * 24, 300, 255);
        txtKoujiKasyo[i] = textBox(this, ("txtKoujiKasyo_" + std::to_string(i)).c_str(), 310,
                                   122 + i * 24, 300, 255);
    }
    caption(this, "lblStart", QStringLiteral("着工"), 250, 172, 40);
    txtStart = textBox(this, "txtStart", 310, 172, 150);
    caption(this, "lblEnd", QStringLiteral("完成"), 250, 196, 40);
    txtEnd = textBox(this, "txtEnd", 310, 196, 150);
    caption(this, "lblKin1", QStringLiteral("請負"), 250, 222, 30);
    caption(this, "lblKin2", QStringLiteral("金額"), 280, 222, 30);
    // The contract amount is a number: a text that is none would be stored
    // as no amount at all.
    numKin = new input::NumberBox(this);
    numKin->setObjectName(QStringLiteral("numKin"));
    numKin->setGeometry(310, 222, 150, 22);
    numKin->setDisplayFormat("##,###,###,##0");
    numKin->setInputFormat("############");
    numKin->setRange(0, forms::patternBound("############"));
    numKin->setAlignment(Qt::AlignRight);
    caption(this, "lblKin3", QStringLiteral("円"), 462, 222, 20);
    caption(this, "lblGaiyo", QStringLiteral("工　事　概　要"), 630, 72, 100);
    for (int i = 0; i < 4; ++i)
        txtGaiyo[i] =
            textBox(this, ("txtGaiyo_" + std::to_string(i)).c_str(), 630, 96 + i * 24, 300, 255);
    caption(this, "lblUkeoi", QStringLiteral("請負者"), 950, 72, 60);
    for (int i = 0; i < 3; ++i)
        txtUkeoi[i] =
            textBox(this, ("txtUkeoi_" + std::to_string(i)).c_str(), 1010, 72 + i * 24, 220, 255);
    caption(this, "lblGijyutsu", QStringLiteral("技術者"), 950, 150, 60);
    for (int i = 0; i < 2; ++i)
        txtGijyutsu[i] = textBox(this, ("txtGijyutsu_" + std::to_string(i)).c_str(), 1010,
                                 150 + i * 24, 220, 255);
    caption(this, "lblInput", QStringLiteral("入力モード："), 630, 200, 90);
    for (int i = 0; i < 2; ++i) {
        optInput[i] = new QRadioButton(i == 0 ? QStringLiteral("当初") : QStringLiteral("変更"), this);
        optInput[i]->setObjectName(QStringLiteral("optInput_%1").arg(i));
        optInput[i]->setGeometry(720 + i * 70, 200, 66, 22);
        optInput[i]->setAutoFillBackground(true);
        connect(optInput[i], &QRadioButton::clicked, this, [this] { guard([&] { optInput_Click(); }); });
    }
    cmdBackup = new QPushButton(QStringLiteral("保存"), this);
    cmdBackup->setObjectName("cmdBackup");
    cmdBackup->setGeometry(880, 196, 80, 28);
    connect(cmdBackup, &QPushButton::clicked, this, [this] { guard([&] { cmdBackup_Click(); }); });

    // Enter moves through the head in the form's order.
    std::vector<QLineEdit*> order = {txtDaihyo, txtTeisyutu};
    order.insert(order.end(), txtYakusyoku.begin(), txtYakusyoku.end());
    order.insert(order.end(), {txtKoujiMei[0], txtKoujiMei[1], txtKoujiKasyo[0], txtKoujiKasyo[1],
                               txtStart, txtEnd, numKin});
    order.insert(order.end(), txtGaiyo.begin(), txtGaiyo.end());
    order.insert(order.end(), txtUkeoi.begin(), txtUkeoi.end());
    order.insert(order.end(), txtGijyutsu.begin(), txtGijyutsu.end());
    enterJumps(*cboMM, txtDaihyo);
    cboMM->installEventFilter(this);
    for (std::size_t i = 0; i < order.size(); ++i) {
        QLineEdit* box = order[i];
        box->installEventFilter(this);
        QWidget* next = i + 1 < order.size() ? static_cast<QWidget*>(order[i + 1]) : nullptr;
        if (box == txtStart) {
            enterMovesTo(*box, txtEnd, true, [this] { txtStart_Enter(); });
        } else if (box == txtEnd) {
            enterMovesTo(*box, numKin, true, [this] { msCheckAllBars(); });
        } else if (next) {
            enterMovesTo(*box, next, box == txtTeisyutu);
        }
    }
    connect(txtGijyutsu[1], &QLineEdit::returnPressed, this,
            [this] { guard([&] { Mod_Spread::gsSetFocusIfAble(sprBody[0]); }); });
}

void frmB090::buildGrids()
{
    struct Spec
    {
        int left, width;
    };
    // Items; bars beside them; progress beside the bars; totals below progress.
    // The whole form fits the work area of a 1560-pixel screen beside the
    // tree; the bar and progress grids scroll sideways through their months.
    const Spec specs[4] = {{10, 450}, {464, 340}, {808, 440}, {808, 440}};
    const char* const itemHeads[5] = {"工種", "種別", "数量", "単位", "構成比"};
    int headPx = 0;
    for (int i = 0; i < 4; ++i) {
        auto* g = new grid::Spread(this);
        g->setObjectName(QStringLiteral("sprBody_%1").arg(i));
        sprBody[i] = g;
        if (i == 0) {
            g->setMaxCols(5);
            g->setMaxRows(modB090::kItems);
            for (long c = 1; c <= 5; ++c) {
                g->SetText(c, 0, QString::fromUtf8(itemHeads[c - 1]));
                g->setColWidth(c, c <= 2 ? 13 : 8);
            }
        }
        // An item row is exactly as high as its plan and actual rows beside
        // it, as the grids lay them out, so items stand level with their rows
        // wherever the grids scroll together.
        const int pairPx = twoRowPixels(*g);
        g->setRowHeight(-1, (i == 0 ? 2 * pairPx : pairPx) * 0.75);
        const int rowPx = i == 0 ? 2 * pairPx : pairPx;
        // Every grid's heading is one line as high as the item grid's, whose
        // headings are there from the start, so that the first rows of all
        // three grids stand level.
        if (i == 0) {
            // As the grid shows it: polished with the form's style and font.
            g->ensurePolished();
            g->view()->horizontalHeader()->ensurePolished();
            headPx = g->view()->horizontalHeader()->sizeHint().height();
        }
        if (i < 3)
            g->setScrollsWholeRows(true);
        const int shown = i == 0 ? kItemRows : i == 3 ? 2 : kTwoRowRows;
        const int barPx = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                  g->view()->horizontalScrollBar());
        // Whole rows fill the view, none cut at its foot: at the end of the
        // rows the grids then still stand level.
        const int height = headPx + shown * rowPx + 2 * g->view()->frameWidth() + barPx;
        const int top = i == 3 ? sprBody[2]->geometry().bottom() + 4 : kGridTop;
        g->setGeometry(specs[i].left, top, specs[i].width, height);
        // The item grid shows its share column beside its rows' scroll bar;
        // with every column in view it needs no sideways bar, and its view
        // keeps the height of its neighbours' views so that their rows stay
        // level at the end of the rows too.
        if (i == 0) {
            family::fitColumnsToFrame(*g, 1, 5, true);
            g->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            g->setGeometry(specs[i].left, top, specs[i].width, height - barPx);
        }
        if (i < 3)
            mGridHeight[i] = height;
        // A rate stands in a month of the works period: without the works
        // start there is none, and a typed rate is refused at its cell
        // rather than dropped without a word when the form is left.
        if (i == 2)
            g->setClosedCells([this](long, long) -> QString {
                if (modB090::monthOfDay(input::typedDay(startText())))
                    return {};
                return QStringLiteral("着工日付が入力されていないため、進捗率は入力できません。");
            });
        connect(g, &grid::Spread::evChange, this,
                [this, i](long c, long r) { guard([&] { sprBody_Change(i, c, r); }); });
        connect(g, &grid::Spread::evKeyDown, this,
                [this, i](int& k, int s) { guard([&] { sprBody_KeyDown(i, k, s); }); });
        connect(g, &grid::Spread::evClick, this, [this, i](long c, long r) {
            guard([&] { sprBody[i]->SetActiveCell(c, r); });
        });
        connect(g, &grid::Spread::evRightClick, this,
                [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
        connect(g, &grid::Spread::evGotFocus, this, [this, i] { guard([&] { sprBody_GotFocus(i); }); });
        connect(g, &grid::Spread::evLeaveCell, this,
                [this, i](long, long, long newCol, long newRow, bool&) {
                    guard([&] {
                        // The bar grid's cells are reached through its own scrolling.
                        if (i != 1 && newCol > 0 && newRow > 0)
                            msScrollCellIntoView(i, newCol, newRow);
                        setIme(i == 0 && newCol <= 2 ? 1 : 3);
                    });
                });
        g->view()->viewport()->installEventFilter(this);
        connect(g, &grid::Spread::evTopLeftChange, this,
                [this, i](long ol, long ot, long nl, long nt) {
                    guard([&] { sprBody_Scroll(i, ol, ot, nl, nt); });
                });
    }
    caption(this, "lblKikan", QStringLiteral("期　間"), 464, kGridTop - 24, 100);
    caption(this, "lblSinchoku", QStringLiteral("進捗率"), 808, kGridTop - 24, 100);
    caption(this, "lblKousei", QStringLiteral("構成比(%)合計"), 250, kGridTop - 24, 110);
    lblKouseiSum = caption(this, "lblKouseiSum", QStringLiteral("0.0"), 362, kGridTop - 24, 60);
    lblKouseiSum->setAutoFillBackground(true);
    lblKouseiSum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption(this, "lblCommon", QStringLiteral("(当初・変更で共通)"), 10, kGridTop - 24, 200);
    const int totalsTop = sprBody[3]->geometry().top();
    const int rowPx = twoRowPixels(*sprBody[3]);
    // Each caption as high as the totals row it names.
    caption(this, "lblPlanSum", QStringLiteral("計画工程(%)合計"), 680, totalsTop + headPx, 125)
        ->setFixedHeight(rowPx);
    caption(this, "lblActualSum", QStringLiteral("実施工程(%)合計"), 680, totalsTop + headPx + rowPx,
            125)
        ->setFixedHeight(rowPx);
}

void frmB090::finishShow()
{
    for (int i = 0; i < 3; ++i)
        Mod_Spread::gsCheckAllDigits(*sprBody[i], i);
    Mod_Spread::gsResetSelBlock(*sprBody[0]);
    Mod_Spread::gsResetSelBlock(*sprBody[1]);
}

bool frmB090::eventFilter(QObject* watched, QEvent* event)
{
    // A scroll by the wheel is the view's alone: it lasts while the wheel's
    // event is delivered.
    if (event->type() == QEvent::Wheel) {
        mblnWheel = true;
        QTimer::singleShot(0, this, [this] { mblnWheel = false; });
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == cboMM) {
            // The month list comes into view by its position alone (no
            // width), with the input method off.
            guard([&] {
                const QPoint at = cboMM->mapTo(this, QPoint(0, 0));
                long vMode = 2, hMode = 2;
                Mod_Scroll::gsScrollToControl(at.y() * 15, cboMM->height() * 15, vMode, at.x() * 15, 0,
                                              hMode);
                setIme(3);
            });
        } else if (auto* w = qobject_cast<QLineEdit*>(watched);
                   w && !backToTheSameEdit(static_cast<QFocusEvent*>(event)->reason())) {
            const bool date = w == txtTeisyutu || w == txtStart || w == txtEnd;
            guard([&] { inputGotFocus(*w, date || w == numKin ? 3 : 1, w != numKin, 2, headHMode(w)); });
        }
    }
    return DocumentFormFrame::eventFilter(watched, event);
}

// The horizontal scroll mode of a head box getting the focus: the outline
// and contractor boxes by their own position, the engineer boxes towards
// the far end, every other box towards the start.
long frmB090::headHMode(const QWidget* box) const
{
    const auto in = [box](const auto& boxes) {
        return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
    };
    if (in(txtGaiyo) || in(txtUkeoi))
        return 0;
    if (in(txtGijyutsu))
        return 1;
    return 2;
}

void frmB090::msShowEditionColors()
{
    for (int i = 0; i < 2; ++i) {
        QPalette p = optInput[i]->palette();
        const bool shown = (i == 0) == (mlngEdition == 0);
        // The role the button fills its background with (a radio button's is
        // Button, not Window).
        p.setColor(optInput[i]->backgroundRole(), shown ? QColor(255, 255, 0) : QColor(224, 224, 224));
        optInput[i]->setPalette(p);
    }
}

void frmB090::txtStart_Enter()
{
    if (mStartTag.trimmed() == txtStart->text().trimmed())
        return;
    const int answer = forms::MsgBox(
        "着工日付が変更されました。\r\n"
        "着工日付に合わせるために進捗率入力欄を作成し直す必要がありますが、\r\n"
        "これにより既に入力された開始日、終了日、進捗率は削除されます。\r\n"
        "よろしいですか？",
        forms::vbQuestion | forms::vbYesNo, "進捗率入力欄の再構築");
    if (answer != forms::vbNo) {
        msClearGridTexts();
        msSetupMonthGrids(startText());
    }
    mStartTag = txtStart->text();
}

void frmB090::optInput_Click()
{
    if (!loaded())
        return;
    const long shown = mlngEdition;
    const long wanted = optInput[0]->isChecked() ? 0 : 1;
    if (wanted == shown)
        return;
    Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon);
    long status = mfSaveData();
    const bool cleared = status == 0;
    if (cleared) {
        mlngEdition = wanted;
        msShowEditionColors();
        msClearGrids();
        status = mfLoadData();
        if (status == 0) {
            Mod_DBIO::gfCommitTrans(Mod_DBIO::gAdoCon);
            return;
        }
    }
    forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
    Mod_DBIO::gfRollbackTrans(Mod_DBIO::gAdoCon);
    // The edition shown before stays shown: emptied grids flagged as the
    // other edition would be saved over it when the form closes.
    mlngEdition = shown;
    optInput[shown]->setChecked(true);
    msShowEditionColors();
    if (cleared) {
        msClearGrids();
        // Without the edition's data the form must not save on close.
        mReloadFailed = mfLoadData() != 0;
        setEnabled(!mReloadFailed);
    }
}

void frmB090::cmdBackup_Click()
{
    if (!loaded())
        return;
    const std::string mm = cboMM->currentText().toStdString();
    const std::string spacer = std::string(22, ' ') + "\u3000\u3000\u3000" + std::string(29, ' ');
    std::string text;
    const bool change = !optInput[0]->isChecked();
    if (!change)
        text = mm + "月 工事工程報告書を保存します。\r\n" + spacer + "\r\nよろしいですか？";
    else
        text = "①" + mm + "月 工事工程報告書を保存します。\r\n②当初のデータを削除して変更の内容を当初に転送します。\r\n"
               "③変更の内容を削除します。\r\n" +
               spacer +
               "\r\nよろしいですか？\r\n\r\n"
               "注意）当初のデータを削除しないで保存する場合は当初ボタンを押してから保存してください。";
    if (forms::MsgBox(text, forms::vbQuestion | forms::vbYesNo,
                      cmdBackup->text().toStdString() + "確認") != forms::vbYes)
        return;
    msSaveMonthReport(change);
}

void frmB090::msSaveMonthReport(bool mode)
{
    modB090::gfRunMonthReport(
        mtypSheetKey.管理番号, mtypSheetKey.ページ番号, mtypSheetKey.様式枝番号, mode,
        [this] { return mfSaveData(); },
        [this] {
            msClearGrids();
            return mfLoadData();
        });
}

void frmB090::sprBody_Change(int index, long col, long row)
{
    if (!loaded() || mblnFilling)
        return;
    // A share or a rate typed over 100 is held to 100; the user is told so at
    // the cell, as a cut text is.
    const bool percent = (index == 0 && col == 5) || index == 2;
    const auto typed = number(*sprBody[index], col, row);
    if (index == 0 && col == 5)
        msRefreshShare();
    else if (index == 1)
        msCheckBarPair(col, row);
    else if (index == 2) {
        msCheckProgressRow(row);
        msCalcTotals();
    }
    Mod_Spread::gsCheckActiveDigit(*sprBody[index], index);
    if (percent && typed && *typed > 100)
        sprBody[index]->tellAtCell(col, row, percentBoundMessage());
}

void frmB090::sprBody_KeyDown(int index, int& keyCode, int shift)
{
    if (!loaded())
        return;
    grid::Spread& g = *sprBody[index];
    if (keyCode == KeyDelete) {
        Mod_Spread::gsClearSelCells(g);
        const bool block = g.IsBlockSelected();
        const long c1 = block ? g.SelBlockCol() : g.ActiveCol();
        const long c2 = block ? g.SelBlockCol2() : g.ActiveCol();
        const long r1 = block ? g.SelBlockRow() : g.ActiveRow();
        const long r2 = block ? g.SelBlockRow2() : g.ActiveRow();
        if (index == 0 && g.ActiveCol() == 5)
            msRefreshShare();
        else if (index == 1)
            for (long c = std::max(1L, c1); c <= c2 && c <= g.MaxCols(); ++c)
                for (long r = std::max(1L, r1); r <= r2 && r <= g.MaxRows(); ++r)
                    msCheckBarPair(c, r);
        else if (index == 2) {
            for (long r = std::max(1L, r1); r <= r2 && r <= g.MaxRows(); ++r)
                msCheckProgressRow(r);
            msCalcTotals();
        }
        keyCode = 0;
        return;
    }
    if (keyCode != KeyReturn && (keyCode < KeyLeft || keyCode > KeyDown))
        return;
    if (mfMoveToNextGrid(index, keyCode, shift)) {
        keyCode = 0;
        return;
    }
    // Enter and every arrow that stays in the grid: a cursor on the left-most
    // column shown brings the column before it into view.
    if (g.LeftCol() == g.ActiveCol() && g.LeftCol() > 1)
        g.setLeftCol(g.LeftCol() - 1);
    const long col = g.ActiveCol(), row = g.ActiveRow();
    Mod_Spread::gsMoveCellByKey(g, keyCode, shift);
    if (index != 1)
        msScrollCellIntoView(index, g.ActiveCol(), g.ActiveRow());
    Mod_Spread::gsSetFocusIfAble(&g);
    if (g.ActiveCol() != col || g.ActiveRow() != row)
        setIme(index == 0 && g.ActiveCol() <= 2 ? 1 : 3);
}

void frmB090::msScrollCellIntoView(int index, long col, long row)
{
    grid::Spread& g = *sprBody[index];
    if (g.EditMode())
        return;
    QRect cell;
    if (!locateCell(g, col, row, cell))
        return;
    const long rowsShown = index == 0 ? 7 : 15;
    long vMode = row >= g.TopRow() + rowsShown ? 1 : row <= g.TopRow() - 1 ? 2 : 0;
    long hMode = index == 2 && col >= g.LeftCol() + 8 ? 1 : 0;
    Mod_Scroll::gsScrollToControl(cell.top(), cell.height(), vMode, cell.left(), cell.width(), hMode);
}

bool frmB090::mfMoveToNextGrid(int index, int keyCode, int shift)
{
    if (index > 2 || shift != 0)
        return false;
    grid::Spread& from = *sprBody[index];
    if (from.EditMode())
        return false;
    const long r = from.ActiveRow();
    int to = -1;
    long row = 0;
    bool last = false;
    if (keyCode == KeyLeft && from.ActiveCol() == 1) {
        to = index == 0 ? 2 : index == 1 ? 0 : 1;
        row = index == 0 ? 2 * r - 1 : index == 1 ? (r + 1) / 2 : r;
        last = true;
    } else if (keyCode == KeyRight && from.ActiveCol() == from.MaxCols()) {
        to = index == 0 ? 1 : index == 1 ? 2 : 0;
        row = index == 0 ? 2 * r - 1 : index == 1 ? r : (r + 1) / 2;
    } else {
        return false;
    }
    grid::Spread& target = *sprBody[to];
    Mod_Spread::gsSetFocusIfAble(&target);
    target.SetActiveCell(last ? target.MaxCols() : target.LeftCol(), row);
    return true;
}

void frmB090::sprBody_GotFocus(int index)
{
    if (!loaded() || index > 2)
        return;
    // Entered by its scroll bar, the wheel or a click, the grid stays where
    // the user scrolled it: the keys go to a cell in view.
    keepCurrentInView(index);
    setIme(index == 0 && sprBody[index]->ActiveCol() <= 2 ? 1 : 3);
}

void frmB090::keepCurrentInView(int index)
{
    grid::Spread& g = *sprBody[index];
    if (g.EditMode() || g.MaxCols() < 1 || g.MaxRows() < 1)
        return;
    const QTableView& v = *g.view();
    if (v.viewport()->width() <= 0 || v.viewport()->height() <= 0)
        return; // a grid not laid out shows no cell yet
    const auto [left, right] = wholeSections(*v.horizontalHeader(), v.viewport()->width());
    const auto [top, bottom] = wholeSections(*v.verticalHeader(), v.viewport()->height());
    const long col = std::clamp(g.ActiveCol(), left, right);
    const long row = std::clamp(g.ActiveRow(), top, bottom);
    if (col != g.ActiveCol() || row != g.ActiveRow())
        g.SetActiveCell(col, row);
}

void frmB090::sprBody_Scroll(int index, long, long oldTop, long newLeft, long newTop)
{
    if (mblnScrollSync || index == 3)
        return;
    mblnScrollSync = true;
    if (index == 2)
        sprBody[3]->setLeftCol(newLeft);
    const long d = newTop - oldTop;
    auto move = [&](int g, long by, bool clamp) {
        grid::Spread& s = *sprBody[g];
        long top = s.TopRow() + by;
        if (clamp)
            top = std::clamp(top, 1L, std::max(1L, s.MaxRows() - (g == 0 ? 7 : 15)));
        s.setTopRow(top);
    };
    if (d != 0) {
        if (index == 0) {
            move(1, 2 * d, false);
            move(2, 2 * d, false);
        } else {
            // A scroll of d rows of a two-row grid is d items in all three.
            move(0, d, true);
            move(1, index == 1 ? d : 2 * d, true);
            move(2, index == 2 ? d : 2 * d, true);
        }
    }
    // The grid with the focus takes the next keys in a cell the user sees
    // when a bar scrolled it; the wheel moves the view only, and the active
    // cell stays where the user put it, the next keys going there.
    if (!mblnWheel)
        for (int i = 0; i < 3; ++i)
            if (sprBody[i]->showsCurrentCell())
                keepCurrentInView(i);
    mblnScrollSync = false;
}
