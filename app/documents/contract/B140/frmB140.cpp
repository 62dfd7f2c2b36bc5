#include "documents/contract/B140/frmB140.h"

#include "core/KeptValues.h"
#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/B140/modB140.h"
#include "documents/contract/B140/rptB140.h"
#include "grid/Spread.h"
#include "sheets/family/SheetFormFrame.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <algorithm>

using Mod_ValCheck::gfSqlText;

namespace {

constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
constexpr long FirstCol = 3, StartCol = 9, EndCol = 10;
constexpr int BodyRows = 8;

// An editable box of the HEAD row: its place on the form (pixels), its
// caption and column.
struct HeadBox
{
    const char* name;
    const char* caption;
    const char* column;
    int limit;
    QRect rect;
    QRect captionRect;
    const char* printedIn; // the page's label of the text
};

const HeadBox kHeadBoxes[11] = {
    {"txtHacchu", "発注者名", "発注者名", 20, {105, 48, 300, 22}, {20, 50, 80, 22}, "lblHacchuusya"},
    {"txtKantoku", "監 督 員 名", "監督員", 20, {150, 170, 220, 22}, {50, 172, 95, 22}, "lblKantokuin"},
    {"txtKanri", "監理技術者名", "監理技術者名", 20, {150, 196, 220, 22}, {50, 198, 95, 22}, "lblKanri"},
    {"txtSenmon1", "専門技術者名", "元請専門技術者1", 20, {150, 222, 220, 22}, {50, 224, 95, 22}, "lblMotoSen1"},
    {"txtTantou1", "担当工事内容", "元請担当工事内容1", 50, {150, 248, 220, 38}, {50, 250, 95, 22}, "lblMotoTan1"},
    {"txtSenmon2", "専門技術者名", "元請専門技術者2", 20, {150, 290, 220, 22}, {50, 292, 95, 22}, "lblMotoSen2"},
    {"txtTantou2", "担当工事内容", "元請担当工事内容2", 50, {150, 316, 220, 38}, {50, 318, 95, 22}, "lblMotoTan2"},
    {"txtKaityou", "会　長", "会長氏名", 20, {500, 170, 180, 22}, {430, 172, 65, 22}, "lblKaityou"},
    {"txtFuku", "副会長", "副会長氏名", 20, {500, 210, 180, 22}, {430, 212, 65, 22}, "lblFukukai"},
    {"txtSyoki", "書　記", "書記氏名", 20, {500, 250, 180, 22}, {430, 252, 65, 22}, "lblSyoki"},
    {"txtMotokata", "元方安全衛生管理者", "元方管理者名", 20, {695, 276, 170, 22},
     {695, 252, 170, 22}, "lblMotokata"},
};

// The grid columns 3 to 10: BODY column, heading, length limit, width.
struct BodyColumn
{
    const char* column;
    const char* heading;
    int limit;
    double width;
};

const BodyColumn kBodyColumns[8] = {
    {"工事名", "工　事　名", 28, 12.12},
    {"会社名", "会　社　名", 30, 12.12},
    {"安全衛生責任者", "安全衛生責任者", 20, 12.12},
    {"主任技術者名", "主任技術者名", 20, 12.12},
    {"専門技術者名", "専門技術者名", 20, 12.12},
    {"担当工事内容", "専門_担当工事内容", 50, 18},
    {"工期開始日", "工期", 30, 12.12},
    {"工期終了日", "", 30, 12.12},
};

} // namespace

frmB140::frmB140(QWidget* parent) : contract::DocumentFormFrame(parent)
{
    setObjectName("frmB140");
    setWindowTitle(QStringLiteral("工事作業所災害防止協議会兼施工体系図"));
    titleLabel(QStringLiteral("工事作業所災害防止協議会兼施工体系図"), px(3600), px(150), px(6000),
               14);

    for (size_t i = 0; i < mHeadBoxes.size(); ++i) {
        const HeadBox& b = kHeadBoxes[i];
        caption(this, (std::string("lbl") + (b.name + 3)).c_str(), QString::fromUtf8(b.caption),
                b.captionRect.x(), b.captionRect.y(), b.captionRect.width());
        QLineEdit* box = textBox(this, b.name, b.rect.x(), b.rect.y(), b.rect.width(), b.limit);
        box->setFixedHeight(b.rect.height());
        box->installEventFilter(this);
        mHeadBoxes[i] = box;
    }
    // The page's head rows hold fewer characters than most boxes take.
    {
        std::vector<PrintedIn> printed;
        for (const HeadBox& b : kHeadBoxes)
            printed.push_back({QString::fromUtf8(b.name), QString::fromUtf8(b.printedIn)});
        tellWhenPrintCut(rptB140(), printed);
    }

    caption(this, "lblKoujiMeiCap", QStringLiteral("工事名称"), 20, 88, 80);
    auto* fraKoujiMei = group(this, "fraKoujiMei", QRect(100, 78, 420, 48), false);
    QLineEdit* txtKoujiMei = textBox(fraKoujiMei, "txtKoujiMei", 5, 4, 410, 255);
    txtKoujiMei->setFixedHeight(40);
    mJobBoxes.push_back({txtKoujiMei, "工事名称"});
    caption(this, "lblKoukiCap", QStringLiteral("工　期"), 560, 62, 50);
    auto* fraKouki = group(this, "fraKouki", QRect(615, 44, 250, 64), false);
    caption(fraKouki, "lblJi", QStringLiteral("自"), 6, 6, 20);
    mJobBoxes.push_back({textBox(fraKouki, "dateStart", 30, 6, 210), "工期開始日"});
    caption(fraKouki, "lblItaru", QStringLiteral("至"), 6, 34, 20);
    mJobBoxes.push_back({textBox(fraKouki, "dateEnd", 30, 34, 210), "工期終了日"});

    auto* lblMotoukeKaisya = caption(this, "lblMotoukeKaisya", QStringLiteral("元\n請\n会\n社"),
                                     20, 170, 24);
    lblMotoukeKaisya->setFixedHeight(120);
    auto* fraMotouke = group(this, "fraMotouke", QRect(45, 138, 330, 30), false);
    caption(fraMotouke, "lblMotoukeCap", QStringLiteral("元　請　名"), 5, 4, 95);
    mOwnBoxes.push_back({textBox(fraMotouke, "txtMotouke", 105, 4, 220, 20), "請負者商号"});
    caption(this, "lblTouKatu", QStringLiteral("統括安全衛生責任者"), 430, 146, 200);

    // The two grids one below the other, each under its heading and its
    // column headings, as tall and wide as their rows and columns.
    // Each grid's caption tells the two apart: the leaving question names
    // a value by it.
    QLabel* lblSita = caption(this, "lblSita", QStringLiteral("下　請　会　社"), 20, 366, 200);
    buildGrid(0, 410);
    keptvalues::tieCaption(*lblSita, *sprBody[0]);
    const int second = sprBody[0]->geometry().bottom() + 14;
    QLabel* lblSaiSita =
        caption(this, "lblSaiSita", QStringLiteral("再　下　請　会　社"), 20, second, 200);
    buildGrid(1, second + 44);
    keptvalues::tieCaption(*lblSaiSita, *sprBody[1]);
    // Each company row prints in a box of the page, the first eight of each
    // grid (the second grid's boxes are named with "S").
    for (int index = 0; index < 2; ++index)
        tellWhenPrintCut(*sprBody[index], rptB140(), [index](long col, long row) {
            static const char* const fields[] = {"Kouji", "Kaisya", "Anzen", "Syunin", "Senmon",
                                                 "Tantou"};
            if (col < 3 || col > 8 || row > 8)
                return QString();
            return QStringLiteral("lbl%1%2%3")
                .arg(index == 0 ? QString() : QStringLiteral("S"), QString::fromUtf8(fields[col - 3]))
                .arg(row);
        });

    const int width = std::max(px(13125), sprBody[1]->geometry().right() + 10);
    const int footerTop = sprBody[1]->geometry().bottom() + 10;
    makeFooter(footerTop * 15, (width - 10) * 15);
    setMinimumSize(width, footerTop + fraFood->height() + 4);
    resize(minimumSize());

    for (size_t i = 0; i + 1 < mHeadBoxes.size(); ++i) {
        setTabOrder(mHeadBoxes[i], mHeadBoxes[i + 1]);
        enterMovesTo(*mHeadBoxes[i], mHeadBoxes[i + 1]);
    }
    setTabOrder(mHeadBoxes.back(), sprBody[0]);
    setTabOrder(sprBody[0], sprBody[1]);
    enterMovesTo(*mHeadBoxes.back(), sprBody[0]);
}

frmB140::~frmB140()
{
    deleteControlsBeforeData();
}

void frmB140::buildGrid(int index, int top)
{
    auto* grid = new grid::Spread(this);
    grid->setObjectName(QStringLiteral("sprBody_%1").arg(index));
    grid->setMaxCols(EndCol);
    grid->setMaxRows(BodyRows);
    grid->view()->horizontalHeader()->hide();
    grid->view()->verticalHeader()->hide();
    for (long c : {1L, 2L}) {
        grid->setCol(c);
        grid->setRow(-1);
        grid->setColHidden(true);
    }
    for (long c = FirstCol; c <= EndCol; ++c) {
        const BodyColumn& bc = kBodyColumns[c - FirstCol];
        grid->setColWidth(c, bc.width);
        grid->setCol(c);
        grid->setRow(-1);
        grid->setTypeMaxEditLen(bc.limit);
    }
    // The period's start and end take dates: a text that is no date is
    // refused with the date check's message as it is typed in.
    Mod_Spread::gsSetDateCells(*grid, [](long c, long) { return c == StartCol || c == EndCol; });
    grid->setRowHeight(-1, 10.91);
    // A name or a work's content as long as its column takes reads whole,
    // over three lines.
    family::wrapToShowLimits(*grid, FirstCol, EndCol, 3);
    const int frame = 2 * grid->view()->frameWidth() + 2;
    int width = frame;
    for (long c = FirstCol; c <= EndCol; ++c)
        width += grid->view()->columnWidth(int(c - 1));
    const int height = frame + BodyRows * grid->view()->rowHeight(0);
    grid->setGeometry(20, top, width, height);
    // The headings above the grid, at its columns.
    int x = 22;
    for (long c = FirstCol; c <= EndCol; ++c) {
        const BodyColumn& bc = kBodyColumns[c - FirstCol];
        const int w = grid->view()->columnWidth(int(c - 1));
        if (*bc.heading) {
            const QString name = QStringLiteral("lblHead%1_%2").arg(index).arg(c);
            auto* l = caption(this, name.toUtf8().constData(), QString::fromUtf8(bc.heading), x,
                              top - 22, c == StartCol ? 2 * w : w);
            l->setAlignment(Qt::AlignCenter);
            // The grid hides its own headings: these head its columns.
            keptvalues::tieCaption(*l, *grid, c, c == StartCol ? c + 1 : c);
        }
        x += w;
    }
    sprBody[index] = grid;

    connect(grid, &grid::Spread::evGotFocus, this, [this, index] {
        guard([&] {
            grid::Spread& g = *sprBody[index];
            msScrollToCell(g, g.ActiveCol(), g.ActiveRow(), false);
            msSetImeByCol(g.ActiveCol());
        });
    });
    connect(grid, &grid::Spread::evLeaveCell, this,
            [this, index](long, long, long newCol, long, bool&) {
                guard([&] { msSetImeByCol(newCol); });
                // Tab moves within the grid without the form's own move: the
                // cell it reaches comes into the work area's view once it is
                // current, so what is typed there (and refused) is seen.
                QTimer::singleShot(0, this, [this, index] {
                    guard([&] {
                        grid::Spread& g = *sprBody[index];
                        if (g.hasFocus() || g.isAncestorOf(QApplication::focusWidget()))
                            msScrollToCell(g, g.ActiveCol(), g.ActiveRow(), false);
                    });
                });
            });
    connect(grid, &grid::Spread::evKeyDown, this,
            [this, index](int& k, int s) { guard([&] { sprBody_KeyDown(index, k, s); }); });
    connect(grid, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
}

bool frmB140::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* w = qobject_cast<QLineEdit*>(watched))
            guard([&] { inputGotFocus(*w, 1, false, w == mHeadBoxes[0] ? 2 : 0, 0); });
    return DocumentFormFrame::eventFilter(watched, event);
}

void frmB140::msClearInputs()
{
    for (QLineEdit* box : mHeadBoxes)
        box->clear();
    for (auto& boxes : {mJobBoxes, mOwnBoxes})
        for (auto [box, column] : boxes)
            box->clear();
}

long frmB140::mfLoadData()
{
    long sysId = mtypSheetKey.管理番号;
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, modB140::gfGetSqlSekouTaikeiHead(sysId),
                                           Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    // Without its HEAD row the sheet has nothing the form could store.
    if (rs->eof())
        return -1;
    for (size_t i = 0; i < mHeadBoxes.size(); ++i)
        setText(mHeadBoxes[i], rs->value(kHeadBoxes[i].column));
    Mod_DBIO::gfCloseRecordset(rs);
    if (long s = mfLoadGrid(0, modB140::gfGetSqlSekouTaikeiBody1(sysId)); s != 0)
        return s;
    if (long s = mfLoadGrid(1, modB140::gfGetSqlSekouTaikeiBody2(sysId)); s != 0)
        return s;
    return showJobAndOwnCompany(adoKouji, mJobBoxes, adoKaisya, mOwnBoxes);
}

long frmB140::mfLoadGrid(int index, const std::string& sql)
{
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon); s != 0)
        return s;
    grid::Spread& grid = *sprBody[index];
    for (long r = 1; r <= BodyRows; ++r)
        for (long c = FirstCol; c <= EndCol; ++c)
            grid.SetText(c, r, QString());
    for (long r = 1; !rs->eof() && r <= BodyRows; rs->MoveNext(), ++r)
        for (long c = FirstCol; c <= EndCol; ++c)
            grid.SetText(c, r,
                         QString::fromStdString(Mod_ValCheck::gfNullToStr(
                             rs->value(kBodyColumns[c - FirstCol].column))));
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

void frmB140::finishShow()
{
    for (grid::Spread* grid : sprBody)
        Mod_Spread::gsResetSelBlock(*grid);
}

long frmB140::mfSaveData()
{
    // A cell still being typed in is taken as it stands; a text that is no
    // date refuses the close and stays in its cell, other dates are checked
    // with the others below.
    for (grid::Spread* grid : sprBody)
        if (!gridEditEnded(*grid))
            return 13;
    for (grid::Spread* grid : sprBody) {
        EventLock lock(*this);
        grid->setEditMode(false);
    }
    Mod_DBIO::BoundUpdate head("TK施工体系図_HEAD");
    // The HEAD texts are stored as typed, blanks included.
    for (size_t i = 0; i < mHeadBoxes.size(); ++i)
        head.set(kHeadBoxes[i].column, boxText(mHeadBoxes[i]->text()));
    head.where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)});
    if (long s = head.run(Mod_DBIO::gAdoCon); s != 0)
        return s;
    if (long s = mfSaveGridRows(0, "TK施工体系図_BODY1"); s != 0)
        return s;
    return mfSaveGridRows(1, "TK施工体系図_BODY2");
}

long frmB140::mfSaveGridRows(int index, const char* table)
{
    grid::Spread& grid = *sprBody[index];
    for (long r = 1; r <= grid.MaxRows(); ++r) {
        Mod_DBIO::BoundUpdate update(table);
        for (long c = FirstCol; c < StartCol; ++c)
            update.set(kBodyColumns[c - FirstCol].column,
                       vb::Variant(halfWidthTrimmed(grid.cellText(c, r))));
        for (long c : {StartCol, EndCol}) {
            const auto value = savedGridDate(grid, c, r);
            if (!value)
                return 13; // the cell stays as it is, for the user to correct
            update.set(kBodyColumns[c - FirstCol].column, *value);
        }
        update.where("管理番号=? AND カウンタ=?", {vb::Variant(mtypSheetKey.管理番号), vb::Variant(r)});
        if (long s = update.run(Mod_DBIO::gAdoCon); s != 0)
            return s;
    }
    return 0;
}


void frmB140::sprBody_KeyDown(int index, int& keyCode, int shift)
{
    grid::Spread& grid = *sprBody[index];
    if (keyCode == KeyDelete) {
        // Emptied cells reach the data file with the rest when the form closes.
        if (!grid.EditMode()) {
            Mod_Spread::gsClearSelCells(grid);
            keyCode = 0;
        }
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= 37 && keyCode <= 40)) {
        Mod_Spread::gsMoveCellByKey(grid, keyCode, shift);
        msSetImeByCol(grid.ActiveCol());
        msScrollToCell(grid, grid.ActiveCol(), grid.ActiveRow(), true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, grid);
}

void frmB140::msSetImeByCol(long col)
{
    setIme(col == StartCol || col == EndCol ? 3 : 1);
}

void frmB140::msScrollToCell(grid::Spread& grid, long col, long row, bool setFocus)
{
    if (grid.EditMode())
        return;
    if (setFocus)
        Mod_Spread::gsSetFocusIfAble(&grid);
    const long hMode = col >= StartCol ? 1 : 0;
    const long vMode = row <= grid.TopRow() ? 2 : (grid.Row() >= grid.MaxRows() ? 1 : 0);
    showCell(grid, col, row, vMode, hMode);
}
