#pragma once

// The folder of the reference databases and the lists of their files,
// tables and columns, shared by the three reference windows. Every list is
// read from the file's catalogue afresh and opens and closes its own
// read-only connection.

#include <string>

class QComboBox;
class QFileSystemModel;
class QListView;
class QModelIndex;
class QTreeView;
class QWidget;

namespace cadapi {
class CadRoot;
}

namespace caddbrefforms {

// The settings key that holds "MDBPath".
extern const char* const kRefFolderKey;

// "MDBPath" of the user's settings, else the reference object's folder,
// else the program's own folder.
std::string gfGetVoroDBPath(cadapi::CadRoot* root);
// The three file names; the first one is the answer.
void gsGetFileName(std::string& fileName, QComboBox& combo);
// The user tables of the file; the first one (or "") is the answer.
void gsGetTableNamesByADO(const std::string& folder, const std::string& fileName, std::string& tableName,
                          QComboBox& combo);
// The columns of the table; the first one (or "") is the answer. A table
// the catalogue does not hold raises the catalogue's error after the list
// is emptied.
void gsGetFieldNamesByADO(const std::string& folder, const std::string& fileName, const std::string& tableName,
                          std::string& fieldName, QComboBox& combo);
// folder + "/" + name names a file.
bool fileExists(const std::string& folder, const std::string& name);
// folder + "/" + name is a reference database: it opens read-only and its
// catalogue lists a table (a shared library or a text file does not).
bool isReferenceDatabase(const std::string& folder, const std::string& name);

// The drive list, folder tree and file list of a reference window
// (`Drive1`, `Dir1`, `File1`).
struct FolderLists
{
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QListView* File1 = nullptr;
    QFileSystemModel* dirModel = nullptr;
    QFileSystemModel* fileModel = nullptr;

    static FolderLists make(QWidget* parent);
    // Shows the folder in the tree and its files in the list.
    void setFolder(const std::string& folder) const;
    std::string folderOf(const QModelIndex& treeIndex) const;
    // The list's folder and the name of one of its files.
    std::string fileFolder() const;
    std::string fileName(const QModelIndex& listIndex) const;
};

} // namespace caddbrefforms
