#pragma once

// The PDF output dialog: one PDF file per ticked sheet of the open job,
// named after the tree texts, in a folder the user picks (with a button
// that makes a new folder there).

#include "shell/ReportCheckDialog.h"

#include <cstddef>
#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace shell {

// The folder list: the current folder, its parent entry and its
// sub-folders; a double click opens one.
class DirList : public QWidget
{
    Q_OBJECT
public:
    explicit DirList(QWidget* parent = nullptr);
    std::string path() const { return m_path; }
    // False (path kept) when the folder cannot be read.
    bool setPath(const std::string& path);
    void Refresh();
    QListWidget* list() const { return m_list; }

signals:
    void Change();

private:
    std::string m_path;
    QListWidget* m_list;
};

// The file base name of a sheet node: the parent's text, "_" and the node's
// text (under the root the text alone, or, when it does not name the
// sheet's kind, the kind's name, "_" and the text), with every character a file name
// cannot hold replaced by "_" and cut to a length the file system takes.
std::string pdfBaseName(const TreeNode& node);
// A file name made of user text: control characters and / \ : * ? " < > |
// become "_", a name of only dots gets a "_" in front, cut to maxBytes.
std::string safeFileName(const std::string& text, int maxBytes);
// The first of base, base(2), base(3) ... whose ".PDF" file does not exist
// in `folder`; "" when none up to 999 is free.
std::string freePdfBase(const std::string& folder, const std::string& base);
// What the PDF output says when it is done: how many files it wrote and
// into which folder.
std::string pdfOutputDone(std::size_t files, const std::string& folder);

} // namespace shell

class frmFileOutput : public shell::ReportCheckDialog
{
    Q_OBJECT
public:
    frmFileOutput();
    static void show();

    void DriveList_Change(int index);
    void cmdMakeDir_Click();
    void cmdOK_Click();
    shell::DirList* dirList() const { return m_dirList; }

private:
    QLineEdit* m_txtPath;
    QComboBox* m_driveList;
    shell::DirList* m_dirList;
    int m_drive = 0;
};
