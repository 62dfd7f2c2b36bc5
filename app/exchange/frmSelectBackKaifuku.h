#pragma once

// The job restore dialog: a job backup file of the folder, a project and a
// job of it, restored into the data file as a new job or in place of the
// job of the same names.

#include "exchange/ExchangeFiles.h"
#include "exchange/FolderDialog.h"
#include "exchange/JobLists.h"

#include <memory>

namespace forms {
class ListBox;
}

class frmSelectBackKaifuku : public exchange::FolderDialog
{
    Q_OBJECT
public:
    frmSelectBackKaifuku();
    ~frmSelectBackKaifuku() override;
    forms::ListBox* FilBakuUpList;
    exchange::JobLists* lists;
    void msSetFileList();
    void FilBakuUpList_Click();
    void cmdOK_Click() override;

private:
    std::string chosenFile() const;
    // The chosen file of the current layout as it is read: its rows in
    // tables of the program's own making; nullptr after a refusal told.
    const exchange::NewFile* readableCopy(const std::string& path);
    std::unique_ptr<exchange::NewFile> m_taken;
    std::string m_takenFor;
};
