#pragma once

// The file part of the writer: checks the name, asks before an existing file
// is replaced, keeps the replaced file under a backup name until the new one
// is complete, and at the end either drops the backup or removes the partial
// file and puts the old one back. Only files this part created or moved are
// ever deleted or renamed.

#include <string>

class clsPDFRoot;

class clsPDFOpenClose
{
public:
    explicit clsPDFOpenClose(clsPDFRoot& root) : clsRoot(&root) {}

    clsPDFRoot* clsRoot;

    // 0 opened, -1 not opened. blnFlag true replaces an existing file unasked.
    long gfPDFOpen(std::string& strFileName, bool blnFlag);
    // 0, or the error number of the failed finishing step.
    long gfPDFClose(bool errorFlag);

    // Backup name for a target: its last extension (in the file name, not a
    // folder) replaced by "Pha", or ".Pha" appended when it has none.
    static std::string backupNameFor(const std::string& target);

    enum State { NotReplaced = 0, Replacing = 1, MoveFailed = 2, RestoreBackup = 3 };
    State state() const { return m_state; }
    const std::string& backupName() const { return m_backupName; }

private:
    std::string m_fileName;
    std::string m_backupName;
    State m_state = NotReplaced;
    bool m_created = false; // the file of m_fileName is ours to delete
};
