/*
 * Acts on the selection that the base dialog keeps in its name and record-number members. A
 * non-empty job name takes the job path, and only an empty one lets the project path run. Each
 * path compares the selected name with the open one in modJob before asking for confirmation.
 */
#include "jobs/frmFileDelete.h"

#include "core/Mod_Main.h"
#include "jobs/modJob.h"
#include "forms/BusyPointer.h"

#include <QApplication>
#include <QCursor>
#include <QPushButton>

frmFileDelete::frmFileDelete(QWidget* owner) : JobListDialog(owner)
{
    setObjectName("frmFileDelete");
    setWindowTitle("工事削除");
    cmdOK->setText("削除");
    loadProjects();
}

void frmFileDelete::cmdOK_Click()
{
    using namespace modJob;
    const std::string caption = windowTitle().toStdString();
    if (!gConName.empty() && gConName == m_conName) {
        Mod_Main::gfMsgWarning("現在作業中のファイルは削除できません。", caption);
        return;
    }
    // With neither a job nor a project selected the click does nothing and the dialog stays open.
    if (m_conName.empty() && m_entName.empty())
        return;
    if (!m_conName.empty()) {
        if (Mod_Main::gfMsgYesNo("事業:" + m_entName + " 工事:" + m_conName + "を削除します",
                                 caption) != forms::vbYes)
            return;
        {
            // The inner block ends the busy pointer's lifetime before accept() closes the dialog.
            forms::BusyPointer wait;
            // Sheets, job row and tree rows go together or not at all; a
            // failure has been reported by the step that failed.
            long con = m_conRecNo;
            gfDeleteConstructionAll(m_entRecNo, con);
        }
        accept();
        return;
    }
    if (!gEntName.empty() && gEntName == m_entName) {
        Mod_Main::gfMsgWarning("現在作業中のファイルは削除できません。", caption);
        return;
    }
    const int answer = Mod_Main::gfMsgYesNoCancel(
        "事業:" + m_entName + "を削除します\n\rこの事業に所属する工事はすべて削除されます。",
        caption);
    if (answer == forms::vbNo)
        return;
    if (answer == forms::vbYes) {
        forms::BusyPointer wait;
        gfDeleteEnterpriseAll(m_entRecNo);
    }
    accept();
}
