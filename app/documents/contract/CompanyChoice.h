#pragma once

// The subcontractor choice of the documents that name one: the list of
// subcontractors (codes above 0, ascending, by trade name) and the pick,
// which stores the code in the document's record and renames its tree node
// in one transaction, then has the main window reload the tree and rebuilds
// the checklist.

#include <string>
#include <vector>

class QComboBox;
namespace vb {
class Variant;
}

namespace contract {

// Fills `list` and `codes` (element k + 1 the code of entry k, element 0
// holds 0) with no entry selected; 0 or the read's status.
long fillCompanyList(QComboBox& list, std::vector<long>& codes);

// The code of the list's selected entry, -1 when none is selected.
long selectedCompany(const QComboBox& list, const std::vector<long>& codes);

// Selects the entry of the stored `code`; a Null code or one not in the
// list leaves the selection as it is.
void selectCompany(QComboBox& list, const std::vector<long>& codes, const vb::Variant& code);

// Stores `code` in `table`'s record `sysId` and renames the node together;
// 0, or the status of the failed step with nothing changed.
long storeCompanyPick(const std::string& table, long sysId, long code);

} // namespace contract
