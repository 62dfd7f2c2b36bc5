#pragma once

// The job backup: one job of one project, with its sheets, their sketches
// and photos, and the companies, written into a file of its own that is a
// copy of the exchange template.

#include "ado/Connection.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mod_SelectBackUp {

// The project and job of a job backup or restore.
struct JobSelection
{
    long EntRecNo = -1;
    std::string EntName;
    long ConRecNo = -1;
    std::string ConName;
};

// The backup's file name: project name, "事業", job name, "工事" and
// "出来形ﾊﾞｯｸｱｯﾌﾟ.mdb", with the names made fit for a file name.
std::string gfBackupFileName(const JobSelection& selection);

// The tables of a sheet type as MTテーブル of `con` lists them; the A300
// variant (様式番号 30, 様式枝番号 1) has the tables of 様式番号 25.
std::vector<std::string> gfSheetTables(ado::Connection& con, long formNo, long edaNo);
// gfSheetTables of one file, each sheet type's list read once.
class SheetTableLists
{
public:
    explicit SheetTableLists(ado::Connection& con) : m_con(con) {}
    const std::vector<std::string>& of(long formNo, long edaNo);

private:
    ado::Connection& m_con;
    std::map<long, std::vector<std::string>> m_lists;
};

// Whether the rows of a sheet type's tables belong to one branch (様式枝番号)
// rather than to the whole sheet.
bool gfTablesByBranch(long formNo);

// Writes the job of the selection from the shared connection into
// `folder` under gfBackupFileName. The file is made from the template in
// the data folder under a unique name and replaces a previous backup only
// when complete and checked. 0; -1 when the project or job row is missing;
// otherwise the error number. On failure the folder is as before.
// `copied` is called once the template's copy stands in the folder.
long gfSelectBackUp(const std::string& folder, const JobSelection& selection,
                    const std::function<void()>& copied = {});

} // namespace mod_SelectBackUp
