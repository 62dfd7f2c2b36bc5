#pragma once

#include <stdexcept>

// The job import: ticked sheets of an exchange file read into the open job,
// each as a new page under new numbers or replacing the job's page of the
// same sheet type, branch and key after a question, all in one transaction
// on the shared connection. The exchange file is only read.

#include "ado/Connection.h"

namespace forms {
class TreeView;
class TreeNode;
} // namespace forms
namespace shell {
using TreeView = forms::TreeView;
}

namespace mod_Import {

// Fills `tree` from the exchange file `source`'s report tree: folders expanded,
// sheets of the open job's department only, the submission checklist
// never; the root shows the exporting job's name. Each sheet node keeps the
// exchange file's 管理番号 and 様式枝番号 of its page. A row whose parent
// is not shown is left out. The number of nodes shown. A tree of more rows
// than one job holds raises TooManySheets, rows whose parents lead round in
// a circle DamagedTree; the tree is then left empty.
int gfSetImportTree(shell::TreeView& tree, ado::Connection& source);

// The report-tree rows of one job's exchange file beyond which it is
// refused before anything is read into memory.
constexpr long kMaxTreeRows = 100000;

struct TooManySheets : std::runtime_error
{
    explicit TooManySheets(long rows)
        : std::runtime_error("too many report tree rows"), rows(rows) {}
    long rows;
};

struct DamagedTree : std::runtime_error
{
    explicit DamagedTree(long rows)
        : std::runtime_error("report tree rows in a circle"), rows(rows) {}
    long rows; // the rows that could not be placed
};

// Imports the ticked sheets of `tree` (and the folders with a ticked direct
// child that the job lacks) from `source` into the open job. 0, or the
// status of the first failure, when the data file is as it was before.
long gfImportReports(ado::Connection& source, const shell::TreeView& tree);

} // namespace mod_Import
