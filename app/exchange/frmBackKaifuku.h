#pragma once

// The whole-data restore dialog.

#include "exchange/FolderDialog.h"

class frmBackKaifuku : public exchange::FolderDialog
{
    Q_OBJECT
public:
    frmBackKaifuku();
    void cmdOK_Click() override;
};
