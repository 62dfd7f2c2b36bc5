/*
 * Lists the projects found through a connection and, for the project clicked, its jobs, and
 * reports the pair chosen. load() must come first: it sets the connection that lstJigyou_Click
 * queries. Each entry carries its record number, which serves the job query and selection(). The
 * OK button is handed in by the dialog and switched from here as the choice changes.
 */
#include "exchange/JobLists.h"

#include "ado/Backup.h"
#include "forms/ListBox.h"
#include "vb/Conversions.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace exchange {

namespace {

void addItem(QListWidget* list, const vb::Variant& number, const vb::Variant& name)
{
    // Giving the list to the constructor appends the item and makes the list its owner; a null
    // name becomes an empty entry that still has its number.
    auto* item = new QListWidgetItem(
        QString::fromStdString(name.isNull() ? std::string() : vb::CStr(name)), list);
    item->setData(Qt::UserRole, static_cast<qlonglong>(vb::CLng(number)));
}

} // namespace

JobLists::JobLists(QWidget* parent, QPushButton* ok) : QObject(parent), m_ok(ok)
{
    frame = new QGroupBox(QStringLiteral("事業・工事選択"), parent);
    frame->setObjectName("fraEntRecSelect");
    auto* row = new QHBoxLayout(frame);
    lstJigyou = new forms::ListBox(frame);
    lstJigyou->setObjectName("lstJigyou");
    lstKouji = new forms::ListBox(frame);
    lstKouji->setObjectName("lstKouji");
    row->addWidget(lstJigyou);
    row->addWidget(lstKouji);
    // A project or job reached with the keys is chosen as a click chooses it.
    connect(lstJigyou, &forms::ListBox::Click, this, [this] { lstJigyou_Click(); });
    connect(lstKouji, &forms::ListBox::Click, this, [this] { m_ok->setEnabled(true); });
    m_ok->setEnabled(false);
}

void JobLists::clear()
{
    lstJigyou->clear();
    lstKouji->clear();
    m_ok->setEnabled(false);
}

bool JobLists::load(std::shared_ptr<ado::Connection> con)
{
    clear();
    m_con = std::move(con);
    if (!m_con)
        return false;
    try {
        for (const auto& r : ado::queryRows(*m_con, "SELECT ENT_RECNO, ENT_NAME FROM T事業 ORDER BY rowid"))
            addItem(lstJigyou, r[0], r[1]);
    } catch (const std::exception&) {
        // A failure part-way may have left some projects listed; they are removed and the
        // connection dropped, so false means empty lists and OK disabled.
        clear();
        m_con.reset();
        return false;
    }
    return true;
}

void JobLists::lstJigyou_Click()
{
    lstKouji->clear();
    auto* project = lstJigyou->currentItem();
    if (!project || !m_con)
        return;
    try {
        const auto rows = ado::queryRows(
            *m_con, "SELECT CON_RECNO, 工事名称 FROM T工事 WHERE ENT_RECNO = ? ORDER BY rowid",
            {vb::Variant(static_cast<std::int32_t>(project->data(Qt::UserRole).toLongLong()))});
        for (const auto& r : rows)
            addItem(lstKouji, r[0], r[1]);
        // With jobs to choose from, OK waits for a click on one; a project without jobs leaves the
        // button as it was.
        if (!rows.empty())
            m_ok->setEnabled(false);
    } catch (const std::exception&) {
    }
}

mod_SelectBackUp::JobSelection JobLists::selection() const
{
    // A list with nothing current leaves its fields at JobSelection's initial values.
    mod_SelectBackUp::JobSelection s;
    if (auto* p = lstJigyou->currentItem()) {
        s.EntRecNo = static_cast<long>(p->data(Qt::UserRole).toLongLong());
        s.EntName = p->text().toStdString();
    }
    if (auto* j = lstKouji->currentItem()) {
        s.ConRecNo = static_cast<long>(j->data(Qt::UserRole).toLongLong());
        s.ConName = j->text().toStdString();
    }
    return s;
}

} // namespace exchange
