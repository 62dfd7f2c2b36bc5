#pragma once

// The job restore dialog: a job backup file of the folder, a project and a
// job of it, restored into the data file as a new job or in place of the
// job of the same names.

#include "exchange/ExchangeFiles.h"
#include "exchange/FolderDialog.h"
#include "exchange/JobLists.h"
#include "exchange/mod_Convert.h"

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
    // Tells a reading of the chosen file that took no rows (a failure under
    // `failed`, with its cause); whether it took.
    bool told(const mod_Convert::ReadResult& read, const std::string& failed);
    // The projects and jobs of the chosen file that the lists read.
    std::unique_ptr<exchange::NewFile> m_listed;
};
