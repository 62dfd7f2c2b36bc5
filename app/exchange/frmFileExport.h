#pragma once

// The job export dialog: the destination folder and the open job's tree,
// whose ticked sheets OK writes into the folder's exchange file.

#include "exchange/FolderDialog.h"

class frmFileExport : public exchange::CheckTreeDialog
{
    Q_OBJECT
public:
    frmFileExport();
    void cmdOK_Click() override;
    // Whether the tree is of the job open now (a dialog kept after a failed
    // export is shown again only for its own job).
    bool listsOpenJob() const;

private:
    long m_ent = -1, m_con = -1;
};
