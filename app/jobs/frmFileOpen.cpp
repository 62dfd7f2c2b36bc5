#include "jobs/frmFileOpen.h"

#include "forms/MsgBox.h"
#include "jobs/modJob.h"
#include "jobs/JobsHost.h"
#include "jobs/modReportTreeRec.h"

#include <tuple>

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
    // The job open until now, kept whole: a job that cannot be read is not
    // opened, and the one before stays open as it was.
    const auto before = std::make_tuple(gEntRecNo, gEntName, gConRecNo, gConName, gAuthorName,
                                        gBukyokuCode, gBukyokuName, gPicEntRecNo, gPicEntName,
                                        gPicConRecNo, gPicConName);
    gEntRecNo = m_entRecNo;
    gEntName = m_entName;
    gConRecNo = m_conRecNo;
    gConName = m_conName;
    gAuthorName.clear();
    // Each reports its own failure; the main window shows what was loaded.
    const forms::MessageWatch watch;
    if (gsLoadConstruction(gEntName, gEntRecNo, gConName, gConRecNo) == 0)
        modReportTreeRec::gfLoadReportTree(gEntRecNo, gConRecNo);
    if (!watch.spoke()) {
        accept();
        return;
    }
    std::tie(gEntRecNo, gEntName, gConRecNo, gConName, gAuthorName, gBukyokuCode, gBukyokuName,
             gPicEntRecNo, gPicEntName, gPicConRecNo, gPicConName) = before;
    if (gConRecNo > 0)
        modReportTreeRec::gfLoadReportTree(gEntRecNo, gConRecNo);
    else if (auto* list = JobsHost::jobNodeList())
        list->clear();
    reject();
}
