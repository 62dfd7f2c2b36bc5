/*
 * Copies the ticked part of the open job's report tree from the shared connection into a new file
 * made from the template. The tree is filled first from the report list; the export then walks its
 * nodes in order and finds each chosen node's list entry by its key. That entry's numbers select
 * the tree row and, for a sheet, the rows of its tables, with the companies they name. A failure
 * raised during the walk leaves through the writer callback, so a partly filled file is not
 * reported as done.
 */
#include "exchange/mod_Export.h"

#include "ado/Errors.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/frmWorkInfo.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/mod_SelectBackKaifuku.h"
#include "exchange/mod_SelectBackUp.h"
#include "shell/CheckTree.h"
#include "shell/TreeView.h"
#include "shell/mod_ReportTree.h"

#include <filesystem>
#include <set>

namespace mod_Export {

namespace {

vb::Variant longValue(long n)
{
    return vb::Variant(static_cast<std::int32_t>(n));
}

bool anyChildChecked(const shell::TreeNode& node)
{
    for (int i = 0; i < node.childCount(); ++i)
        if (static_cast<const shell::TreeNode*>(node.child(i))->Checked())
            return true;
    return false;
}

// Matches the word anywhere in the name, so numbered tables such as T管渠_BODY1 and T管渠_BODY2 count
// too, while T管渠_HEAD does not.
bool isBodyTable(const std::string& table)
{
    return table.find("BODY") != std::string::npos;
}

// The companies a document names travel with it, so that the import can
// find or add them in its own company list.
void copyCompanies(exchange::TableCopier& copier, const std::string& table, long kanri)
{
    // The condition > 0 leaves out both Null and 0, which name no company. The target is asked
    // before each copy because several sheets may name the same company. A code without a row in
    // the source's MT会社 adds nothing and does not stop the export.
    for (const auto& row : ado::queryRows(copier.source(),
                                          "SELECT DISTINCT 請負者コード FROM \"" + table +
                                              "\" WHERE 管理番号 = ? AND 請負者コード > 0",
                                          {longValue(kanri)})) {
        const std::vector<ado::ColumnValue> code = {{"請負者コード", row[0]}};
        if (ado::queryRows(copier.target(), "SELECT 1 FROM MT会社 WHERE 請負者コード = ?", {row[0]})
                .empty())
            copier.copy("MT会社", code);
    }
}

} // namespace

int gfSetExportTree(shell::TreeView& tree, bool expandAll)
{
    mod_ReportTree::gsShowExportTree(tree);
    if (tree.node("A000"))
        tree.Remove("A000");
    if (!expandAll)
        return tree.count();
    for (shell::TreeNode* n : tree.nodes())
        n->setExpanded(true);
    return tree.count();
}

long gfExportReports(const std::string& folder, const shell::TreeView& tree)
{
    auto& shared = Mod_DBIO::gAdoCon;
    // Tested before the writer is called, so a closed connection ends the export with the folder
    // untouched.
    if (!shared || !shared->isOpen())
        return Mod_DBIO::ErrObjectNotSet;
    // Every copied row that has these columns is the open job's.
    const std::vector<ado::ColumnValue> job = {
        {"発注先区分", longValue(Mod_Main::gBukyokuCode)},
        {"事業番号", longValue(Mod_Main::gEntRecNo)},
        {"工事番号", longValue(Mod_Main::gConRecNo)},
    };
    const std::vector<shell::TreeNode*> nodes = tree.nodes();
    const std::string target = (std::filesystem::path(folder) / kExportFile).string();
    return exchange::writeFromTemplate(target, [&](ado::Connection& file) -> long {
        exchange::ReadTransaction reading(*shared);
        exchange::TableCopier copier(*shared, file);
        mod_SelectBackUp::SheetTableLists lists(*shared);
        exchange::Progress progress("エクスポート", static_cast<long>(nodes.size()) + 1);
        std::set<std::pair<std::string, std::vector<long>>> copied;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const shell::TreeNode& node = *nodes[i];
            progress.step(node.Text());
            const bool folderNode = shell::CheckTree::isFolderNode(node);
            // A folder's own tick is ignored: its direct children decide. The root, at index 0,
            // goes in even with nothing ticked beneath it.
            if (folderNode ? i != 0 && !anyChildChecked(node) : !node.Checked())
                continue;
            // A node the list or the data file lacks fails the export: a
            // file without it would import as less than was ticked.
            const short index = mod_ReportTree::gfFindReportNode(node.Key());
            if (index <= 0)
                ado::raise(ado::ErrProviderFailure,
                           "The report list has no node " + node.Key() + ".");
            const mod_ReportTree::ReportNode& r = mod_ReportTree::gReportNodes[index];
            const bool byBranch = mod_SelectBackUp::gfTablesByBranch(r.様式番号);
            // Pages can share a 管理番号, so TREE_KEY is needed to pick out this node's own row.
            std::vector<ado::ColumnValue> where = {{"管理番号", longValue(r.管理番号)},
                                                   {"TREE_KEY", vb::Variant(r.TREE_KEY)}};
            if (byBranch)
                where.push_back({"様式枝番号", longValue(r.様式枝番号)});
            // A copy, because only the tree row takes the two names; the sheet tables below get
            // the three numbers alone.
            auto names = job;
            names.push_back({"事業名称", vb::Variant(Mod_Main::gEntName)});
            names.push_back({"工事名称", vb::Variant(Mod_Main::gConName)});
            if (copier.copy("Tレポートツリー", where, names) == 0)
                ado::raise(ado::ErrProviderFailure,
                           "The data file has no tree row " + r.TREE_KEY + ".");
            if (folderNode)
                continue;
            for (const auto& table : lists.of(r.様式番号, r.様式枝番号)) {
                std::vector<ado::ColumnValue> rows = {{"管理番号", longValue(r.管理番号)}};
                // The key repeats the values of the row filter. By branch, pages 1 and 2 of number
                // 12, branch 3 give a HEAD table the key {12, 3} twice, so it is copied once, but
                // a BODY table {12, 3, 1} and {12, 3, 2}, so both are copied. Otherwise the key is
                // {12} alone. A filter column added without its key part would drop rows.
                std::vector<long> key = {r.管理番号};
                if (byBranch) {
                    rows.push_back({"様式枝番号", longValue(r.様式枝番号)});
                    key.push_back(r.様式枝番号);
                    if (isBodyTable(table)) {
                        rows.push_back({"ページ番号", longValue(r.ページ番号)});
                        key.push_back(r.ページ番号);
                    }
                }
                // Pages that share a 管理番号 share its rows: written once.
                if (!copied.insert({table, key}).second)
                    continue;
                copier.copy(table, rows, job);
                if (mod_SelectBackKaifuku::gfNamesCompanies(table))
                    copyCompanies(copier, table, r.管理番号);
            }
        }
        return 0;
    });
}

} // namespace mod_Export
