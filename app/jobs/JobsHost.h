#pragma once

// What the job-file code needs of the main window's subsystem, which is
// built on top of it: the open job's node list and the work-type registry's
// create and delete operations. The main window installs its implementation
// at start-up; tests install their own.

#include <functional>
#include <string>

class QWidget;

namespace JobsHost {

// The fields of one node of the job node list that the report-tree records
// read and write.
struct TreeNodeData
{
    std::string TREE_PARENT;
    std::string TREE_KEY;
    std::string TREE_TEXT;
    int TREE_IMAGE = 0;
    int TREE_TAG = 0;
    long 管理番号 = 0;
    long 様式番号 = 0;
    long 様式枝番号 = 0;
    long ページ番号 = 0;
    std::string 豆図番号;
    bool 入力完了 = false;
    bool NewNode = false;
    std::string 作成者名;
};

// The job node list: nodes numbered from 1, linked in a ring by their next
// indices.
class IJobNodeList
{
public:
    virtual ~IJobNodeList() = default;
    virtual int head() const = 0; // -1 when the list is empty
    virtual int next(int index) const = 0;
    virtual TreeNodeData get(int index) const = 0;
    virtual void set(int index, const TreeNodeData& node) = 0;
    virtual void clear() = 0;  // no nodes, head -1
    virtual int newNode() = 0; // a fresh node linked at the end of the ring
};

// The registry's record operations for a sheet key (its first four
// characters name the sheet code). Each runs in its own transaction and
// returns 0 on success, otherwise the data module's status. A code with no
// records of its own (the root, group nodes) answers 0.
class ISheetRecords
{
public:
    virtual ~ISheetRecords() = default;
    virtual long createSheetData(const std::string& treeKey, long kanriNo, long pageNo, long edaNo,
                                 const std::string& mamezuNo) = 0;
    virtual long deleteSheetData(const std::string& treeKey, long kanriNo, long pageNo,
                                 long edaNo) = 0;
};

// Installed implementations (not owned); nullptr removes them. Without a
// node list the tree operations see an empty list; without sheet records no
// sheet has records to create or delete.
void setJobNodeList(IJobNodeList* list);
void setSheetRecords(ISheetRecords* records);
IJobNodeList* jobNodeList();
ISheetRecords* sheetRecords();

// The step counter of the main window's new-job sequence, which the
// new-job dialogs move: the main window points it at its own variable.
void setNewJobStep(int* step);
int& newJobStep();

// The main window's pop-up menu of the grids (cut, copy, paste, delete and
// the Enter movement), opened at a position of the grid in twips.
using GridPopup = std::function<void(QWidget* grid, int x, int y)>;
void setGridPopup(GridPopup popup);
void showGridPopup(QWidget* grid, int x, int y);

} // namespace JobsHost
