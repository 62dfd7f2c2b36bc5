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
};
