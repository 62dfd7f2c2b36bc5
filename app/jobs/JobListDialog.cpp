#include "jobs/JobListDialog.h"

#include "ado/Backup.h"
#include "core/Mod_DBIO.h"
#include "forms/MsgBox.h"
#include "jobs/JobDb.h"
#include "vb/Error.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace JobDb;

namespace {

// The names of the first column of a query, at most 100,001 rows; false
// when the query fails. A failed read is told with its cause (`list` names
// the list): stored projects and jobs are never shown as gone without a word.
bool names(const std::string& sql, QStringList& out, const char* list)
{
    AdoRecordset rs;
    long status = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon);
    if (status == 0) {
        try {
            for (int i = 0; i <= 100000 && !rs->eof(); ++i, rs->MoveNext())
                out << QString::fromStdString(toText(rs->Fields(0).Value()));
        } catch (const vb::Error& e) {
            status = e.number() ? e.number() : -1;
        }
        Mod_DBIO::gfCloseRecordset(rs);
    }
    if (status != 0)
        dbReadError(std::string(list) + "を読み込めません。", std::string(list) + "を読み込めません。",
                    status);
    return status == 0;
}

bool chosen(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected();
}

} // namespace

JobListDialog::JobListDialog(QWidget* owner) : QDialog(owner)
{
    setModal(true);
    lblJigyou = new QLabel("事業一覧", this);
    lblJigyou->setObjectName("lblJigyou");
    lstJigyou = new QListWidget(this);
    lstJigyou->setObjectName("lstJigyou");
    lblKouji = new QLabel("工事一覧", this);
    lblKouji->setObjectName("lblKouji");
    lstKouji = new QListWidget(this);
    lstKouji->setObjectName("lstKouji");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("ｷｬﾝｾﾙ", this);
    cmdCancel->setObjectName("cmdCancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblJigyou, 0, 0);
    grid->addWidget(lstJigyou, 1, 0);
    grid->addWidget(lblKouji, 0, 1);
    grid->addWidget(lstKouji, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // A choice is an entry the user selected; the cursor that a list gets
    // with the keyboard focus chooses nothing.
    connect(lstJigyou, &QListWidget::itemSelectionChanged, this, [this] {
        if (chosen(lstJigyou))
            lstJigyou_Click();
    });
    connect(lstKouji, &QListWidget::itemSelectionChanged, this, [this] {
        if (chosen(lstKouji))
            lstKouji_Click();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
}

void JobListDialog::loadProjects()
{
    m_entRecNo = -1;
    m_entName.clear();
    m_conRecNo = -1;
    m_conName.clear();
    m_projects.clear();
    if (!Mod_DBIO::gAdoCon || !Mod_DBIO::gAdoCon->isOpen()) {
        dbError("事業一覧を読み込めません。", -1);
        return;
    }
    // Every project that can be read is listed: a damaged page of the
    // projects hides only its own, and is told once.
    ado::ReadableRows read;
    try {
        read = ado::readableRows(*Mod_DBIO::gAdoCon, "T事業", {"ENT_NAME", "ENT_RECNO"});
    } catch (const vb::Error& e) {
        dbReadError("事業一覧を読み込めません。", "事業一覧を読み込めません。",
                    e.number() ? e.number() : -1);
        return;
    }
    QStringList list;
    for (const auto& row : read.rows) {
        if (list.size() > 100000)
            break;
        list << QString::fromStdString(row[0]);
        m_projects.emplace_back(row[0], row[1].empty() ? -1 : std::stol(row[1]));
    }
    if (read.damaged)
        forms::MsgBox(read.rows.empty()
                          ? "事業一覧を読み込めません。"
                          : "事業一覧の一部を読み込めません。読み込めた事業だけを表示します。",
                      forms::vbExclamation, windowTitle().toStdString());
    if (!list.isEmpty()) {
        lstJigyou->clear();
        lstJigyou->addItems(list);
    }
}

void JobListDialog::lstJigyou_Click()
{
    m_entName.clear();
    m_conName.clear();
    m_conRecNo = -1;
    const std::string text =
        lstJigyou->currentItem() ? lstJigyou->currentItem()->text().toStdString() : std::string();
    // The number read with the list (the first project of the name, letter
    // case aside, as the data file compares names): a lookup in the projects
    // would meet their damaged page again.
    long number = -1;
    const QString name = QString::fromStdString(text);
    for (const auto& [listed, recNo] : m_projects)
        if (QString::fromStdString(listed).compare(name, Qt::CaseInsensitive) == 0) {
            number = recNo;
            break;
        }
    if (number < 0)
        return;
    m_entRecNo = number;
    m_entName = text;
    lstKouji->clear();
    QStringList jobs;
    names("SELECT 工事名称 FROM T工事 WHERE ENT_RECNO = " + num(number), jobs, "工事一覧");
    lstKouji->addItems(jobs);
}

void JobListDialog::lstKouji_Click()
{
    m_conName.clear();
    const std::string text =
        lstKouji->currentItem() ? lstKouji->currentItem()->text().toStdString() : std::string();
    long number = -1;
    if (firstLong("SELECT 工事名称 , CON_RECNO FROM T工事 WHERE ENT_RECNO = " + num(m_entRecNo) +
                      " AND 工事名称 = " + txt(text) + " ",
                  "CON_RECNO", Mod_DBIO::gAdoCon, number) != 0)
        number = -1;
    if (number < 0)
        return;
    m_conRecNo = number;
    m_conName = text;
}
