#include "jobs/frmFileOpen.h"

#include "forms/MsgBox.h"
#include "jobs/modJob.h"
#include "jobs/modReportTreeRec.h"

frmFileOpen::frmFileOpen(QWidget* owner) : JobListDialog(owner)
{
    setObjectName("frmFileOpen");
    setWindowTitle("工事を開く");
    loadProjects();
}

void frmFileOpen::cmdOK_Click()
{
    if (m_conRecNo < 1) {
        forms::MsgBox("工事が選択されていません。", forms::vbExclamation | forms::vbOKOnly,
                      windowTitle().toStdString());
        return;
    }
    using namespace modJob;
    gEntRecNo = m_entRecNo;
    gEntName = m_entName;
    gConRecNo = m_conRecNo;
    gConName = m_conName;
    gAuthorName.clear();
    // Each reports its own failure; the main window shows what was loaded.
    gsLoadConstruction(gEntName, gEntRecNo, gConName, gConRecNo);
    modReportTreeRec::gfLoadReportTree(gEntRecNo, gConRecNo);
    accept();
}
