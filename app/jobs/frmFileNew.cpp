/*
 * Lets the user settle a project and a job name for a new job, working on two databases. The photo
 * database fills the lists and yields record numbers; the data file adds project names and decides
 * whether the pair exists. List clicks and typed text feed the same name members, and each way of
 * entry cancels the other. On OK the numbers are looked up afresh from the names and handed over
 * in modJob's new-job values, then the step counter advances. The derived constructors lay out the
 * widgets and then call load(); done() or the destructor releases the connection.
 */
#include "jobs/frmFileNew.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "jobs/JobDb.h"
#include "jobs/JobsHost.h"
#include "jobs/modJob.h"
#include "jobs/modPhotoLink.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

using namespace JobDb;
using modPhotoLink::gPicAdoCon;

namespace {

QLabel* label(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

// A list can have a current item that is not selected, so both conditions are needed before an
// entry counts as chosen.
bool chosen(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected();
}

} // namespace

frmFileNew::frmFileNew(bool picture, QWidget* owner) : QDialog(owner)
{
    setModal(true);
    setWindowTitle("新規工事");
    lblJigyou = label(this, "lblJigyou", "事業一覧");
    lstJigyou = new QListWidget(this);
    lstJigyou->setObjectName("lstJigyou");
    lblKouji = label(this, picture ? "Label3" : "lblKouji", picture ? "工事名一覧" : "工事一覧");
    lstKouji = new QListWidget(this);
    lstKouji->setObjectName("lstKouji");
    Label1 = label(this, "Label1", "新規事業名");
    txtJigyou = new QLineEdit(this);
    txtJigyou->setObjectName("txtJigyou");
    Label2 = label(this, "Label2", "新規工事名");
    txtKouji = new QLineEdit(this);
    txtKouji->setObjectName("txtKouji");
    cmdOK = new QPushButton("次へ", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("ｷｬﾝｾﾙ", this);
    cmdCancel->setObjectName("cmdCancel");

    // A choice is an entry the user selected; the cursor that a list gets
    // with the keyboard focus chooses nothing.
    connect(lstJigyou, &QListWidget::itemSelectionChanged, this, [this] {
        // m_filling is set while code changes the lists, so that such a change is not taken for
        // the user's choice.
        if (chosen(lstJigyou) && !m_filling)
            lstJigyou_Click();
    });
    connect(lstKouji, &QListWidget::itemSelectionChanged, this, [this] {
        if (chosen(lstKouji) && !m_filling)
            lstKouji_Click();
    });
    connect(txtJigyou, &QLineEdit::textChanged, this, [this] { txtJigyou_Change(); });
    connect(txtKouji, &QLineEdit::textChanged, this, [this] { txtKouji_Change(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Covers a dialog destroyed without passing through done(); after done() the call returns at once.
frmFileNew::~frmFileNew()
{
    unload();
}

// Must be called from a derived constructor: connectionMessage() is pure virtual in this class and
// cannot be reached while only the base part exists.
void frmFileNew::load()
{
    m_connected = true;
    // Opened here rather than through gfOpenConnection: the stand-alone
    // dialog's message names the provider's own reason.
    std::string reason;
    {
        auto con = std::make_shared<ado::Connection>();
        try {
            con->Open(Mod_DBIO::gfConnectionString(Mod_Main::gPhotoDBPath +
                                                   Mod_Main::gPhotoDBFile));
            gPicAdoCon = std::move(con);
        } catch (const vb::Error& e) {
            // Any connection held before is dropped too, so an empty gPicAdoCon is the single sign
            // of failure tested below.
            gPicAdoCon.reset();
            reason = e.description();
            if (reason.empty())
                reason = "error " + std::to_string(e.number());
        }
    }
    // After a failed open the lists stay empty, but names can still be typed: the photo lookups
    // return -1 when there is no connection.
    if (!gPicAdoCon) {
        m_connected = false;
        Mod_Main::gfMsgWarning(connectionMessage(reason), windowTitle().toStdString());
        return;
    }
    // A second reference to the same object, kept so that unload() can tell whether gPicAdoCon is
    // still the one opened here.
    m_connection = gPicAdoCon;
    m_picEntRecNo = -1;
    m_picConRecNo = -1;
    m_entName.clear();
    m_conName.clear();
    fillProjects();
}

void frmFileNew::fillProjects()
{
    std::vector<std::string> work;
    // Appends the non-blank names of one table to work. With unique set, a name already in work is
    // skipped by exact comparison. An error while reading ends the scan but keeps the names
    // gathered so far, and a query that cannot be opened adds nothing.
    auto scan = [&work](const std::string& sql, const Mod_DBIO::AdoConnection& con, bool unique) {
        AdoRecordset rs;
        if (Mod_DBIO::gfOpenRecordset(rs, sql, con) != 0)
            return;
        try {
            for (; !rs->eof(); rs->MoveNext()) {
                const std::string name = Mod_ValCheck::gfNullToStr(rs->value("ENT_NAME"));
                if (vb::Trim(name).empty())
                    continue;
                if (unique && std::find(work.begin(), work.end(), name) != work.end())
                    continue;
                work.push_back(name);
            }
        } catch (const vb::Error&) {
        }
        Mod_DBIO::gfCloseRecordset(rs);
    };
    // The photo database goes first and the data file only adds what is new: photo names A and B
    // with data names B and C give the list A, B, C.
    scan("SELECT ENT_RECNO , ENT_NAME FROM ENTERPRISE ", gPicAdoCon, false);
    scan("SELECT ENT_RECNO , ENT_NAME FROM T事業 ", Mod_DBIO::gAdoCon, true);
    m_filling = true;
    lstJigyou->clear();
    for (const auto& name : work)
        lstJigyou->addItem(QString::fromStdString(name));
    m_filling = false;
}

long frmFileNew::photoProjectNumber(const std::string& name) const
{
    long number = -1;
    // The connection is tested first, so the query is never tried without one. A missing
    // connection and a failed lookup both give -1, which the callers read as "not in the photo
    // database".
    if (!gPicAdoCon ||
        firstLong("SELECT ENT_NAME , ENT_RECNO FROM ENTERPRISE WHERE ENT_NAME = " + txt(name) + " ",
                  "ENT_RECNO", gPicAdoCon, number) != 0)
        return -1;
    return number;
}

long frmFileNew::photoJobNumber(long picEnt, const std::string& name) const
{
    long number = -1;
    if (!gPicAdoCon ||
        firstLong("SELECT 工事名称 , CON_RECNO FROM CONSTRUCTION WHERE ENT_RECNO = " + num(picEnt) +
                      " AND 工事名称 = " + txt(name) + " ",
                  "CON_RECNO", gPicAdoCon, number) != 0)
        return -1;
    return number;
}

// Starts the choice over: both names, both numbers and both text boxes are reset before the new
// project is taken, so that no job of the previous project survives. The job list is then rebuilt
// from the photo database.
void frmFileNew::lstJigyou_Click()
{
    const QListWidgetItem* item = lstJigyou->currentItem();
    const std::string text = item ? item->text().toStdString() : std::string();
    if (text.empty())
        return;
    m_entName.clear();
    m_conName.clear();
    m_picEntRecNo = -1;
    m_picConRecNo = -1;
    {
        const QSignalBlocker b1(txtJigyou), b2(txtKouji);
        txtJigyou->clear();
        txtKouji->clear();
    }
    const long number = photoProjectNumber(text);
    // Zero is treated like a missing record, so every later test can rely on a usable project
    // number being above zero.
    m_picEntRecNo = number > 0 ? number : -1;
    m_entName = text;
    m_filling = true;
    lstKouji->clear();
    m_filling = false;
    // A project known only to the data file has no photo jobs to offer. Its name is kept, the job
    // list stays empty and the job has to be typed.
    if (m_picEntRecNo <= 0)
        return;
    AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(
            rs, "SELECT 工事名称 FROM CONSTRUCTION WHERE ENT_RECNO = " + num(m_picEntRecNo),
            gPicAdoCon) != 0)
        return;
    QStringList jobs;
    try {
        // The index is a backstop against a recordset that never reaches its end: with 0 to 100000
        // allowed, at most 100001 rows are read. The names are collected first and filtered only
        // after the recordset is closed.
        for (int i = 0; i <= 100000 && !rs->eof(); ++i, rs->MoveNext())
            jobs << QString::fromStdString(toText(rs->value("工事名称")));
    } catch (const vb::Error&) {
    }
    Mod_DBIO::gfCloseRecordset(rs);
    m_filling = true;
    // Only the jobs for which gfIsNonConstruction() returns true are offered, so the list can be
    // shorter than the photo database's own.
    for (const QString& job : jobs)
        if (modJob::gfIsNonConstruction(job.toStdString(), m_entName))
            lstKouji->addItem(job);
    m_filling = false;
}

void frmFileNew::lstKouji_Click()
{
    const QListWidgetItem* item = lstKouji->currentItem();
    const std::string text = item ? item->text().toStdString() : std::string();
    if (text.empty())
        return;
    {
        // Without the blocker, emptying the box would call txtKouji_Change() in the middle of this
        // selection.
        const QSignalBlocker b(txtKouji);
        txtKouji->clear();
    }
    m_conName = text;
    m_picConRecNo = -1;
    const long number = photoJobNumber(m_picEntRecNo, text);
    // Zero counts as found here, unlike the project number, which must be above zero.
    // cmdOK_Click() looks the number up again in either case.
    if (number >= 0)
        m_picConRecNo = number;
}

void frmFileNew::txtJigyou_Change()
{
    if (txtJigyou->text().isEmpty())
        return;
    // A typed project replaces the whole choice, the job included. A job typed earlier is
    // therefore lost, and cmdOK_Click() refuses to go on until a job is given again.
    m_filling = true;
    lstJigyou->setCurrentRow(-1);
    lstKouji->setCurrentRow(-1);
    m_filling = false;
    {
        const QSignalBlocker b(txtKouji);
        txtKouji->clear();
    }
    m_picEntRecNo = -1;
    m_picConRecNo = -1;
    m_conName.clear();
    m_entName = txtJigyou->text().toStdString();
}

void frmFileNew::txtKouji_Change()
{
    if (txtKouji->text().isEmpty())
        return;
    // Only the job side is replaced; the project, whether typed or picked from the list, stays as
    // it is.
    m_filling = true;
    lstKouji->setCurrentRow(-1);
    m_filling = false;
    m_picConRecNo = -1;
    m_conName = txtKouji->text().toStdString();
}

void frmFileNew::cmdOK_Click()
{
    const std::string caption = windowTitle().toStdString();
    if (m_entName.empty()) {
        Mod_Main::gfMsgWarning("事業名が指定されていません。", caption);
        return;
    }
    if (m_conName.empty()) {
        Mod_Main::gfMsgWarning("工事名が指定されていません。", caption);
        return;
    }
    // Typed names have had no lookup so far, so both numbers are resolved here from the final
    // names. A typed name that matches a photo record thus gets that record's number, just as if
    // it had been picked from the list.
    m_picEntRecNo = photoProjectNumber(m_entName);
    m_picConRecNo = m_picEntRecNo > 0 ? photoJobNumber(m_picEntRecNo, m_conName) : -1;

    long dataEnt = -1;
    if (firstLong("SELECT ENT_RECNO FROM T事業 WHERE ENT_NAME = " + txt(m_entName) + " ",
                  "ENT_RECNO", Mod_DBIO::gAdoCon, dataEnt) != 0)
        dataEnt = -1;
    long dataCon = -1;
    // Job names are searched within one project, so without a project in the data file there is
    // nothing to search and dataCon stays -1.
    if (dataEnt >= 1 && firstLong("SELECT CON_RECNO FROM T工事 WHERE ENT_RECNO = " + num(dataEnt) +
                                      " AND 工事名称 = " + txt(m_conName) + " ",
                                  "CON_RECNO", Mod_DBIO::gAdoCon, dataCon) != 0)
        dataCon = -1;
    // Only the complete pair is refused. An existing project with a new job name passes, and so
    // does a known job name under a new project.
    if (dataEnt >= 1 && dataCon >= 1) {
        forms::MsgBox("事業:" + m_entName + "・工事:" + m_conName + "は既に存在します。",
                      forms::vbCancelTryContinue,
                      caption);
        txtJigyou->clear();
        txtKouji->clear();
        return;
    }
    // The wording shows which parts are new. With dataEnt 5 and dataCon -1 the project appears as
    // existing and the job as new; with both at -1 the two are announced as new.
    std::string text = dataEnt < 0 ? "新規事業:" + m_entName : "事業:" + m_entName;
    if (dataCon < 0)
        text += "・新規工事:" + m_conName;
    if (forms::MsgBox(text + "を作成します。", forms::vbYesNo, caption) == forms::vbNo)
        return;
    // The shared values are written only after the confirmation, so a refused or declined attempt
    // leaves them untouched. A photo number of -1 tells that the name has no record there.
    modJob::gNewPicEntRecNo = m_picEntRecNo;
    modJob::gNewEntName = m_entName;
    modJob::gNewConName = m_conName;
    modJob::gNewPicConRecNo = m_picConRecNo;
    // done() also runs unload(), so the photo connection is given up before the step counter moves
    // on.
    done(QDialog::Accepted);
    JobsHost::newJobStep() += 1;
}

void frmFileNew::cmdCancel_Click()
{
    done(QDialog::Rejected);
    JobsHost::newJobStep() = 0;
}

// QDialog::reject() calls the virtual done(), which releases the connection, so no separate
// unload() is needed here.
void frmFileNew::reject()
{
    QDialog::reject();
    JobsHost::newJobStep() = 0;
}

void frmFileNew::done(int result)
{
    QDialog::done(result);
    unload();
}

void frmFileNew::unload()
{
    // Both done() and the destructor arrive here, and the flag lets only the first do the work. It
    // is never cleared and load() runs only during construction, so each showing needs a new
    // dialog object.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Only the connection this dialog opened is closed.
    if (m_connected && gPicAdoCon && gPicAdoCon == m_connection)
        Mod_DBIO::gfCloseConnection(gPicAdoCon);
    m_connected = false;
    m_connection.reset();
}

frmFileNewOneself::frmFileNewOneself(QWidget* owner) : frmFileNew(false, owner)
{
    setObjectName("frmFileNewOneself");
    Label3 = label(this, "Label3", "登録されていない事業または工事を指定する場合は、");
    Label7 = label(this, "Label7", "新規事業名または新規工事名で名称を入力してください。");
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblJigyou, 0, 0);
    grid->addWidget(lstJigyou, 1, 0);
    grid->addWidget(lblKouji, 0, 1);
    grid->addWidget(lstKouji, 1, 1);
    grid->addWidget(Label3, 2, 0, 1, 2);
    grid->addWidget(Label7, 3, 0, 1, 2);
    grid->addWidget(Label1, 4, 0);
    grid->addWidget(txtJigyou, 5, 0);
    grid->addWidget(Label2, 4, 1);
    grid->addWidget(txtKouji, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 6, 0, 1, 2);
    // Comes last because it fills the lists and, on failure, needs this class's own
    // connectionMessage().
    load();
}

std::string frmFileNewOneself::connectionMessage(const std::string& reason) const
{
    return "擬似写真ＤＢの接続に失敗しました。\r\n擬似写真ＤＢ:" + Mod_Main::gPhotoDBPath +
           Mod_Main::gPhotoDBFile + "\r\nSystemMessage:" + reason;
}

frmFileNewPicture::frmFileNewPicture(QWidget* owner) : frmFileNew(true, owner)
{
    setObjectName("frmFileNewPicture");
    Label4 = label(this, "Label4", "ソラヘイシステムで写真整理作業　済み");
    Label5 =
        label(this, "Label5", "写真整理作業をおこなった事業と工事を一覧から選択指定してください。");
    Label6 = label(this, "Label6", "写真整理作業前に出来形管理作業を先に行う場合");
    Label7 = label(this, "Label7",
                   "ソラヘイシステムで登録されていない事業または工事を指定する場合は、新規事業名ま"
                   "たは新規工事名で名称を入力してください。");
    Label7->setWordWrap(true);
    for (QLabel* l : {Label4, Label6}) {
        QFont f = l->font();
        f.setFamily("ＭＳ Ｐゴシック");
        l->setFont(f);
    }
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label4, 0, 0, 1, 2);
    grid->addWidget(Label5, 1, 0, 1, 2);
    grid->addWidget(lblJigyou, 2, 0);
    grid->addWidget(lstJigyou, 3, 0);
    grid->addWidget(lblKouji, 2, 1);
    grid->addWidget(lstKouji, 3, 1);
    grid->addWidget(Label6, 4, 0, 1, 2);
    grid->addWidget(Label7, 5, 0, 1, 2);
    grid->addWidget(Label1, 6, 0);
    grid->addWidget(txtJigyou, 7, 0);
    grid->addWidget(Label2, 6, 1);
    grid->addWidget(txtKouji, 7, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 8, 0, 1, 2);
    load();
}

// The provider's reason is left out of this text; the stand-alone form is the one that shows it.
std::string frmFileNewPicture::connectionMessage(const std::string&) const
{
    return "写真ＤＢの接続に失敗しました。";
}
