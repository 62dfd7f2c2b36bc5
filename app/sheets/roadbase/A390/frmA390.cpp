/*
 * Entry form for one layer of a page: bound head fields, a main grid of design, measured and
 * difference values in up to seven groups, and a grid of measuring positions. gfFormShow sets the
 * key, lays out the grid, loads head and body and sets the difference formulas, in that order. A
 * typed main-grid value then goes through sprBody_Change to saveRow and judgeCell, while positions
 * are saved through ctlSheetLink1. cmd_Atu_Click carries the design heights up through the layers
 * and reloads. Code that writes cells itself holds an EventLock, because sprBody_Change saves
 * whatever it is told of unless mblnEventLock is set.
 */
#include "sheets/roadbase/A390/frmA390.h"

#include "sheets/roadbase/A390/rptA390.h"
#include "sheets/family/PrintCuts.h"

#include "core/MOD_ADO.h"
#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_LaunchApp.h"
#include "core/Mod_Main.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "core/KeptValues.h"
#include "ctlSheetLink.h"
#include "forms/BusyPointer.h"
#include "forms/EditEnd.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/family/LayerChain.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/roadbase/A020/modA020Check.h"
#include "sheets/roadbase/A390/modA390.h"
#include "shell/SketchServices.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <filesystem>

namespace {

using family::newLabel;
using family::numberText;

// Four hidden key columns and seven groups of three columns make 4 + 21 = 25. Rows 1 to 3 are
// headings, so rows 4 to 15 hold twelve body rows, as many as PosRows, and a position's row plus 3
// is its body row.
constexpr long MainCols = 25;
constexpr long MainRows = 15;
constexpr long FirstDataRow = 4;
constexpr long PosRows = 12;
// The characters each part of a measuring point takes.
constexpr int PointChars = 8;
constexpr long HeadBack = 10841658;
constexpr long White = 0xFFFFFF;
constexpr long LockedBack = 14737632;
constexpr long Red = 255;
constexpr long Black = 0;
constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
constexpr int KeyLeft = 37;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;
// A limit at or above this value means that there is none, and its heading stays blank.
constexpr double NoLimit = 100000000;

// Group 1 starts at column 5 and group 7 at column 23. The measured value stands one column to the
// right and the difference two.
long designCol(long n)
{
    return 3 * n + 2;
}

// The group (1-7) of a main-grid column, 0 outside the groups.
long groupOf(long col)
{
    // Integer division puts the three columns of a group together: 5, 6 and 7 give 1, and 23, 24
    // and 25 give 7.
    return col >= 5 && col <= MainCols ? (col - 2) / 3 : 0;
}

QString letter(long col)
{
    // Yields a single letter, so it holds for columns 1 to 26; the widest grid here ends at 25,
    // which is Y.
    return QString(QChar('A' + int(col) - 1));
}

std::string n(long v)
{
    return std::to_string(v);
}

} // namespace

frmA390::frmA390(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA390"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA390 layout;
        family::tellPrintCuts(*this, {&layout});
        // A measuring point prints its station and its added part in boxes
        // of their own.
        family::tellPrintCuts(*sprBody[1], {&layout}, [](long c, long) {
            return c == 5   ? QStringLiteral("f測定位置1")
                   : c == 6 ? QStringLiteral("f測定位置2")
                            : QString();
        });
    }
}

frmA390::~frmA390()
{
    // C++ destroys this class's own members before QWidget deletes its child widgets, so controls
    // tied to those members have to go first.
    deleteControlsBeforeData();
}

void frmA390::buildControls()
{
    const int width = 1180;
    QFont tf = font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitleKousyu =
        newLabel(this, QStringLiteral("lblTitleKousyu"), QString(), QRect(200, 8, 120, 30));
    lblTitle = newLabel(this, QStringLiteral("lblTitle"), QStringLiteral("工 出 来 形 管 理 表"),
                        QRect(320, 8, 360, 30));
    lblEda = newLabel(this, QStringLiteral("lblEda"), QString(), QRect(700, 8, 160, 30));
    for (QLabel* l : {lblTitleKousyu, lblTitle, lblEda})
        l->setFont(tf);

    newLabel(this, QStringLiteral("lblKousyuCaption"), QStringLiteral("工"), QRect(90, 48, 20, 22));
    lblKousyu = newLabel(this, QStringLiteral("lblKousyu"), QString(), QRect(10, 48, 80, 22));
    newLabel(this, QStringLiteral("lblSyubetu"), QStringLiteral("種別"), QRect(120, 48, 40, 22));
    dbcSyubetu = new input::DataCombo(this);
    dbcSyubetu->setObjectName(QStringLiteral("dbcSyubetu"));
    dbcSyubetu->setGeometry(160, 46, 200, 24);
    dbcSyubetu->setEditable(true);

    buildPageAndMeasurer(width, lblPage, dbcSokutei);

    buildThicknessFrame(QPoint(10, 78), QStringLiteral("厚さ"), QStringLiteral("ｍ"), fraAtu, numAtu,
                        cmd_Atu);

    newLabel(this, QStringLiteral("lblFH"), QStringLiteral("FH+"), QRect(330, 82, 30, 20));
    numFH = new input::NumberBox(this);
    numFH->setObjectName(QStringLiteral("numFH"));
    numFH->setGeometry(362, 80, 80, 24);
    // The printed sheet shows FH with two decimals in a narrow field:
    // "-999.99" reads whole there; a third decimal would be stored but never
    // read.
    numFH->setInputFormat("###.##");
    newLabel(this, QStringLiteral("lblFHTani"), QStringLiteral("ｍ"), QRect(446, 82, 20, 20));

    picMame = newLabel(this, QStringLiteral("picMame"), QString(), QRect(10, 114, 300, 300));
    picMame->setFrameShape(QFrame::Box);
    picMame->setAlignment(Qt::AlignCenter);
    // A QLabel has no double-click signal, so eventFilter catches the event for it.
    picMame->installEventFilter(this);

    QLabel* ichi = newLabel(this, QStringLiteral("lblIchi"), QStringLiteral("測 定 位 置"),
                            QRect(330, 114, 200, 22));
    auto* pos = new grid::Spread(this);
    pos->setObjectName(QStringLiteral("sprBody_1"));
    pos->setGeometry(330, 138, 240, 300);
    pos->setMaxCols(6);
    pos->setMaxRows(PosRows);
    // The first four columns are hidden as in the main grid, so the cells typed into start at
    // column 5 in both grids, and the key movement relies on that.
    for (long c = 1; c <= 4; ++c) {
        pos->setCol(c);
        pos->setRow(-1);
        pos->setColHidden(true);
    }
    // A value left unwritten here is named as the screen heads its cell:
    // the caption over the grid, then the column's letter and the line.
    for (long c = 5; c <= 6; ++c)
        pos->SetText(c, 0, QString(QChar(char('A' + c - 1))));
    keptvalues::tieCaption(*ichi, *pos);
    sprBody[1] = pos;
    ctlSheetLink1 = family::newSheetLink(this, QStringLiteral("ctlSheetLink1"));

    newLabel(this, QStringLiteral("lblTanni"), QStringLiteral("単位: ｍ"),
             QRect(580, 114, 100, 22));
    auto* main = new grid::Spread(this);
    main->setObjectName(QStringLiteral("sprBody_0"));
    main->setGeometry(580, 138, width - 590, 380);
    sprBody[0] = main;

    for (int i = 0; i < 2; ++i) {
        // The index is captured by value and tells the shared handlers which grid speaks: 0 is the
        // main grid, 1 the positions.
        wireGridEvents(*sprBody[i],
                       {.change = [this, i](long c, long r) { sprBody_Change(i, c, r); },
                        .keyDown = [this, i](int& k, int s) { sprBody_KeyDown(i, k, s); },
                        .editMode =
                            [this, i](long c, long r, int m) {
                                Mod_Spread::gsSelectCellText(*sprBody[i], c, r, m);
                                if (i == 1 && c == 5) {
                                    // With the lock held, a change gsSetNoCell makes to the cell
                                    // is not taken for typing and saved by sprBody_Change.
                                    EventLock lock(*this);
                                    Mod_Spread::gsSetNoCell(*sprBody[1], c, r, m);
                                }
                            },
                        .gotFocus =
                            [this, i] {
                                // The work area brings the cell the keys go to into view.
                                showCell(*sprBody[i], sprBody[i]->ActiveCol(),
                                         sprBody[i]->ActiveRow(), 0, 0);
                                setIme(3);
                                if (i == 0)
                                    msDispGridKijunti(sprBody[0]->ActiveCol());
                            },
                        .keepStatusOnLeave = true});
    }
    connect(main, &grid::Spread::evClick, this,
            [this](long c, long) { guard([&] { msDispGridKijunti(c); }); });
    connect(main, &grid::Spread::evCustomFunction, this,
            [this](const QString& name, int count, long c, long r, int& status) {
                Mod_Spread::gsCustomFunction(*sprBody[0], name, count, c, r, status);
            });

    buildFooter(530, width, lblFoodNm, lblFoodVer);
    resize(width, 560);

    // A function rather than a fixed widget, because the layer key and the visibility of fraAtu
    // are settled only in gfFormShow and mfLoadBody, long after this wiring.
    auto afterSyubetu = [this]() -> QWidget* {
        return fraAtu->isVisible() && mtypSheetKey.様式枝番号 != 6 ? static_cast<QWidget*>(numAtu)
                                                                   : numFH;
    };
    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei, [this] { return dbcSyubetu; });
    wireMeasurerCombo(*dbcSyubetu, adoHead, adoSyubetu, afterSyubetu, "MT種別");
    for (input::NumberBox* box : {numAtu, numFH}) {
        connect(box, &input::NumberBox::evGotFocus, this,
                [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
        // The head record is updated each time one of the two number boxes loses the focus, so it
        // does not wait for the form to close.
        connect(box, &input::NumberBox::evLostFocus, this,
                [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
    }
    connect(cmd_Atu, &QPushButton::clicked, this, [this] { guard([&] { cmd_Atu_Click(); }); });
    // QPushButton has no signal for gaining the focus, so this too goes through eventFilter.
    cmd_Atu->installEventFilter(this);
    // A grid leaves its limits in the status bar; the head's combos clear them.
    for (input::DataCombo* combo : {dbcSokutei, dbcSyubetu})
        connect(combo, &input::DataCombo::evGotFocus, this,
                [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    // Enter goes on through the head: the thickness to its button, FH to the
    // grid the layer is typed in first.
    connect(numAtu, &input::NumberBox::evKeyDown, this, [this](int& k, int) {
        guard([&] {
            if (k == KeyReturn)
                Mod_Spread::gsSetFocusIfAble(cmd_Atu);
        });
    });
    connect(numFH, &input::NumberBox::evKeyDown, this, [this](int& k, int) {
        guard([&] {
            if (k != KeyReturn)
                return;
            // The first layer and branch 6 continue in the positions grid; the others go straight
            // to the first data cell of the main grid.
            if (m_firstLayer || mtypSheetKey.様式枝番号 == 6) {
                Mod_Spread::gsSetFocusIfAble(sprBody[1]);
            } else {
                sprBody[0]->SetActiveCell(5, FirstDataRow);
                Mod_Spread::gsSetFocusIfAble(sprBody[0]);
            }
        });
    });
}

bool frmA390::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picMame && event->type() == QEvent::MouseButtonDblClick) {
        guard([&] { picMame_DblClick(); });
        // True ends the handling of the double-click here. The focus event below is passed on
        // instead, so the button still takes the focus as usual.
        return true;
    }
    if (watched == cmd_Atu && event->type() == QEvent::FocusIn)
        guard([] { Mod_Common::gsClearStatusBar(); });
    return SheetFormFrame::eventFilter(watched, event);
}

long frmA390::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit specs live outside this form, so those left by an earlier sheet are cleared before
    // mfLoadBody registers its own.
    Mod_Spread::gsClearDigitSpecs();
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // Asks for the neighbouring layer below; -1 is a failed lookup, not a missing layer. Whether
    // the answer really lies below this layer is decided by isLayerBelow.
    const long previous = family::gfGetNextEdaNo(alngSysId, alngEdaNo, true);
    if (previous == -1) {
        showHeadLoadError();
        return -1;
    }
    m_hasPrevious = family::isLayerBelow(previous, alngEdaNo);
    // Set before layoutMainGrid because the later steps depend on it: headings, formulas and
    // judgement stop at m_groups, and the seventh group exists only above a previous layer.
    m_groups = m_hasPrevious ? 7 : 6;
    layoutMainGrid();

    showPageAndFooter(*lblPage, alngPageNo, *lblFoodNm, *lblFoodVer);
    modA390Check::gfGetA390ItemNames(m_items, family::gfGetEdaSeqNo(alngSysId, alngEdaNo));
    // A layer number without a caption leaves the three labels as they are.
    if (const auto* l = modA390::layerCaption(alngEdaNo)) {
        lblEda->setText(QStringLiteral("（%1）").arg(QString::fromUtf8(l->name)));
        lblTitleKousyu->setText(QString::fromUtf8(l->kind));
        lblKousyu->setText(QString::fromUtf8(l->kind));
    }
    {
        // The load fills cells by SetText. The lock keeps those writes from coming back through
        // sprBody_Change as edits to be saved row by row.
        EventLock lock(*this);
        if (const long status = mfLoadHead()) {
            showHeadLoadError();
            return status;
        }
        if (const long status = mfLoadBody(true)) {
            showBodyLoadError();
            return status;
        }
    }
    setDiffFormulas();
    Mod_Spread::gsResetSelBlock(*sprBody[0]);
    Mod_Spread::gsResetSelBlock(*sprBody[1]);
    show();
    return 0;
}

// Works on the full 25 columns first, so that the columns of the seventh group are hidden and
// their headings emptied, and only then cuts the grid to 22 = 4 + 6 × 3 when there is no previous
// layer.
void frmA390::layoutMainGrid()
{
    grid::Spread& spr = *sprBody[0];
    spr.setMaxCols(MainCols);
    spr.setMaxRows(MainRows);
    for (long c = 1; c <= MainCols; ++c) {
        spr.setCol(c);
        spr.setRow(-1);
        // The row keys are the form's own; columns of a seventh group are
        // there only above a previous layer.
        spr.setColHidden(c <= 4 || (!m_hasPrevious && c > 22));
        spr.setColWidth(c, 7);
        spr.SetText(c, 1, QString());
        spr.SetText(c, 2, QString());
    }
    if (!m_hasPrevious)
        spr.setMaxCols(22);
}

// The head record is opened first because both combo lists and both number boxes are bound to it.
// The first failing step ends the load with its status.
long frmA390::mfLoadHead()
{
    if (const long status =
            MOD_ADO::gfOpenAdodc(adoHead, modA390::gfGetSqlA390Head(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    if (const long status = Mod_Common::gfBindSyubetuList(*dbcSyubetu, adoHead, adoSyubetu))
        return status;
    numAtu->setDataSource(&adoHead);
    numAtu->setDataField("厚さ");
    numFH->setDataSource(&adoHead);
    numFH->setDataField("FH");
    drawSketch();
    return 0;
}

// The name is built from the management number and "X39" with the branch number. Form_Unload
// composes the same name to delete the file, and picMame_DblClick registers the same number, so
// the three must change together.
std::string frmA390::sketchWorkFile() const
{
    const std::string name = shell::sketchServices().gfMakeMamezuFileName(
        n(mtypSheetKey.管理番号), "X39" + n(mtypSheetKey.様式枝番号));
    return (std::filesystem::path(Mod_Main::gDataPath) / name).string();
}

void frmA390::drawSketch()
{
    picMame->clear();
    // The stored sketch: a working file is only the editor's, and the
    // sketch services draw it themselves while it is registered. A sketch
    // that cannot be drawn leaves the box empty; the layer still opens.
    if (shell::sketchServices().gfDrawMamezuOnPicture(
            *picMame, mtypSheetKey.管理番号, mtypSheetKey.ページ番号, mtypSheetKey.様式枝番号,
            "T路床工_HEAD", "豆図") != 0)
        picMame->clear();
}

// Fills the positions grid through a bound source and the main grid by hand as cell texts. It runs
// again after a thickness transfer with firstLoad false, and then leaves the locks as they are.
// The steps after the rows build on one another: limits, headings, watched cells, judgement.
long frmA390::mfLoadBody(bool firstLoad)
{
    // Positions grid: the page's rows, bound.
    if (!m_posSource)
        m_posSource = std::make_unique<grid::AdodcSource>(adoBodyKo);
    if (const long status = Mod_Spread::gfLoadSpreadData(
            *m_posSource, *ctlSheetLink1, *sprBody[1],
            modA390::gfGetSqlA390BodyPos(mtypSheetKey), 0))
        return status;
    sprBody[1]->SetActiveCell(5, 1);
    // A measuring point's two parts take eight characters each; their
    // columns show that many whole.
    for (long c = 5; c <= 6; ++c) {
        grid::Spread& pos = *sprBody[1];
        pos.setCol(c);
        pos.setRow(-1);
        pos.setTypeMaxEditLen(PointChars);
        family::widenToShow(pos, c, {QString(PointChars, QChar(0x6E2C))});
    }

    grid::Spread& spr = *sprBody[0];
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, modA390::gfGetSqlA390Body(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    long row = FirstDataRow;
    // Reads at most twelve records, down to row 15. A row whose key cell in column 1 is empty has
    // no record behind it, and saveGrid and watchRows pass over it.
    for (; !rs->eof() && row <= MainRows; rs->MoveNext(), ++row) {
        // The key order here is the column order 1 to 4, and saveRow binds the cells in that order
        // to the question marks of its condition.
        const char* keys[4] = {"管理番号", "ページ番号", "様式枝番号", "カウンタ"};
        for (long c = 1; c <= 4; ++c)
            spr.SetText(c, row, QString::fromStdString(vb::CStr(rs->value(keys[c - 1]))));
        for (long g = 1; g <= 7; ++g) {
            const char* names[3] = {"設計値", "実測値", "差"};
            for (long k = 0; k < 3; ++k) {
                // The column name is the kind followed by the group number, such as 実測値3. Null
                // becomes an empty cell, which saveRow stores as null again, and 1.5 is shown as
                // 1.500.
                const vb::Variant v = rs->value(names[k] + n(g));
                spr.SetText(designCol(g) + k, row,
                            v.isNull() ? QString()
                                       : QString::fromStdString(vb::Format(v, "###0.000")));
            }
        }
    }
    Mod_DBIO::gfCloseRecordset(rs);
    for (long g = 1; g <= 7; ++g) {
        // Only the design and measured columns are registered; the difference is computed and
        // never typed.
        Mod_Spread::gfRegistColDigit(0, designCol(g), 0, 0);
        Mod_Spread::gfRegistColDigit(0, designCol(g) + 1, 0, 0);
    }
    Mod_Spread::gsLinkDigitGrid(*sprBody[0], 0);
    if (firstLoad && !m_locked) {
        lockGrids();
        m_locked = true;
    }
    // The limits have to be in m_kijunti before showItemHeadings prints them and judgeAll compares
    // with them. The item names they are looked up by were read in gfFormShow.
    if (const long status = modA390Check::gfGetKijyunA390(m_kijunti, mtypSheetKey, m_items))
        return status;
    showItemHeadings();
    // Comes after lockGrids and showItemHeadings, because it asks each cell for its lock and takes
    // its names from heading rows 1 and 3.
    watchRows();
    // The search upward from 0 gives the lowest layer. If that is this one, the thickness frame
    // with its transfer button has no layer below to build on and is hidden.
    m_firstLayer = family::gfGetNextEdaNo(mtypSheetKey.管理番号, 0, false) == mtypSheetKey.様式枝番号;
    if (m_firstLayer)
        fraAtu->hide();
    judgeAll();
    return 0;
}

void frmA390::lockGrids()
{
    grid::Spread& spr = *sprBody[0];
    auto paint = [](grid::Spread& g, long c, long r, long back, bool lock) {
        g.setCol(c);
        g.setRow(r);
        g.setBackColor(back);
        g.setLock(lock);
    };
    for (long r = 1; r <= 3; ++r)
        for (long c = 1; c <= MainCols; ++c) {
            paint(spr, c, r, HeadBack, true);
            spr.setForeColor(White);
        }
    for (long r = FirstDataRow; r <= MainRows; ++r)
        for (long c = 1; c <= MainCols; ++c) {
            const long g = groupOf(c);
            const bool design = g && c == designCol(g), measured = g && c == designCol(g) + 1;
            // Above a previous layer only the design value of group 1 and the measured values can
            // be typed. Otherwise design and measured values of groups 1 to 4 are open and the
            // rest is locked. Difference columns are never open, since setDiffFormulas fills them.
            const bool open = m_hasPrevious ? (c == 5 || measured) : (g <= 4 && (design || measured));
            paint(spr, c, r, open ? White : LockedBack, !open);
        }
    grid::Spread& pos = *sprBody[1];
    // A later layer's positions are the first layer's: a key typed into
    // them is told why they take nothing.
    pos.setLockedCells([this](long c, long) {
        return m_hasPrevious && c >= 5 ? grid::Spread::computedCellMessage() : QString();
    });
    for (long r = 1; r <= PosRows; ++r)
        for (long c = 1; c <= 6; ++c) {
            const bool open = !m_hasPrevious && c >= 5;
            paint(pos, c, r, open ? White : LockedBack, !open);
        }
}

void frmA390::showItemHeadings()
{
    grid::Spread& spr = *sprBody[0];
    auto limit = [](double v) {
        return v >= NoLimit ? QString() : QString::fromStdString(vb::CStr(vb::Variant(v)));
    };
    for (long g = 1; g <= 7; ++g) {
        const long c = designCol(g);
        // The name stands over the measured column, the middle one of its group, and watchRows
        // reads it from there. Groups 5 to 7 are named only above a previous layer.
        if (g <= 4 || m_hasPrevious)
            spr.SetText(c + 1, 1, QString::fromStdString(m_items[g - 1]));
        if (g > m_groups)
            continue;
        // The limits count from 1, while m_items counts from 0.
        const KijuntiRecord& k = m_kijunti[g];
        spr.SetText(c, 2, limit(k.上限));
        spr.SetText(c + 1, 2, limit(k.下限));
        // The unit is shown as long as at least one of the two limits exists.
        const bool none = k.上限 >= NoLimit && k.下限 >= NoLimit;
        spr.SetText(c + 2, 2, none ? QString() : QString::fromStdString(k.単位名称));
        spr.SetText(c, 3, QStringLiteral("設計値"));
        spr.SetText(c + 1, 3, QStringLiteral("実測値"));
        spr.SetText(c + 2, 3, QStringLiteral("±"));
    }
}

// Puts measured minus design into every difference cell. For group 1 in row 4 the cell G4 holds
// CDbl(F4)-CDbl(E4), and it stays blank while E4 or F4 is empty, so a missing value is not judged
// as zero.
void frmA390::setDiffFormulas()
{
    grid::Spread& spr = *sprBody[0];
    Mod_Spread::gsAddCustomFunction(spr);
    EventLock lock(*this);
    for (long g = 1; g <= m_groups; ++g) {
        const QString d = letter(designCol(g)), m = letter(designCol(g) + 1);
        for (long r = FirstDataRow; r <= MainRows; ++r) {
            const QString rr = QString::number(r);
            Mod_Spread::gsSetCellFormula(
                spr, designCol(g) + 2, r,
                QStringLiteral("if(isempty(%1%3)=1|isempty(%2%3)=1,\"\",CDbl(%2%3)-CDbl(%1%3))")
                    .arg(d, m, rr));
        }
        spr.setCol(designCol(g) + 2);
        spr.setRow(-1);
        // Shown to the millimetre, as stored.
        spr.setCellType(grid::CellTypeFloat);
        spr.setTypeFloatDecimalPlaces(3);
    }
    // The judgement in mfLoadBody ran on the loaded texts; from here on the formulas supply the
    // differences, so the colours are worked out again.
    judgeAll();
}

void frmA390::judgeCell(long col, long row)
{
    grid::Spread& spr = *sprBody[0];
    spr.setCol(col);
    spr.setRow(row);
    // Black comes first, so a difference that was red loses the colour when it is emptied. Columns
    // other than a difference leave at the next test and stay black.
    spr.setForeColor(Black);
    const long g = groupOf(col);
    if (!g || col != designCol(g) + 2)
        return;
    vb::Variant v;
    if (!Mod_Spread::gfGetCellNumber(spr, col, row, v))
        return;
    // Group 1 has a check of its own, while groups 2 to 7 share the general one with their number
    // as the index.
    const bool ok = g == 1 ? modA390Check::gfCheckKikakuA390Kagen(vb::CDbl(v), m_kijunti, 1)
                           : modA390Check::gfCheckKikakuA390(vb::CDbl(v), m_kijunti, g);
    // The grid's current cell is shared state and gfGetCellNumber was given the same grid, so the
    // cell is aimed at again before it is coloured.
    spr.setCol(col);
    spr.setRow(row);
    spr.setForeColor(ok ? Black : Red);
}

void frmA390::judgeAll()
{
    for (long g = 1; g <= m_groups; ++g)
        for (long r = FirstDataRow; r <= MainRows; ++r)
            judgeCell(designCol(g) + 2, r);
}

// Writes one main-grid row to its record, found by the four hidden key cells. A key cell without a
// number gives -1 before any statement runs. It opens no transaction, so the callers wrap it in
// runInTransaction.
long frmA390::saveRow(long row)
{
    grid::Spread& spr = *sprBody[0];
    std::vector<vb::Variant> keyValues;
    for (long c = 1; c <= 4; ++c) {
        vb::Variant k;
        if (!Mod_Spread::gfGetCellNumber(spr, c, row, k))
            return -1;
        keyValues.emplace_back(vb::CLng(k));
    }
    Mod_DBIO::BoundUpdate update("T路床工_BODY");
    for (long g = 1; g <= 7; ++g) {
        vb::Variant design, measured;
        const bool hasDesign = Mod_Spread::gfGetCellNumber(spr, designCol(g), row, design);
        const bool hasMeasured = Mod_Spread::gfGetCellNumber(spr, designCol(g) + 1, row, measured);
        // Every value is bound: the cell's text as it stands, and the
        // difference of the two values to the millimetre.
        auto value = [&](long col, bool has) {
            // A cell without a number is stored as null, so clearing a cell clears the stored
            // value.
            return has ? vb::Variant(spr.cellText(col, row).trimmed().toStdString())
                       : vb::Variant::null();
        };
        // The difference is worked out again from the two values instead of being read from the
        // formula cell, so it does not depend on the grid having recalculated. Measured 1.234
        // against design 1.200 stores 0.034; with either value missing it is null.
        update.set("設計値" + n(g), value(designCol(g), hasDesign))
            .set("実測値" + n(g), value(designCol(g) + 1, hasMeasured))
            .set("差" + n(g), hasDesign && hasMeasured
                                 ? vb::Variant(numberText(modA020Check::gfRoundDiff(
                                                              vb::CDbl(measured), vb::CDbl(design)))
                                                   .toStdString())
                                 : vb::Variant::null());
    }
    return update.where("管理番号 = ? AND ページ番号 = ? AND 様式枝番号 = ? AND カウンタ = ?",
                        std::move(keyValues))
        .run(Mod_DBIO::gAdoCon);
}

long frmA390::saveGrid()
{
    // The first row that fails ends the loop, and its status makes the surrounding transaction
    // fail as a whole.
    for (long r = FirstDataRow; r <= MainRows; ++r) {
        if (sprBody[0]->cellText(1, r).isEmpty())
            continue;
        if (const long s = saveRow(r))
            return s;
    }
    return 0;
}

void frmA390::writeRow(long row)
{
    // A refused row stays in its cells, named when the sheet is left.
    if (family::runInTransaction({[&] { return saveRow(row); }}))
        forms::gfMsgWarning("更新に失敗しました", forms::applicationTitle());
    else
        m_written.takenRow(*sprBody[0], row);
}

void frmA390::watchRows()
{
    // Each open cell of a page's row, named as the screen heads it: the
    // item over its group, 設計値 or 実測値 under it, and the row's line.
    grid::Spread& spr = *sprBody[0];
    // mfLoadBody calls this again after a transfer, and without the clearing the cells of the
    // earlier load would stay listed.
    m_written.clearCells(spr);
    for (long r = FirstDataRow; r <= MainRows; ++r) {
        if (spr.cellText(1, r).isEmpty())
            continue;
        const QString line = spr.cellText(0, r).isEmpty() ? QString::number(r) : spr.cellText(0, r);
        for (long c = 5; c <= spr.MaxCols(); ++c) {
            spr.setCol(c);
            spr.setRow(r);
            if (spr.Lock() || spr.isColHidden(c))
                continue;
            const long g = groupOf(c);
            // The heading may contain half-width or full-width spaces and line breaks to fit its
            // column; they are taken out so that the name reads as one word in a message.
            const QString item = spr.cellText(designCol(g) + 1, 1)
                                     .remove(QLatin1Char(' '))
                                     .remove(QChar(0x3000))
                                     .remove(QLatin1Char('\n'));
            const QString kind = spr.cellText(c, 3);
            m_written.addCell(spr, c, r,
                              (item.isEmpty() ? kind : item + QLatin1Char(' ') + kind) +
                                  QStringLiteral("（%1行目）").arg(line));
        }
    }
}

std::vector<keptvalues::Value> frmA390::unwrittenValues()
{
    return m_written.notTaken();
}

// Starts no transaction when nothing is pending. Otherwise the whole grid is saved, not just the
// pending cells, and they are marked as taken only when that succeeds.
void frmA390::writeUnwritten()
{
    if (!m_written.notTaken().empty() && family::runInTransaction({[&] { return saveGrid(); }}) == 0)
        m_written.taken();
}

void frmA390::sprBody_Change(int i, long col, long row)
{
    if (mblnEventLock)
        return;
    if (i == 1) {
        // The positions are bound, so the link saves the cell; limits and differences do not
        // concern this grid.
        Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, col, row);
        return;
    }
    {
        EventLock lock(*this);
        long spec = 3;
        // Has to come before writeRow, which stores the cell's text as it stands. The lock keeps a
        // correction made here from entering this handler a second time.
        Mod_Spread::gsCheckActiveDigitEx(*sprBody[0], 0, spec);
    }
    if (row >= FirstDataRow)
        writeRow(row);
    const long g = groupOf(col);
    // Whichever cell of the group changed, the difference is the one to judge: a change in column
    // 6 judges column 7.
    if (g)
        judgeCell(designCol(g) + 2, row);
}

void frmA390::deleteBlock(int i)
{
    grid::Spread& spr = *sprBody[i];
    // The corners are taken before the cells are cleared, and the saving below works from them.
    auto [c1, r1, c2, r2] = selectedBlock(spr);
    Mod_Spread::gsClearSelCells(spr);
    EventLock lock(*this);
    if (i == 1) {
        Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, c1, r1, c2, r2);
        return;
    }
    // A block may reach into the headings, which have no records: rows 1 to 6 are cut down to 4 to
    // 6. The rows left are saved in one transaction, so a failure in one of them marks none as
    // taken.
    const long from = std::max(r1, FirstDataRow), to = std::min(r2, MainRows);
    if (family::runInTransaction({[&]() -> long {
            for (long r = from; r <= to; ++r)
                if (const long s = saveRow(r))
                    return s;
            return 0;
        }}))
        forms::gfMsgWarning("更新に失敗しました", forms::applicationTitle());
    else
        for (long r = from; r <= to; ++r)
            m_written.takenRow(spr, r);
    const long g = groupOf(spr.ActiveCol());
    for (long r = from; g && r <= to; ++r)
        judgeCell(designCol(g) + 2, r);
}

void frmA390::sprBody_KeyDown(int i, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[i];
    // While a cell is being edited Delete belongs to the editor and removes characters. Otherwise
    // it clears the selected block, and the key is zeroed as used.
    if (keyCode == KeyDelete && !spr.EditMode()) {
        deleteBlock(i);
        keyCode = 0;
        return;
    }
    // The range 37 to 40 covers all four arrows; up is 38 and has no constant of its own.
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        // An arrow while editing, or with a modifier held, is the grid's own.
        if (keyCode != KeyReturn && (spr.EditMode() || shift != 0))
            return;
        msMoveByKey(i, keyCode);
        keyCode = 0;
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

// Walks from the active cell in the direction of the key until it meets an open cell, crossing
// between the grids where a row or column ends. g, c and r are only a trial position: the active
// cell is set at the end, and a walk that stops leaves the cell where it was.
void frmA390::msMoveByKey(int i, int keyCode)
{
    // The two grids are one row of the page: a position's two cells go on
    // in the items of the same body row (grid row + 3), and the items' last
    // column goes on in the next body row's position.
    grid::Spread* from = sprBody[i];
    const long mode = Mod_Main::gEnterMode;
    // What was typed is written before the move is worked out.
    if (keyCode == KeyReturn && forms::endEdit(from) == forms::EditEnd::Refused)
        return; // the cell takes the mended value
    int g = i;
    long c = from->ActiveCol(), r = from->ActiveRow();
    // Looks at the cell by moving the grid's current column and row, which does not touch the
    // active cell.
    const auto open = [&](int gg, long cc, long rr) {
        grid::Spread& s = *sprBody[gg];
        s.setCol(cc);
        s.setRow(rr);
        return !s.Lock() && !s.isColHidden(cc) && !s.isRowHidden(rr);
    };
    // Return moves on only in mode 2, down the column, or mode 5, along the row. In another mode
    // it just ends the edit and stays; an arrow moves in every mode.
    bool moved = keyCode != KeyReturn || mode == 2 || mode == 5;
    // A page of open cells is walked in far fewer steps; a grid without any
    // stops the walk.
    for (int steps = 0; moved; ++steps) {
        const long lastCol = sprBody[g]->MaxCols(), lastRow = sprBody[g]->MaxRows();
        // The bound is 2 × 31 × 27 = 1674 steps.
        bool stop = steps > 2 * (MainCols + 6) * (MainRows + PosRows);
        switch (keyCode) {
        case KeyReturn:
            if (mode == 2) {
                // Below the last row the walk goes on at the top of the next column. In the main
                // grid that means heading rows 1 to 3, which are locked and therefore skipped.
                // Past the last column the positions lead to the first data cell of the main grid,
                // while the main grid ends the walk.
                if (++r > lastRow) {
                    r = 1;
                    if (++c > lastCol) {
                        stop = g == 0;
                        g = 0, c = 5, r = FirstDataRow;
                    }
                }
            } else if (++c > lastCol) {
                if (g == 1) {
                    g = 0, c = 5, r = std::min(r + 3, MainRows);
                } else {
                    // One row further on: body row 5 belongs to position 2, so the walk goes to 5
                    // - 2 = 3. From the last body row, 15, this gives 13, beyond the twelve
                    // positions, and the walk stops.
                    g = 1, c = 5, r = std::max(r - 2, 1L);
                    stop = stop || r > PosRows;
                }
            }
            break;
        case KeyRight:
            if (++c > lastCol) {
                stop = g == 0;
                // Stays on the same line of the page: position 2 continues in body row 5. The main
                // grid has nothing to its right, so there the walk stops.
                g = 0, c = 5, r = std::min(r + 3, MainRows);
            }
            break;
        case KeyLeft:
            // Columns 1 to 4 are hidden keys, so column 5 is the left end. From body row 7 the
            // walk goes to the second cell of position 4; in the positions grid it stops.
            if (--c < 5) {
                stop = g == 1;
                g = 1, c = 6, r = std::clamp(r - 3, 1L, PosRows);
            }
            break;
        case KeyDown:
            stop = ++r > lastRow;
            break;
        default: // up
            // Going up from row 4 of the main grid passes the locked headings 3, 2 and 1 and stops
            // at 0, so the active cell stays in row 4.
            stop = --r < 1;
            break;
        }
        if (stop) {
            moved = false;
            break;
        }
        if (open(g, c, r))
            break;
    }
    grid::Spread& to = *sprBody[moved ? g : i];
    if (moved) {
        if (g != i)
            Mod_Spread::gsSetFocusIfAble(&to);
        to.SetActiveCell(c, r);
    } else {
        to.SetActiveCell(from->ActiveCol(), from->ActiveRow());
    }
    // Within the items the view follows the active column, and shows it.
    if (moved && g == 0 && i == 0) {
        // With seven groups, columns 24 and 25 bring column 8 to the left edge and so hide the
        // first group. Columns up to 12 bring column 5 back, and those between leave the view as
        // it is.
        if (m_groups == 7 && c >= 24)
            to.setLeftCol(8);
        else if (c <= 12)
            to.setLeftCol(5);
    }
    to.view()->scrollTo(to.view()->model()->index(int(to.ActiveRow() - 1), int(to.ActiveCol() - 1)));
    showCell(to, to.ActiveCol(), to.ActiveRow(), 0, 0);
    setIme(3);
    Mod_Common::gsClearStatusBar();
    if (sprBody[0]->hasFocus() || (moved ? g : i) == 0)
        msDispGridKijunti(sprBody[0]->ActiveCol());
}

void frmA390::msDispGridKijunti(long col)
{
    // Key columns and a group this layer does not have show no limits, and the status bar is
    // cleared so that those of the last cell do not linger.
    const long g = groupOf(col);
    if (g && g <= m_groups)
        dispKijunti(m_kijunti[g]);
    else
        Mod_Common::gsClearStatusBar();
}

// Saves the grid, then goes through the layers from the lowest upward and sets each one's design
// heights and thickness from the layer below it. Both parts run in one transaction. Afterwards the
// body is loaded again, because the rows of this layer may have been rewritten.
void frmA390::cmd_Atu_Click()
{
    MOD_ADO::gsUpdateAdodc(adoHead);
    // The hourglass only once the grid is saved: a failed save is told
    // under the ordinary pointer.
    forms::BusyPointer busy(false);
    const long sysId = mtypSheetKey.管理番号;
    // Nothing else may start in the main window while the heights go up the
    // layers; it takes input again once the transfer has ended either way.
    struct MainWindowOff
    {
        QWidget* window = nullptr;
        void off()
        {
            window = Mod_Main::gMainForm ? Mod_Main::gMainForm->window() : nullptr;
            if (window)
                window->setEnabled(false);
        }
        void on()
        {
            if (window)
                window->setEnabled(true);
            window = nullptr;
        }
        // Gives the input back on every way out, the early return after a failure included. If off
        // was never reached the pointer is still null and nothing happens, and a second call of on
        // is harmless for the same reason.
        ~MainWindowOff() { on(); }
    } mainWindow;
    bool gridSaved = false;
    // The grid's rows and every layer's heights go in together or not at all.
    const long status = family::runInTransaction({[&] { return saveGrid(); }, [&]() -> long {
        // Reached only if saveGrid succeeded, so the flag tells the message below which of the two
        // steps failed.
        gridSaved = true;
        busy.on();
        mainWindow.off();
        // The search downward from 7 finds the highest layer and the one upward from 0 the lowest;
        // a negative answer is a failed lookup.
        const long last = family::gfGetNextEdaNo(sysId, 7, true);
        long g = family::gfGetNextEdaNo(sysId, 0, false);
        if (last < 0 || g < 0)
            return -1;
        // Handles neighbouring layers in pairs, g below and h above. With layers 1, 3 and 4 the
        // pairs are 1 and 3, then 3 and 4. The upward order matters, because each layer has to be
        // finished before it serves as the lower one of the next pair.
        for (;;) {
            const long h = family::gfGetNextEdaNo(sysId, g, false);
            if (h < 0)
                return -1;
            // The same number coming back means that there is no layer above, so the transfer is
            // complete.
            if (h == g)
                return 0;
            const SheetKey key{sysId, mtypSheetKey.ページ番号, h};
            double t = 0;
            // This layer's thickness is taken from the box on screen, with a blank or non-numeric
            // value counting as 0; the other layers' comes from their stored records.
            if (h == mtypSheetKey.様式枝番号) {
                const vb::Variant v = numAtu->Value();
                t = v.isNull() || !vb::IsNumeric(v) ? 0.0 : vb::CDbl(v);
            } else if (const long s = modA390::gfGetA390Thickness(key, t)) {
                return s;
            }
            if (const long s = std::stol(modA390::gfSetA390DesignHeight(key, t, g)))
                return s;
            if (const long s = std::stol(modA390::gfSetA390DesignThickness(key, t, g)))
                return s;
            if (h >= last)
                return 0;
            g = h;
        }
    }});
    if (status) {
        // The grid's own rows are a failed update of the form; a layer's
        // statement is the data file's.
        forms::gfMsgWarning("更新に失敗しました",
                            gridSaved ? std::string("DBエラー") : forms::applicationTitle());
        return;
    }
    {
        EventLock lock(*this);
        // Without the reload the cells would keep the old design heights, and the next saveRow
        // would write them over the new ones.
        mfLoadBody(false);
    }
    // Done here and not left to the destructor, because Qt gives no focus to a widget in a
    // disabled window.
    mainWindow.on();
    Mod_Spread::gsSetFocusIfAble(numFH);
}

void frmA390::picMame_DblClick()
{
    const std::string mamezuNo = "X39" + n(mtypSheetKey.様式枝番号);
    const std::string path = sketchWorkFile();
    // The edit is registered before the drawing is opened, and the editor does not start when the
    // registration fails.
    const long status = family::runInTransaction({[&] {
        return shell::sketchServices().gfRegistMamezuEdit(mtypSheetKey.管理番号,
                                                          mtypSheetKey.様式枝番号, mamezuNo,
                                                          "T路床工_HEAD", "豆図", path);
    }});
    if (status == 0)
        Mod_LaunchApp::gfEditDrawingFile(this, path);
}

void frmA390::Form_Unload()
{
    // The head is written first and apart from the grid's transaction, so it is kept even if the
    // rows fail.
    MOD_ADO::gsUpdateAdodc(adoHead);
    // The rows were written as they changed; what is left goes now.
    if (family::runInTransaction({[&] { return saveGrid(); }})) {
        // Leaves before the rest: the values stay listed by unwrittenValues, and the sketch's
        // working file is not deleted.
        forms::gfMsgWarning("更新に失敗しました", forms::applicationTitle());
        return;
    }
    m_written.taken();
    const std::string name = shell::sketchServices().gfMakeMamezuFileName(
        n(mtypSheetKey.管理番号), "X39" + n(mtypSheetKey.様式枝番号));
    if (shell::sketchServices().gfDeleteMamezuWorkFile(Mod_Main::gDataPath, name) <= 0)
        Mod_Common::gsClearStatusBar();
}
