#pragma once

// The delete-job dialog: deletes one job, or a whole project with all its
// jobs, with the records of every sheet, after a confirmation. The open job
// and the open project cannot be deleted.

#include "jobs/JobListDialog.h"

class frmFileDelete : public JobListDialog
{
public:
    explicit frmFileDelete(QWidget* owner = nullptr);

    void cmdOK_Click() override;
};
