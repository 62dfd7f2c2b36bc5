#pragma once

// The job backup dialog: a project and a job of the data file, written to a
// backup file named after them in the chosen folder.

#include "exchange/FolderDialog.h"
#include "exchange/JobLists.h"

class frmSelectBackUp : public exchange::FolderDialog
{
    Q_OBJECT
public:
    frmSelectBackUp();
    exchange::JobLists* lists;
    void cmdOK_Click() override;
};
