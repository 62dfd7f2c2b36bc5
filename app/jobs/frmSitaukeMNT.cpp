/*
 * Builds the form in code, loads the list and first entry at the end of the constructor, then lets
 * each list selection drive saving and reading. A selection first writes the grid back with
 * mfSaveKaisya, then mfReadKaisya fills it with the new entry, so the grid must still hold the old
 * entry's code and list index when the selection changes. These two sit in grid rows 23 and 24,
 * while mlngKaisyaCode maps list rows to codes. Each write runs in its own Transaction, and
 * modKaisyaMNT::companiesChanged is called only after a successful commit.
 */
#include "jobs/frmSitaukeMNT.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "jobs/CompanyGrid.h"
#include "jobs/JobDb.h"
#include "jobs/MasterTextPrints.h"
#include "jobs/modKaisyaMNT.h"
#include "vb/Error.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace JobDb;

namespace {

constexpr long kGrey = 0xE0E0E0;
constexpr long kWhite = 0xFFFFFF;
// These two rows record whose data the grid holds: the company code, and the zero-based list row
// it was read from. During a selection change the list already points at the new entry, so only
// these rows still identify the old one.
constexpr long kCodeRow = 23;
constexpr long kIndexRow = 24;

QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(name);
    return b;
}

} // namespace

frmSitaukeMNT::frmSitaukeMNT(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmSitaukeMNT");
    setWindowTitle("下請会社情報編集");
    setModal(true);
    lstKaisya = new QListWidget(this);
    lstKaisya->setObjectName("lstKaisya");
    lblCounter = new QLabel(this);
    lblCounter->setObjectName("lblCounter");
    const char* captions[4] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        // The four buttons share one object name; the Index property and the captured i tell them
        // apart.
        cmdYa[i] = button(this, "cmdYa", captions[i]);
        cmdYa[i]->setProperty("Index", i);
        connect(cmdYa[i], &QPushButton::clicked, this, [this, i] { cmdYa_Click(i); });
    }
    cmdNew = button(this, "cmdNew", "会社情報追加");
    cmdDelete = button(this, "cmdDelete", "会社情報削除");
    sprBody = new grid::Spread(this);
    sprBody->setObjectName("sprBody");
    m_grid = new CompanyGrid(sprBody, 24);
    MasterTextPrints::tellPrintCuts(*sprBody, MasterTextPrints::Master::Subcontractor, CompanyGrid::textColumnOf);
    cmdInsert = button(this, "cmdInsert", "ＯＫ");
    cmd_End = button(this, "cmd_End", "キャンセル");

    auto* layout = new QGridLayout(this);
    layout->addWidget(lstKaisya, 0, 0, 3, 1);
    auto* nav = new QHBoxLayout;
    nav->addWidget(lblCounter);
    for (QPushButton* b : cmdYa)
        nav->addWidget(b);
    layout->addLayout(nav, 0, 1);
    auto* edit = new QHBoxLayout;
    edit->addWidget(cmdNew);
    edit->addWidget(cmdDelete);
    layout->addLayout(edit, 1, 1);
    auto* frame = new QGroupBox(this);
    (new QVBoxLayout(frame))->addWidget(sprBody);
    layout->addWidget(frame, 2, 1);
    auto* end = new QHBoxLayout;
    end->addStretch();
    end->addWidget(cmdInsert);
    end->addWidget(cmd_End);
    layout->addLayout(end, 3, 0, 1, 2);
    resize(820, 640);

    // Row -1 means that no entry is current, so there is nothing to save or read.
    connect(lstKaisya, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lstKaisya_Click();
    });
    // Row 2 of the grid is the trade name, the text shown in the list, so editing it updates the
    // list at once, before anything is saved.
    connect(sprBody, &grid::Spread::evChange, this, [this](long col, long row) {
        if (col == 1 && row == 2)
            msSyncListText();
    });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmd_End, &QPushButton::clicked, this, [this] { cmd_End_Click(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    // Runs last because it needs the widgets and the grid. An empty list also returns 0, so the
    // buttons and cells are then disabled here.
    if (mfLoadData() == 0) {
        enableButtons();
        msSetEditState();
    }
}

void frmSitaukeMNT::enableButtons()
{
    const bool any = lstKaisya->count() > 0;
    cmdInsert->setEnabled(any);
    cmdDelete->setEnabled(any);
    for (QPushButton* b : cmdYa)
        b->setEnabled(any);
}

// Returns 0 for an empty list as well as for a loaded first entry; any other status has already
// been shown in a message. Every exit must reset mblnLoading, or lstKaisya_Click would ignore
// later selections.
long frmSitaukeMNT::mfLoadData()
{
    mblnLoading = true;
    m_grid->mfInitComboCells();
    long status = mfLoadKaisyaList();
    if (status == 0) {
        if (lstKaisya->count() == 0) {
            mblnLoading = false;
            return 0;
        }
        // This emits currentRowChanged, and mblnLoading makes lstKaisya_Click return at once. The
        // row must be current before mfReadKaisya, which stores it in the index row.
        lstKaisya->setCurrentRow(0);
        status = mfReadKaisya(mlngKaisyaCode[1]);
        if (status == 0) {
            mblnLoading = false;
            return 0;
        }
    }
    forms::MsgBox("データ取得に失敗しました\r\n処理を中止します", forms::vbCritical,
                  "会社情報取得エラー");
    mblnLoading = false;
    return status;
}

long frmSitaukeMNT::mfLoadKaisyaList()
{
    AdoRecordset rs;
    if (long s =
            Mod_DBIO::gfOpenRecordset(rs, modKaisyaMNT::gfGetSqlKaisyaList(), Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    // The leading 0 is a filler, so list row i has its code at i + 1. With codes 1, 2 and 5 the
    // vector is 0, 1, 2, 5 and list row 2 gives element 3, code 5.
    std::vector<long> codes{0};
    QStringList names;
    try {
        for (; !rs->eof(); rs->MoveNext()) {
            codes.push_back(toLong(rs->value("請負者コード"), 0));
            names << QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("請負者商号")));
        }
    } catch (const vb::Error& e) {
        Mod_DBIO::gfCloseRecordset(rs);
        return e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    // The codes and the list are replaced only after the whole recordset was read, so a failure
    // leaves the old pair in step.
    mlngKaisyaCode = codes;
    {
        // Signals are blocked so that refilling the list starts no save or read. Ending on row -1
        // makes the next selectIndex a real change, even for row 0.
        const QSignalBlocker block(lstKaisya);
        lstKaisya->clear();
        lstKaisya->addItems(names);
        lstKaisya->setCurrentRow(-1);
    }
    lblCounter->setText(names.isEmpty() ? QString() : QString("1/%1").arg(names.size()));
    return 0;
}

// Returns 0 when the row is shown, 1 when no such code exists and a negative value on a database
// error. The grid is cleared only once a row was found, so a missing code leaves the earlier
// contents on display.
long frmSitaukeMNT::mfReadKaisya(long code)
{
    AdoRecordset rs;
    if (long s =
            Mod_DBIO::gfOpenRecordset(rs, modKaisyaMNT::gfGetSqlKaisya(code), Mod_DBIO::gAdoCon);
        s != 0)
        return -s;
    long status = 1;
    try {
        if (!rs->eof()) {
            msClearGrid();
            m_grid->showRow(*rs);
            sprBody->SetText(
                1, kCodeRow,
                QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("請負者コード"))));
            // Must follow the selection, as the current list row is what ties later edits to their
            // list entry.
            sprBody->SetText(1, kIndexRow, QString::number(lstKaisya->currentRow()));
            status = 0;
        }
    } catch (const vb::Error& e) {
        status = e.number() ? -e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return status;
}

// The order matters: save the old entry, copy its name to the list, then read the new one. Reading
// first would overwrite the edits and the code they belong to.
void frmSitaukeMNT::lstKaisya_Click()
{
    if (mblnLoading)
        return;
    const int index = lstKaisya->currentRow();
    lblCounter->setText(QString("%1/%2").arg(index + 1).arg(lstKaisya->count()));
    if (mfSaveKaisya() != 0) {
        forms::MsgBox("会社情報の更新に失敗しました。", forms::vbOKOnly, "更新ｴﾗｰ");
        return;
    }
    msSyncListText();
    if (index + 1 >= static_cast<int>(mlngKaisyaCode.size()) ||
        mfReadKaisya(mlngKaisyaCode[index + 1]) != 0) {
        forms::MsgBox("明細データ取得に失敗しました\r\n処理を中止します", forms::vbExclamation,
                      "DBエラー");
        return;
    }
    msSetEditState();
}

long frmSitaukeMNT::mfSaveKaisya()
{
    Transaction trans(Mod_DBIO::gAdoCon);
    if (trans.status() != 0)
        return trans.status();
    // The early return leaves the transaction uncommitted.
    if (long s = mfUpdateKaisya(); s != 0)
        return s; // rolled back by the scope
    const long status = trans.commit();
    if (status == 0)
        modKaisyaMNT::companiesChanged();
    return status;
}

// Takes the target code from the grid and not from the list, whose current row may already be the
// next entry. With no code on display it returns 0, so the callers carry on as after a save.
long frmSitaukeMNT::mfUpdateKaisya()
{
    long code = 0;
    if (!sprBody->GetInteger(1, kCodeRow, code) || sprBody->cellText(1, kCodeRow).isEmpty())
        return 0; // nothing on display
    return Mod_DBIO::gfExecuteSQL(modKaisyaMNT::updateSql(m_grid->cells(), false, code),
                                  Mod_DBIO::gAdoCon);
}

// Uses the stored index, not currentRow. Moving from entry 0 to entry 3, this still renames entry
// 0, because row 24 holds 0 until mfReadKaisya runs.
void frmSitaukeMNT::msSyncListText()
{
    long index = 0;
    if (sprBody->cellText(1, kIndexRow).isEmpty() || !sprBody->GetInteger(1, kIndexRow, index))
        return;
    if (QListWidgetItem* item = lstKaisya->item(static_cast<int>(index)))
        item->setText(sprBody->cellText(1, 2));
}

void frmSitaukeMNT::selectIndex(int index)
{
    if (index >= 0 && index < lstKaisya->count())
        lstKaisya->setCurrentRow(index);
}

// Buttons 0 to 3 go to the first, previous, next and last entry. Moves past either end do nothing,
// and choosing the row already current emits no signal, so it neither saves nor reads.
void frmSitaukeMNT::cmdYa_Click(int index)
{
    const int current = lstKaisya->currentRow();
    const int count = lstKaisya->count();
    switch (index) {
    case 0:
        selectIndex(0);
        break;
    case 1:
        if (current >= 1)
            selectIndex(current - 1);
        break;
    case 2:
        if (current < count - 1)
            selectIndex(current + 1);
        break;
    case 3:
        selectIndex(count - 1);
        break;
    default:
        break;
    }
    msSetEditState();
}

// The highest code is read and the new row inserted inside the transaction opened by mfAddKaisya.
long frmSitaukeMNT::mfInsertKaisya()
{
    long code = 0;
    if (long s = modKaisyaMNT::mfNewKaisyaCode(code); s != 0)
        return s;
    return Mod_DBIO::gfExecuteSQL(modKaisyaMNT::insertSql(code), Mod_DBIO::gAdoCon);
}

long frmSitaukeMNT::mfAddKaisya()
{
    Transaction trans(Mod_DBIO::gAdoCon);
    if (trans.status() != 0)
        return trans.status();
    if (long s = mfInsertKaisya(); s != 0)
        return s;
    const long status = trans.commit();
    if (status == 0)
        modKaisyaMNT::companiesChanged();
    return status;
}

void frmSitaukeMNT::cmdNew_Click()
{
    if (mfAddKaisya() != 0) {
        forms::MsgBox("会社情報の追加に失敗しました。", forms::vbOKOnly, "追加ｴﾗｰ");
        return;
    }
    if (mfLoadKaisyaList() != 0) {
        forms::MsgBox("明細データ取得に失敗しました\r\n処理を中止します", forms::vbExclamation,
                      "DBエラー");
        return;
    }
    // The new code is the highest and the list is ordered by code, so the new entry is last.
    // Selecting it runs lstKaisya_Click, which first saves the edits of the entry still in the
    // grid; that entry's index stays valid because the list grew at its end.
    selectIndex(lstKaisya->count() - 1);
    enableButtons();
    msSetEditState();
}

long frmSitaukeMNT::mfDeleteKaisya()
{
    // With no entry selected there is nothing to delete, and this counts as success.
    if (lstKaisya->currentRow() < 0)
        return 0;
    const long code = static_cast<long>(sprBody->cellText(1, kCodeRow).toLongLong());
    return Mod_DBIO::gfExecuteSQL(modKaisyaMNT::deleteSql(code), Mod_DBIO::gAdoCon);
}

long frmSitaukeMNT::mfRemoveKaisya()
{
    Transaction trans(Mod_DBIO::gAdoCon);
    if (trans.status() != 0)
        return trans.status();
    if (long s = mfDeleteKaisya(); s != 0)
        return s;
    const long status = trans.commit();
    if (status == 0)
        modKaisyaMNT::companiesChanged();
    return status;
}

void frmSitaukeMNT::cmdDelete_Click()
{
    const QListWidgetItem* item = lstKaisya->currentItem();
    const std::string name = item ? item->text().toStdString() : std::string();
    if (forms::MsgBox(name + "の情報を削除しますか？", forms::vbQuestion | forms::vbYesNo,
                      "下請会社情報削除") == forms::vbNo)
        return;
    if (mfRemoveKaisya() != 0) {
        forms::MsgBox("会社情報の削除に失敗しました。", forms::vbOKOnly, "削除ｴﾗｰ");
        return;
    }
    // Cleared before the reselection below, because lstKaisya_Click saves whatever company the
    // grid still names.
    msClearGrid();
    // Read before the reload, which resets the current row to -1.
    const int remembered = lstKaisya->currentRow();
    if (mfLoadKaisyaList() != 0) {
        forms::MsgBox("明細データ取得に失敗しました\r\n処理を中止します", forms::vbExclamation,
                      "DBエラー");
        return;
    }
    const int count = lstKaisya->count();
    // Keeps the position, so the following entry moves up into it. Deleting row 0 of 3 selects row
    // 0 again; deleting row 2 leaves 2 entries and selects row 1. When none is left the index is
    // -1 and selectIndex ignores it.
    selectIndex(remembered < count - 1 ? remembered : count - 1);
    enableButtons();
    msSetEditState();
}

void frmSitaukeMNT::cmdInsert_Click()
{
    if (mfSaveKaisya() != 0) {
        forms::MsgBox("会社情報の更新に失敗しました。", forms::vbOKOnly, "更新ｴﾗｰ");
        return;
    }
    msSyncListText();
    accept();
}

// Drops only the edits not yet saved; additions, deletions and entries saved by moving through the
// list are already committed.
void frmSitaukeMNT::cmd_End_Click()
{
    reject();
}

void frmSitaukeMNT::msClearGrid()
{
    m_grid->clear();
}

// Greys and locks rows 1 to 24 first and opens them only if an entry is selected. It also sets the
// OK button, so it must run after enableButtons to have the last word.
void frmSitaukeMNT::msSetEditState()
{
    cmdInsert->setEnabled(false);
    auto paint = [this](long colour, bool lock) {
        for (long r = 1; r <= kIndexRow; ++r) {
            // The column and row set here choose the cell that the colour and lock calls act on.
            sprBody->setCol(1);
            sprBody->setRow(r);
            sprBody->setBackColor(colour);
            sprBody->setLock(lock);
        }
    };
    paint(kGrey, true);
    if (lstKaisya->currentRow() >= 0) {
        cmdInsert->setEnabled(true);
        paint(kWhite, false);
    }
}
