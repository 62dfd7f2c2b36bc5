#pragma once

// The master update dialog: MT豆図 and MT基準値 replaced from a master file.

#include "exchange/FolderDialog.h"

class frmMTImport : public exchange::FolderDialog
{
    Q_OBJECT
public:
    frmMTImport();
    void cmdOK_Click() override;
};
