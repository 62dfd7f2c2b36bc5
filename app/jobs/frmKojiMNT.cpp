/*
 * Edits the open job's record in a grid with one column and 22 rows. The row number ties
 * everything together: heading, database column, cell type, text check and input mode all depend
 * on it. The constructor builds the grid and connects its events, prepare() sets the title, loads
 * the record and colours the texts, and gfFromShow() runs the form modally. OK copies the cells
 * out and writes them with one UPDATE in a transaction.
 */
#include "jobs/frmKojiMNT.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "grid/SpreadModel.h"
#include "jobs/CompanyGrid.h"
#include "jobs/JobDb.h"
#include "jobs/JobsHost.h"
#include "jobs/MasterTextPrints.h"
#include "jobs/modKojiMNT.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <set>

using namespace JobDb;

namespace {

constexpr long kRows = 22;
constexpr long kRed = 255;

// Grid row r uses index r - 1 here and in kColumns, so both tables must keep the same order. The
// texts differ only in row 12, where the heading 発注者監督員 stands for the column 監督員名.
const char* const kHeaders[kRows] = {
    "工事名称",   "発注年度",     "工事番号",     "河川路線名等", "工事箇所",     "工期開始日",
    "工期終了日", "発注者大分類", "発注者中分類", "発注者小分類", "発注者コード", "発注者監督員",
    "請負者名",   "請負者コード", "請負金額",     "現場代理人名", "代理人権限",   "主任技術者名",
    "専任区分",   "主任資格内容", "発注者備考",   "請負者備考"};

// The column of each row, as the job's SELECT names it.
const char* const kColumns[kRows] = {
    "工事名称",   "発注年度",     "工事番号",     "河川路線名等", "工事箇所",     "工期開始日",
    "工期終了日", "発注者大分類", "発注者中分類", "発注者小分類", "発注者コード", "監督員名",
    "請負者名",   "請負者コード", "請負金額",     "現場代理人名", "代理人権限",   "主任技術者名",
    "専任区分",   "主任資格内容", "発注者備考",   "請負者備考"};

// The rows whose text gfFilterInputChar() judges, such as the job name in row 1 and the remarks in
// rows 21 and 22. The numbers are 1-based grid rows and must be changed together with the tables
// above.
bool screened(long row)
{
    static const std::set<long> rows = {1, 4, 5, 8, 9, 10, 13, 21, 22};
    return rows.count(row) > 0;
}

// Rows holding years, numbers, dates, codes, the amount and the combo choice; setImeByRow() gives
// them a different input mode from the free-text rows.
bool imeOff(long row)
{
    static const std::set<long> rows = {2, 3, 6, 7, 11, 14, 15, 19};
    return rows.count(row) > 0;
}

} // namespace

frmKojiMNT::frmKojiMNT(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmKojiMNT");
    setModal(true);
    sprBody = new grid::Spread(this);
    sprBody->setObjectName("sprBody");
    sprBody->setMaxCols(1);
    sprBody->setMaxRows(kRows);
    sprBody->SetText(1, 0, "情　　　　　　報");
    for (long r = 1; r <= kRows; ++r)
        sprBody->SetText(0, r, QString::fromUtf8(kHeaders[r - 1]));
    sprBody->setColWidth(1, 40);
    // The amount is a whole number of up to 11 digits: a fraction is
    // refused with its message, never rounded into another amount.
    sprBody->setCol(1);
    sprBody->setRow(15);
    sprBody->setCellType(grid::CellTypeInteger);
    sprBody->setTypeFloatMin(-99999999999.0);
    sprBody->setTypeFloatMax(99999999999.0);

    cmd_Ok = new QPushButton("OK", this);
    cmd_Ok->setObjectName("cmd_Ok");
    cmd_Clear = new QPushButton("ｷｬﾝｾﾙ", this);
    cmd_Clear->setObjectName("cmd_Clear");
    for (QPushButton* b : {cmd_Ok, cmd_Clear}) {
        QFont f = b->font();
        f.setFamily("ＭＳ ゴシック");
        b->setFont(f);
    }
    fraBody = new QGroupBox(this);
    auto* bodyLayout = new QVBoxLayout(fraBody);
    bodyLayout->addWidget(sprBody);
    fraButtons = new QGroupBox(this);
    auto* buttons = new QHBoxLayout(fraButtons);
    buttons->addStretch();
    buttons->addWidget(cmd_Ok);
    buttons->addWidget(cmd_Clear);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraBody);
    layout->addWidget(fraButtons);
    resize(560, 620);

    // Rows 6 and 7 are the start and end dates. The same pair is tested in load(),
    // sprBody_Change() and cmd_Ok_Click(), so moving a date row means changing all four places.
    Mod_Spread::gsSetDateCells(*sprBody, [](long, long r) { return r == 6 || r == 7; });
    connect(sprBody, &grid::Spread::evChange, this,
            [this](long c, long r) { sprBody_Change(c, r); });
    connect(sprBody, &grid::Spread::evEditMode, this, [this](long c, long r, int mode, bool) {
        // The colour goes back to plain on every change of edit mode, and the text is judged again
        // only when the mode is 0.
        sprBody->setCol(c);
        sprBody->setRow(r);
        sprBody->setForeColor(0);
        if (mode == 0 && screened(r))
            colourRow(r);
    });
    connect(sprBody, &grid::Spread::evRightClick, this, [this](int, long, long, long x, long y) {
        JobsHost::showGridPopup(sprBody, static_cast<int>(x), static_cast<int>(y));
    });
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& key, int shift) { sprBody_KeyDown(key, shift); });
    connect(sprBody, &grid::Spread::evGotFocus, this,
            [this] { setImeByRow(sprBody->ActiveRow()); });
    // Uses the row being entered, as passed by the event, rather than asking the grid for its
    // active row.
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long, long, long, long newRow, bool&) { setImeByRow(newRow); });
    MasterTextPrints::tellPrintCuts(*sprBody, MasterTextPrints::Master::Job, [](long row) {
        return row >= 1 && row <= kRows ? std::string(kColumns[row - 1]) : std::string();
    });
    connect(cmd_Ok, &QPushButton::clicked, this, [this] { cmd_Ok_Click(); });
    connect(cmd_Clear, &QPushButton::clicked, this, [this] { cmd_Clear_Click(); });
}

// Returns false when no record could be loaded, and gfFromShow() then does not open the form.
bool frmKojiMNT::prepare(bool ablnFlag)
{
    if (ablnFlag) {
        cmd_Clear->setVisible(true);
        setWindowTitle("工事情報編集");
    } else {
        // New mode: the row exists already, so there is nothing to cancel.
        cmd_Clear->setVisible(false);
        setWindowTitle("工事情報入力");
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    if (!load()) {
        forms::MsgBox("明細データ取得に失敗しました\r\n処理を中止します", forms::vbExclamation,
                      "DBエラー");
        return false;
    }
    // Judges the loaded texts once, so that a stored text failing the check is red before the user
    // edits anything.
    for (long r = 1; r <= kRows; ++r)
        colourRow(r);
    return true;
}

// The result is 0 on both paths and does not tell whether the form was shown or saved.
long frmKojiMNT::gfFromShow(bool ablnFlag)
{
    if (prepare(ablnFlag))
        exec();
    return 0;
}

// True only if a record was found and read to the end; an empty result counts as a failure. The
// combo list of row 19 is set up before any text is put into the cells.
bool frmKojiMNT::load()
{
    sprBody->setCol(1);
    sprBody->setRow(19);
    sprBody->setCellType(grid::CellTypeComboBox);
    sprBody->setTypeComboBoxList("専任\t非専任");

    AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, modKojiMNT::gfGetSqlKouji(), Mod_DBIO::gAdoCon) != 0) {
        forms::MsgBox("データ取得に失敗しました\r\n処理を中止します", forms::vbCritical,
                      "工事情報取得エラー");
        return false;
    }
    bool found = false;
    try {
        if (!rs->eof()) {
            found = true;
            for (long r = 1; r <= kRows; ++r) {
                const vb::Variant v = rs->value(kColumns[r - 1]);
                QString text;
                if (r == 6 || r == 7) {
                    text =
                        QString::fromStdString(modKojiMNT::showDate(Mod_ValCheck::gfNullToStr(v)));
                } else if (r == 19) {
                    // The stored values 0 and 1 are the positions of the two combo entries, so 1
                    // shows 非専任. An empty string clears the cell, while NULL or another value
                    // leaves it as it was.
                    if (v.isNull())
                        continue;
                    const std::string s = toText(v);
                    if (s == "0")
                        text = "専任";
                    else if (s == "1")
                        text = "非専任";
                    else if (!s.empty())
                        continue;
                } else {
                    text = QString::fromStdString(Mod_ValCheck::gfNullToStr(v));
                }
                sprBody->SetText(1, r, text);
            }
        }
    } catch (const vb::Error&) {
        // An error partway may leave some cells filled, so the whole record is treated as not
        // found and the form is not shown.
        found = false;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return found;
}

void frmKojiMNT::colourRow(long row)
{
    sprBody->setCol(1);
    sprBody->setRow(row);
    // Plain colour is set first, so a corrected text loses its red.
    sprBody->setForeColor(0);
    if (screened(row) && !modKojiMNT::gfFilterInputChar(sprBody->cellText(1, row).toStdString()))
        sprBody->setForeColor(kRed);
}

// Besides the recolouring, a changed date is replaced by what gfCheckedDateCell() returns for it;
// a cell whose text cannot be read is emptied.
void frmKojiMNT::sprBody_Change(long col, long row)
{
    colourRow(row);
    if (row == 6 || row == 7) {
        QString text;
        const bool read = sprBody->GetText(col, row, text);
        sprBody->SetText(
            col, row,
            read ? Mod_Spread::gfCheckedDateCell(*sprBody, col, row, text) : QString());
    }
}

void frmKojiMNT::setImeByRow(long row)
{
    Mod_Spread::gfSetIme(imeOff(row) ? 3 : 1, sprBody);
}

void frmKojiMNT::sprBody_KeyDown(int& keyCode, int shift)
{
    // colourRow() and other code move the grid's current column and row, so both are set back to
    // the active cell before the shared key handler runs.
    sprBody->setCol(sprBody->ActiveCol());
    sprBody->setRow(sprBody->ActiveRow());
    gsJobGridKeyDown(*sprBody, keyCode, shift, [this](long row) { setImeByRow(row); });
}

void frmKojiMNT::cmd_Ok_Click()
{
    if (sprBody->cellText(1, 1).isEmpty()) {
        forms::MsgBox("工事名称が入力されていません。", forms::vbExclamation, "工事情報更新");
        return;
    }
    // Filled in grid order, row r at index r - 1, which is the order updateSql() is given.
    modKojiMNT::JobCells cells;
    for (long r = 1; r <= kRows; ++r)
        cells[r - 1] = sprBody->cellText(1, r).toStdString();
    // A date cell whose text is no date is saved empty and shown empty.
    for (long r : {6L, 7L})
        if (!cells[r - 1].empty() && modKojiMNT::storeDate(cells[r - 1]).empty())
            sprBody->SetText(1, r, QString());
    // Each step runs only if the one before returned 0. On failure the transaction is rolled back
    // before the message appears, and the form stays open so that OK can be tried again.
    Transaction trans(Mod_DBIO::gAdoCon);
    long status = trans.status();
    if (status == 0)
        status = Mod_DBIO::gfExecuteSQL(modKojiMNT::updateSql(cells), Mod_DBIO::gAdoCon);
    if (status == 0)
        status = trans.commit();
    if (status != 0) {
        trans.rollback();
        forms::MsgBox("工事情報の更新に失敗しました。", forms::vbCritical, "更新ｴﾗｰ");
        return;
    }
    accept();
}

void frmKojiMNT::cmd_Clear_Click()
{
    reject();
}
