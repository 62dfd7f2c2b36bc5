#pragma once

// The job import dialog: the folder of an exchange file and that file's
// tree, whose ticked sheets OK reads into the open job.

#include "ado/Connection.h"
#include "exchange/FolderDialog.h"

#include <memory>

class QCheckBox;

namespace exchange {
class NewFile;
}

class frmFileImport : public exchange::CheckTreeDialog
{
    Q_OBJECT
public:
    frmFileImport();
    ~frmFileImport() override;

    // "上書き確認する。" and "全ての帳票を上書きにする。": shown, not read;
    // the import asks about every page it would replace.
    QCheckBox* chkOverWrite[2];

    void cmdOK_Click() override;
    // Opens the folder's exchange file (checked first; one of an earlier
    // layout through a converted private copy) and shows its tree.
    void loadFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();
    std::shared_ptr<ado::Connection> m_file;
    std::unique_ptr<exchange::NewFile> m_converted;
    std::string m_loaded; // the folder text the tree was loaded for
};
