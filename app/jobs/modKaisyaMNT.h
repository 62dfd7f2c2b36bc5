#pragma once

// The company master MT会社: the SQL builders every reader uses, and the
// write statements of the own-company and subcontractor forms.

#include <array>
#include <functional>
#include <string>

class QObject;

namespace modKaisyaMNT {

std::string gfGetSqlKaisya(long code);
std::string gfGetSqlKaisyaList();
std::string gfGetSqlKaisyaMaxCode();

// The texts of rows 2 to 22 of the company grid, in row order.
using CompanyCells = std::array<std::string, 21>;

// The UPDATE of one row: the own company (code 0) ends in "請負者コード=0",
// a subcontractor in "請負者コード =<code>".
std::string updateSql(const CompanyCells& cells, bool ownCompany, long code);
std::string insertSql(long code);
std::string deleteSql(long code);

// The next subcontractor code: the largest code other than 0, plus 1.
// 0 and the code, -1 when the query gives no row, else the read's status.
long mfNewKaisyaCode(long& code);

// Told once a write of the subcontractors is committed: every form shown
// meanwhile that lists them reads the list again.
void companiesChanged();

// Runs `reread` at each change told while `context` lives.
void onCompaniesChanged(QObject& context, std::function<void()> reread);

} // namespace modKaisyaMNT
