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
    // Opens the folder's exchange file (checked first) and shows its tree:
    // only its tree rows are read for the list (one of an earlier layout is
    // converted whole through a private copy); the rows of the sheets are
    // read at OK.
    void loadFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();
    // The file the tree lists: its tree rows only, or a converted older
    // file whole (m_whole).
    std::shared_ptr<ado::Connection> m_file;
    std::unique_ptr<exchange::NewFile> m_converted;
    bool m_whole = false;
    std::string m_path; // the exchange file the tree was read from
    std::string m_loaded; // the folder text the tree was loaded for
};
