#pragma once

// The open-job dialog: the chosen job becomes the open job, with its
// department, photo numbers and report tree loaded.

#include "jobs/JobListDialog.h"

class frmFileOpen : public JobListDialog
{
public:
    explicit frmFileOpen(QWidget* owner = nullptr);

    void cmdOK_Click() override;
};
