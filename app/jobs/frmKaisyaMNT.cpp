/*
 * Shows the own-company record in a grid and saves it. The constructor builds the widgets and then
 * loads: the combo cells are prepared first, then the record is read and handed to CompanyGrid. On
 * OK the grid's cells become an UPDATE run inside a transaction, and the dialog closes only when
 * the commit succeeds.
 */
#include "jobs/frmKaisyaMNT.h"

#include "core/Mod_DBIO.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "jobs/CompanyGrid.h"
#include "jobs/JobDb.h"
#include "jobs/MasterTextPrints.h"
#include "jobs/modKaisyaMNT.h"
#include "vb/Error.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace JobDb;

frmKaisyaMNT::frmKaisyaMNT(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmKaisyaMNT");
    setWindowTitle("会社情報編集");
    setModal(true);
    sprBody = new grid::Spread(this);
    sprBody->setObjectName("sprBody");
    m_grid = new CompanyGrid(sprBody, 22);
    MasterTextPrints::tellPrintCuts(*sprBody, MasterTextPrints::Master::OwnCompany, CompanyGrid::textColumnOf);
    cmd_Ok = new QPushButton("OK", this);
    cmd_Ok->setObjectName("cmd_Ok");
    cmd_Clear = new QPushButton("ｷｬﾝｾﾙ", this);
    cmd_Clear->setObjectName("cmd_Clear");
    auto* body = new QGroupBox(this);
    (new QVBoxLayout(body))->addWidget(sprBody);
    auto* frame = new QGroupBox(this);
    auto* buttons = new QHBoxLayout(frame);
    buttons->addStretch();
    buttons->addWidget(cmd_Ok);
    buttons->addWidget(cmd_Clear);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(body);
    layout->addWidget(frame);
    resize(560, 620);
    connect(cmd_Ok, &QPushButton::clicked, this, [this] { cmd_Ok_Click(); });
    connect(cmd_Clear, &QPushButton::clicked, this, [this] { cmd_Clear_Click(); });

    // Centres the form on the primary screen using the size set just above: 560 by 620 on a 1920
    // by 1080 screen gives the position 680, 230.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    mfLoadData();
}

// The record is read only if the combo cells were set up. A failure there is returned without a
// message from this method.
long frmKaisyaMNT::mfLoadData()
{
    long status = m_grid->mfInitComboCells();
    if (status == 0) {
        status = mfReadKaisya();
        if (status != 0)
            forms::MsgBox("明細データ取得に失敗しました\r\n処理を中止します", forms::vbExclamation,
                          "DBエラー");
    }
    return status;
}

long frmKaisyaMNT::mfReadKaisya()
{
    AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, modKaisyaMNT::gfGetSqlKaisya(0), Mod_DBIO::gAdoCon) != 0) {
        forms::MsgBox("データ取得に失敗しました\r\n処理を中止します", forms::vbCritical,
                      "会社情報取得エラー");
        return -1;
    }
    // Starts as a failure, so an empty result is reported like an error; only a row that was shown
    // completely sets it to 0.
    long status = 1;
    try {
        if (!rs->eof()) {
            m_grid->showRow(*rs);
            status = 0;
        }
    } catch (const vb::Error& e) {
        // An error number of 0 would look like success to the caller, so it becomes -1.
        status = e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return status;
}

long frmKaisyaMNT::mfUpdateKaisya()
{
    return Mod_DBIO::gfExecuteSQL(modKaisyaMNT::updateSql(m_grid->cells(), true, 0),
                                  Mod_DBIO::gAdoCon);
}

void frmKaisyaMNT::cmd_Ok_Click()
{
    // Begin, update and commit each run only if the step before returned 0. Any other status leads
    // to the rollback, and the form stays open with its input.
    Transaction trans(Mod_DBIO::gAdoCon);
    long status = trans.status();
    if (status == 0)
        status = mfUpdateKaisya();
    if (status == 0)
        status = trans.commit();
    if (status != 0) {
        forms::MsgBox("会社情報の更新に失敗しました。", forms::vbCritical, "更新ｴﾗｰ");
        trans.rollback();
        return;
    }
    accept();
}

void frmKaisyaMNT::cmd_Clear_Click()
{
    reject();
}
