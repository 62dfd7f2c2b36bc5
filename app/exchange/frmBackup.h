#pragma once

// The whole-data backup dialog.

#include "exchange/FolderDialog.h"

class QCheckBox;

class frmBackup : public exchange::FolderDialog
{
    Q_OBJECT
public:
    frmBackup();
    // "全体バックアップ" and "工事単位バックアップ": one is ticked; either
    // backs up the whole data file.
    QCheckBox* chkBackType[2];
    void chkBackType_Click(int index);
    void cmdOK_Click() override;
};
