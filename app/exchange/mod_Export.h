#pragma once

// The job export: ticked sheets of the open job, with the tree rows that
// place them, written into the exchange file of a folder for another
// installation to import.

#include <string>

namespace forms {
class TreeView;
class TreeNode;
} // namespace forms
namespace shell {
using TreeView = forms::TreeView;
}

namespace mod_Export {

// The exchange file a folder holds.
inline const char* const kExportFile = "出来形エクスポート.mdb";

// Fills `tree` with the open job's report list (every node; the
// submission checklist is no sheet to export), each node expanded when
// `expandAll`, ticked as its list node is. The number of nodes shown.
int gfSetExportTree(shell::TreeView& tree, bool expandAll);

// Writes the root, every folder with a ticked direct child and every
// ticked sheet of `tree` with its tables' rows from the shared connection
// into `folder`/kExportFile, under the open job's numbers and names. The
// file is made from the template and replaces a previous one only when
// complete and checked. 0, or the status of the first failure (a node the
// report list or the data file lacks is one); on failure the folder is as
// before.
long gfExportReports(const std::string& folder, const shell::TreeView& tree);

} // namespace mod_Export
