/*
 * Copies one job out of the shared connection into a new file made from the template.
 * gfSelectBackUp hands a fill callback to writeFromTemplate; the callback copies the companies,
 * the project and job rows and the report tree, then walks the tree's distinct sheets and copies
 * the rows of each table that MTテーブル lists for the sheet's type. SheetTableLists keeps those lists
 * for the length of one run, and gfTablesByBranch decides whether a sheet's rows are picked by
 * 管理番号 alone or by 様式枝番号 as well.
 */
#include "exchange/mod_SelectBackUp.h"

#include "exchange/ExchangeFiles.h"

#include "ado/Backup.h"
#include "ado/Errors.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/frmWorkInfo.h"
#include "shell/frmFileOutput.h"
#include "vb/Conversions.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

namespace mod_SelectBackUp {

namespace fs = std::filesystem;

namespace {

const char kBackupSuffix[] = "出来形ﾊﾞｯｸｱｯﾌﾟ.mdb";
// The bytes of one file name on the common Linux file systems.
constexpr int kMaxFileNameBytes = 255;

} // namespace

std::string gfBackupFileName(const JobSelection& s)
{
    // The names are cut, by whole characters, so that the name with its
    // ending fits the 255 bytes a file name may have.
    const int room = kMaxFileNameBytes - static_cast<int>(std::strlen(kBackupSuffix));
    // In UTF-8 the ending takes 37 bytes, which leaves 218 for the names; the ending is added
    // after the cut, so it stays whole.
    return shell::safeFileName(s.EntName + "事業" + s.ConName + "工事", room) + kBackupSuffix;
}

// Null table names are skipped, and a type without rows in MTテーブル gives an empty list, so its
// sheets add nothing to a backup.
std::vector<std::string> gfSheetTables(ado::Connection& con, long formNo, long edaNo)
{
    const long type = formNo == 30 && edaNo == 1 ? 25 : formNo;
    std::vector<std::string> tables;
    for (const auto& row : ado::queryRows(
             con, "SELECT テーブル名称 FROM MTテーブル WHERE 様式番号 = ? ORDER BY rowid",
             {vb::Variant(static_cast<std::int32_t>(type))}))
        if (!row[0].isNull())
            tables.push_back(vb::CStr(row[0]));
    return tables;
}

const std::vector<std::string>& SheetTableLists::of(long formNo, long edaNo)
{
    // The key is the mapped type, so 30 with branch 1 shares the entry of 25, while 30 with branch
    // 0 keeps its own.
    const long type = formNo == 30 && edaNo == 1 ? 25 : formNo;
    auto found = m_lists.find(type);
    if (found == m_lists.end())
        found = m_lists.emplace(type, gfSheetTables(m_con, type, 0)).first;
    // The reference stays valid while later types are added, since a std::map does not move its
    // elements.
    return found->second;
}

bool gfTablesByBranch(long formNo)
{
    return formNo == 4 || formNo == 39;
}

long gfSelectBackUp(const std::string& folder, const JobSelection& sel,
                    const std::function<void()>& copied)
{
    auto& shared = Mod_DBIO::gAdoCon;
    if (!shared || !shared->isOpen())
        return Mod_DBIO::ErrObjectNotSet;
    const vb::Variant ent(static_cast<std::int32_t>(sel.EntRecNo));
    const vb::Variant job(static_cast<std::int32_t>(sel.ConRecNo));
    const vb::Variant ownCompany(static_cast<std::int32_t>(0));
    const std::function<long(ado::Connection&)> fill = [&](ado::Connection& file) -> long {
        exchange::ReadTransaction reading(*shared);
        exchange::TableCopier copier(*shared, file);
        SheetTableLists lists(*shared);
        // Every company but the own one (code 0), used by the job or not.
        copier.copy("MT会社", {});
        ado::deleteRows(file, "MT会社", {{"請負者コード", ownCompany}});
        // A count of 0 means the row is missing; the job is not tried when the project is.
        if (copier.copy("T事業", {{"ENT_RECNO", ent}}) == 0 ||
            copier.copy("T工事", {{"ENT_RECNO", ent}, {"CON_RECNO", job}}) == 0)
            return -1;
        copier.copy("Tレポートツリー", {{"事業番号", ent}, {"工事番号", job}});
        // Pages of one sheet share its 管理番号: each sheet's rows are
        // copied once, not once per page.
        const auto nodes = ado::queryRows(
            *shared,
            "SELECT DISTINCT 管理番号, 様式番号, 様式枝番号 FROM Tレポートツリー WHERE 事業番号 = ? "
            "AND 工事番号 = ? AND 様式番号 >= 0 AND 様式枝番号 >= 0 ORDER BY 管理番号, 様式番号, 様式枝番号",
            {ent, job});
        exchange::Progress progress("バックアップ作成", static_cast<long>(nodes.size()));
        std::set<std::pair<std::string, std::vector<std::string>>> copied;
        for (const auto& node : nodes) {
            const long formNo = vb::CLng(node[1]);
            const long edaNo = vb::CLng(node[2]);
            for (const auto& table : lists.of(formNo, edaNo)) {
                std::vector<ado::ColumnValue> where = {{"管理番号", node[0]}};
                // With 管理番号 7 and branches 1 and 2, type 4 gives the keys {7, 1} and {7, 2} and
                // copies both; type 5 gives {7} twice, and the second insert fails, so its rows
                // are not doubled.
                if (gfTablesByBranch(formNo))
                    where.push_back({"様式枝番号", node[2]});
                std::vector<std::string> key = {vb::CStr(node[0])};
                if (where.size() > 1)
                    key.push_back(vb::CStr(node[2]));
                if (copied.insert({table, key}).second)
                    copier.copy(table, where);
            }
            // Steps once per node, even when its tables were already copied, to match the total
            // given above.
            progress.step("バックアップ作成中です。");
        }
        return 0;
    };
    return exchange::writeFromTemplate((fs::path(folder) / gfBackupFileName(sel)).string(), fill, copied);
}

} // namespace mod_SelectBackUp
