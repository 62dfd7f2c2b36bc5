#pragma once

// Growing and shrinking a job's report tree through its node list: the
// nodes of a new job from the ticked catalogue, more ticked entries for an
// open job (merged into its folders or as a new copy of a folder), one more
// page of a sheet, and the deletion of a node with its records.
//
// Keys of added nodes: the n-th node built from a base key is the base
// itself (n = 1), else base & separator & n, with "_" for pages and added
// entries and "+" for folder copies (A010_2, A030-001_3, A030+2,
// A030+2-001). n runs up to 999.

#include <string>

namespace forms {
class TreeView;
class TreeNode;
} // namespace forms
namespace shell {
using TreeView = forms::TreeView;
}

namespace mod_ReportTree {

constexpr int kMaxNodeNumber = 999;

// gsInitReportList mode 5: the job list becomes ROOT, A000 and every
// ticked catalogue entry, with the catalogue's keys.
void msNewReportFromCatalog();
// gsInitReportList mode 6: the ticked entries other than ROOT and A000 are
// added to the job list and marked NewNode; flag -1 copies a folder that the
// job already has instead of skipping it.
void msAddTickedToReport(short flag);

// Base and text rules of the numbering, exposed for the dialogs and tests.
std::string mfBaseKey(const std::string& key);
std::string mfNumberedKey(const std::string& base, char separator, int n);

// Appends a page node after the sheet `key`, stores it through the job-file
// services (row and sheet records) and shows it in `tree`. The new key, or
// "" when nothing was added (not a sheet, numbers exhausted, store failed:
// the job list and the tree are then unchanged).
std::string gfAddPageNode(shell::TreeView& tree, const std::string& key);

// Deletes the sheet records and the Tレポートツリー row of `key` in one
// transaction and removes the node from the job list. -1 when the key is
// absent or the node was deleted; otherwise the error number, after the
// message, with records, row and node all kept.
long gfDeleteReportNode(const std::string& key);

} // namespace mod_ReportTree
