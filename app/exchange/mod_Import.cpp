/*
 * Shows the report tree of an exchange file for ticking, then copies the ticked sheets into the
 * open job. gfSetImportTree has to run first: it stores the source page's 管理番号 and 様式枝番号 on the
 * nodes, and gfImportReports reads them back, with the node key, to find the rows to copy. The
 * import walks the nodes in the order tree.nodes() gives and expects a folder before its sheets.
 * The new number, the page and the last source number carry over from one node to the next, so
 * that order decides how sheets are numbered.
 */
#include "exchange/mod_Import.h"

#include "ado/Backup.h"
#include "ado/Errors.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/frmWorkInfo.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/mod_ExpImpCtrl.h"
#include "vb/Error.h"
#include "exchange/mod_SelectBackKaifuku.h"
#include "exchange/mod_SelectBackUp.h"
#include "shell/CheckTree.h"
#include "shell/TreeView.h"
#include "shell/frmMessege.h"
#include "vb/Conversions.h"
#include "vb/Strings.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace mod_Import {

namespace {

// Where a sheet node keeps its page's numbers in the exchange file.
constexpr int kSourceKanri = Qt::UserRole + 20;
constexpr int kSourceBranch = Qt::UserRole + 21;

// The TREE_IMAGE value that marks a row as a folder; a row with another value gets the note
// pictures.
constexpr long kFolderImage = -2001;

vb::Variant longValue(long n)
{
    return vb::Variant(static_cast<std::int32_t>(n));
}

// Null and Empty both read as 0, so MAX over an empty table and a missing number need no test of
// their own.
long nz(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? 0 : vb::CLng(v);
}

std::string text(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? std::string() : vb::Trim(vb::CStr(v));
}

// Dereferences the pointer untested, so gAdoCon must be set before the call; gfImportReports
// checks it at its start.
ado::Connection& shared()
{
    return *Mod_DBIO::gAdoCon;
}

// Whether the open job's department uses the sheet type (MT様式 of the
// data file); an unknown department or a failed look-up hides it.
bool departmentUses(long formNo, std::map<long, bool>& known)
{
    // The order matters: department code 1 reads the first column and code 4 the last, so code 2
    // reads 農政. A column name cannot be a bound parameter, so it is joined into the SQL from this
    // fixed list.
    static const char* const columns[] = {"土木", "農政", "林務", "企業"};
    const int code = Mod_Main::gBukyokuCode;
    if (code < 1 || code > 4)
        return false;
    if (auto f = known.find(formNo); f != known.end())
        return f->second;
    bool uses = false;
    try {
        const auto rows = ado::queryRows(shared(),
                                         std::string("SELECT \"") + columns[code - 1] +
                                             "\" FROM MT様式 WHERE 様式番号 = ?",
                                         {longValue(formNo)});
        uses = !rows.empty() && nz(rows[0][0]) != 0;
    } catch (const vb::Error&) {
    }
    // A failed look-up is remembered as false too, so a sheet type is asked for once per filling
    // of the tree.
    return known[formNo] = uses;
}

bool anyChildChecked(const shell::TreeNode& node)
{
    // Looks at direct children only: a tick two levels down does not count for this node.
    for (int i = 0; i < node.childCount(); ++i)
        if (static_cast<const shell::TreeNode*>(node.child(i))->Checked())
            return true;
    return false;
}

std::string beforeUnderscore(const std::string& s)
{
    // Without an underscore find gives npos, and substr then returns the whole string: "S01_4"
    // gives "S01", and "S01" stays as it is.
    return s.substr(0, s.find('_'));
}

// MAX(ページ番号) of the open job's pages of a sheet type: of one branch
// when `eda` is above 0, of all otherwise; of one sketch when given. A
// failed look-up fails the import rather than numbering from 1.
long maxPage(long formNo, long eda, const std::string& sketch)
{
    const long page = mod_ExpImpCtrl::gfGetMaxPageNo(Mod_Main::gEntRecNo, Mod_Main::gConRecNo,
                                                     formNo, Mod_DBIO::gAdoCon, eda, sketch);
    // Callers add 1 to the result, so 0 leads to page 1 and an unchecked -1 would lead to page 0.
    if (page < 0)
        throw vb::Error(-1, "mod_Import", "ページ番号を取得できません");
    return page;
}

// Deletes the job's page being replaced: its tree row and its sheet rows
// (of its branch only, for the layered sheet types).
void deleteTarget(long kanri, long formNo, long eda)
{
    std::vector<ado::ColumnValue> where = {{"管理番号", longValue(kanri)}};
    if (eda > 0)
        where.push_back({"様式枝番号", longValue(eda)});
    ado::deleteRows(shared(), "Tレポートツリー", where);
    std::vector<ado::ColumnValue> rows = {{"管理番号", longValue(kanri)}};
    if (mod_SelectBackUp::gfTablesByBranch(formNo) && eda > 0)
        rows.push_back({"様式枝番号", longValue(eda)});
    for (const auto& table : mod_SelectBackUp::gfSheetTables(shared(), formNo, eda))
        ado::deleteRows(shared(), table, rows);
}

} // namespace

int gfSetImportTree(shell::TreeView& tree, ado::Connection& source)
{
    tree.Clear();
    const long count =
        vb::CLng(ado::queryRows(source, "SELECT count(*) FROM Tレポートツリー")[0][0]);
    if (count > kMaxTreeRows)
        throw TooManySheets(count);
    // A large job takes seconds to show: the bar moves with the rows placed.
    exchange::Progress progress("インポート", count);
    const auto columns = ado::tableColumns(source, "Tレポートツリー");
    // The file's tree table may lack 工事名称. NULL is selected in its place, so that row[7] exists
    // either way and the root falls back to its TREE_TEXT.
    const bool named = std::find(columns.begin(), columns.end(), "工事名称") != columns.end();
    const auto rows = ado::queryRows(
        source,
        std::string("SELECT 管理番号, 様式番号, 様式枝番号, TREE_PARENT, TREE_KEY, TREE_TEXT, "
                    "TREE_IMAGE, ") +
            (named ? "工事名称" : "NULL") +
            " FROM Tレポートツリー ORDER BY 様式番号, 管理番号, TREE_KEY");
    std::map<long, bool> known;
    std::vector<const std::vector<vb::Variant>*> pending;
    std::set<std::string> shownKeys;
    for (const auto& row : rows) {
        const long formNo = nz(row[1]);
        // A row with a 様式番号 below 1 belongs to no sheet type and is kept without asking for the
        // department.
        if (text(row[4]) != "A000" && (formNo < 1 || departmentUses(formNo, known))) {
            // Points into `rows`, which must stay unchanged until the placing and the count of
            // leftover rows are done.
            pending.push_back(&row);
            // Holds the keys of all rows that passed the filter, placed or not; the check after
            // the passes needs them.
            shownKeys.insert(text(row[4]));
        }
    }
    // Rows come by sheet type, so a parent may follow its child: placed in
    // passes until no more can be.
    for (bool placed = true; placed && !pending.empty();) {
        placed = false;
        // Rows whose parent is not placed yet wait for the next pass; a
        // list made anew keeps each pass linear in the rows.
        std::vector<const std::vector<vb::Variant>*> waiting;
        for (const auto* pendingRow : pending) {
            const auto& row = *pendingRow;
            const std::string parent = text(row[3]);
            // An empty parent puts the row at the top level. Otherwise the parent must already be
            // in the tree; a row placed earlier in the same pass counts.
            if (!parent.empty() && !tree.node(parent)) {
                waiting.push_back(pendingRow);
                continue;
            }
            const std::string key = text(row[4]);
            const bool folder = nz(row[6]) == kFolderImage;
            std::string caption = text(row[5]);
            if (key == "ROOT" && !text(row[7]).empty())
                caption = text(row[7]);
            shell::TreeNode* node = nullptr;
            try {
                node = tree.Add(parent, parent.empty() ? 0 : shell::TreeView::tvwChild, key,
                                caption, folder ? "CloseFolder" : "CloseNote",
                                folder ? "OpenFolder" : "OpenNote");
            } catch (const vb::Error&) {
                // A key given twice: the first row keeps it.
            }
            // Only a node really added counts as progress. A pass that met nothing but repeated
            // keys left the tree unchanged, so the waiting rows could not be placed in another
            // pass either.
            if (node) {
                node->setData(0, kSourceKanri, static_cast<qlonglong>(nz(row[0])));
                node->setData(0, kSourceBranch, static_cast<qlonglong>(nz(row[2])));
                placed = true;
            }
            progress.step("");
        }
        pending.swap(waiting);
    }
    // A row left over whose parent is itself a row to show never found its
    // place: the parents run in a circle, and the file is damaged.
    const long circular = std::count_if(pending.begin(), pending.end(), [&](const auto* row) {
        // With X under Y and Y under X, both keys are in shownKeys and the count is 2. A row whose
        // parent was filtered out, or is not in the file, is not counted and is simply left out.
        return shownKeys.count(text((*row)[3])) != 0;
    });
    if (circular > 0) {
        tree.Clear();
        throw DamagedTree(circular);
    }
    for (shell::TreeNode* n : tree.nodes())
        n->setExpanded(shell::CheckTree::isFolderNode(*n));
    return tree.count();
}

long gfImportReports(ado::Connection& source, const shell::TreeView& tree)
{
    if (!Mod_DBIO::gAdoCon || !Mod_DBIO::gAdoCon->isOpen())
        return Mod_DBIO::ErrObjectNotSet;
    try {
        shared().BeginTrans();
    } catch (const vb::Error& e) {
        // 0 means success to the caller, so an error without a number is returned as -1.
        return e.number() ? e.number() : -1;
    }
    exchange::ReadTransaction reading(source);
    try {
        // These values replace the exporting job's own in the copied rows, which ties them to the
        // open job.
        const std::vector<ado::ColumnValue> job = {
            {"発注先区分", longValue(Mod_Main::gBukyokuCode)},
            {"事業番号", longValue(Mod_Main::gEntRecNo)},
            {"工事番号", longValue(Mod_Main::gConRecNo)},
        };
        // The maximum is taken over all jobs, since a 管理番号 must not be shared between jobs. With
        // 41 as the highest, the first new number is 42; an empty table starts at 1.
        long counter =
            nz(ado::queryRows(shared(), "SELECT MAX(管理番号) FROM Tレポートツリー")[0][0]);
        const std::vector<shell::TreeNode*> nodes = tree.nodes();
        exchange::Progress progress("インポート", static_cast<long>(nodes.size()) + 1);
        exchange::TableCopier copier(source, shared());
        // These outlive one turn of the loop: branches of one source page that follow each other
        // must get the same number and page.
        long newNo = 0, lastSrc = 0, page = 0;
        bool overwriteAll = false, folderAdded = false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const shell::TreeNode& node = *nodes[i];
            progress.step(node.Text());
            const long src = node.data(0, kSourceKanri).toLongLong();
            long eda = node.data(0, kSourceBranch).toLongLong();
            if (shell::CheckTree::isFolderNode(node)) {
                folderAdded = false;
                // The exchanged job's root is never imported; a folder only
                // for a ticked direct child, and only when the job lacks it.
                if (i == 0 || !anyChildChecked(node))
                    continue;
                // Key and text must both match; a folder with the same key but another caption
                // counts as lacking.
                const auto existing =
                    ado::queryRows(shared(),
                                   "SELECT 管理番号 FROM Tレポートツリー WHERE 事業番号 = ? AND "
                                   "工事番号 = ? AND TREE_KEY = ? "
                                   "AND TREE_TEXT = ?",
                                   {longValue(Mod_Main::gEntRecNo), longValue(Mod_Main::gConRecNo),
                                    vb::Variant(node.Key()), vb::Variant(node.Text())});
                if (!existing.empty())
                    continue;
                newNo = ++counter;
                folderAdded = true;
                auto set = job;
                set.push_back({"管理番号", longValue(newNo)});
                // No row copied means the file no longer matches the tree shown; raising here
                // undoes the whole import.
                if (copier.copy(
                        "Tレポートツリー",
                        {{"管理番号", longValue(src)}, {"TREE_KEY", vb::Variant(node.Key())}},
                        set) == 0)
                    ado::raise(ado::ErrProviderFailure,
                               "The exchange file has no row " + node.Key() + ".");
                continue;
            }
            if (!node.Checked())
                continue;
            // The key and branch are needed beside the number, because several rows of the tree
            // table can share one 管理番号.
            const auto own =
                ado::queryRows(source,
                               "SELECT 様式番号, 様式枝番号, TREE_KEY, 豆図番号 FROM "
                               "Tレポートツリー WHERE 管理番号 = ? "
                               "AND TREE_KEY = ? AND 様式枝番号 = ?",
                               {longValue(src), vb::Variant(node.Key()), longValue(eda)});
            if (own.empty())
                ado::raise(ado::ErrProviderFailure,
                           "The exchange file has no row " + node.Key() + ".");
            const long formNo = nz(own[0][0]);
            eda = nz(own[0][1]);
            const std::string ownKey = text(own[0][2]);
            const bool layered = mod_SelectBackUp::gfTablesByBranch(formNo);
            // If several rows match, the one with the lowest 管理番号 is the one asked about and
            // replaced.
            const auto existing =
                ado::queryRows(shared(),
                               "SELECT 管理番号, TREE_KEY, TREE_TEXT, ページ番号 FROM "
                               "Tレポートツリー WHERE 事業番号 = ? "
                               "AND 工事番号 = ? AND 様式番号 = ? AND 様式枝番号 = ? AND TREE_KEY "
                               "= ? ORDER BY 管理番号",
                               {longValue(Mod_Main::gEntRecNo), longValue(Mod_Main::gConRecNo),
                                longValue(formNo), longValue(eda), vb::Variant(ownKey)});
            bool replace = false;
            std::string key, caption;
            // Example with all pages new and counter at 41: an added folder takes 42, and the
            // first branch of source page 7 below it takes 42 as well. The second branch of page 7
            // has src equal to lastSrc and keeps 42, while source page 8 gets 43.
            if (existing.empty()) {
                if (layered && folderAdded)
                    folderAdded = false; // the branch takes the folder's new number
                else if (src != lastSrc)
                    newNo = ++counter;
            } else {
                if (!overwriteAll) {
                    mod_Messege::gsShowMessege("既に" + text(existing[0][2]) +
                                                   "があります。上書きしてもよろしいですか？",
                                               "上書き確認");
                    // Reading the answer also resets it to 0, so an old answer cannot be taken for
                    // the reply to the next question.
                    const int answer = std::exchange(mod_Messege::gMessegeAnswer, 0);
                    // Answer 8 replaces this page and all later matches without asking again, 6
                    // replaces this page only, and anything else imports it as a new page.
                    overwriteAll = answer == 8;
                    replace = overwriteAll || answer == 6;
                }
                replace = replace || overwriteAll;
                if (replace) {
                    newNo = nz(existing[0][0]);
                    key = text(existing[0][1]);
                    caption = text(existing[0][2]);
                    page = nz(existing[0][3]);
                    // The old rows must go before the copy below writes new ones under the same
                    // number. Number, key, caption and page are taken over first, so the page
                    // keeps its place in the job.
                    deleteTarget(newNo, formNo, eda);
                } else {
                    if (src != lastSrc)
                        ++counter;
                    // Taken from the counter and not left as it was, because newNo may still hold
                    // the number of a page replaced earlier.
                    newNo = counter;
                }
            }
            if (!replace) {
                // The maximum is read within the open transaction and so includes pages copied
                // earlier in this run. For a layered type with highest page 2, the first branch
                // gets 3; asking again for the second branch would give 4, so it keeps the page.
                // Type 15 is numbered separately for each 豆図番号.
                if (layered)
                    page = src == lastSrc ? page : maxPage(formNo, -1, {}) + 1;
                else if (formNo == 15)
                    page = maxPage(formNo, eda, text(own[0][3])) + 1;
                else
                    page = maxPage(formNo, eda, {}) + 1;
                // The suffix from the exporting job is dropped and the page number in this job put
                // in its place: "S01_4" becomes "S01_2" as page 2 and plain "S01" as page 1.
                key = beforeUnderscore(node.Key());
                caption = beforeUnderscore(node.Text());
                if (page > 1) {
                    key += "_" + std::to_string(page);
                    caption += "_" + std::to_string(page);
                }
                lastSrc = src;
            }
            auto set = job;
            set.push_back({"管理番号", longValue(newNo)});
            set.push_back({"ページ番号", longValue(page)});
            // Key and caption belong to the tree row alone; the sheet tables below are copied with
            // `set`, which lacks them.
            auto treeSet = set;
            treeSet.push_back({"TREE_KEY", vb::Variant(key)});
            treeSet.push_back({"TREE_TEXT", vb::Variant(caption)});
            copier.copy("Tレポートツリー",
                        {{"管理番号", longValue(src)},
                         {"TREE_KEY", vb::Variant(ownKey)},
                         {"様式枝番号", longValue(eda)}},
                        treeSet);
            std::vector<ado::ColumnValue> rows = {{"管理番号", longValue(src)}};
            // Without the branch, each ticked branch would copy the rows of all branches under the
            // same number. deleteTarget narrows its deletion in the same way.
            if (layered)
                rows.push_back({"様式枝番号", longValue(eda)});
            // Tables from the data file's own list, columns from its schema;
            // the companies the documents name are this file's.
            for (const auto& table : mod_SelectBackUp::gfSheetTables(shared(), formNo, eda))
                mod_SelectBackKaifuku::gsCopyRowsWithCompanies(copier, table, rows, set);
        }
        shared().CommitTrans();
    } catch (const vb::Error& e) {
        // A failing rollback is swallowed so that the caller gets the status of the error that
        // stopped the import.
        try {
            shared().RollbackTrans();
        } catch (const vb::Error&) {
        }
        return e.number() ? e.number() : -1;
    }
    return 0;
}

} // namespace mod_Import
