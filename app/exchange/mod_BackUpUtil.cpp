#include "exchange/mod_BackUpUtil.h"

#include "exchange/ExchangeFiles.h"
#include "exchange/mod_Convert.h"
#include "exchange/mod_MTImport.h"

#include "ado/Backup.h"
#include "ado/Errors.h"
#include "ado/Catalog.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/frmWorkInfo.h"
#include "vb/Conversions.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

namespace mod_BackUpUtil {

namespace fs = std::filesystem;

namespace {
// The masters a whole restore takes from the backup that the program runs
// on, each with the columns that tell its rows apart.
struct Master
{
    const char* table;
    std::vector<const char*> keys;
};
const std::vector<Master>& programMasters()
{
    static const std::vector<Master> masters = {
        {"MT様式", {"様式番号"}},
        {"MTテーブル", {"様式番号", "テーブル名称"}},
        {"MT単位", {"単位番号"}},
        {"MT工種2", {"工種番号"}},
        {"MT工種記号", {"工種コード"}},
    };
    return masters;
}

// One of the restore's ten steps in the progress window its caller opened.
void step()
{
    Mod_WorkInfo::gsWorkInfoStep("バックアップデータ回復中です。");
}
} // namespace

std::string shortMaster(ado::Connection& file, ado::Connection& reference)
{
    for (const Master& m : programMasters()) {
        std::string keys;
        for (const char* k : m.keys)
            keys += std::string(keys.empty() ? "" : ", ") + *ado::quoteName(k);
        const std::string select = "SELECT " + keys + " FROM " + *ado::quoteName(m.table);
        const auto keyOf = [](const std::vector<vb::Variant>& row) {
            std::vector<std::string> key;
            for (const auto& v : row)
                key.push_back(v.isNull() ? std::string("\x01") : vb::CStr(v));
            return key;
        };
        std::set<std::vector<std::string>> theirs;
        try {
            for (const auto& row : ado::queryRows(file, select))
                theirs.insert(keyOf(row));
        } catch (const vb::Error&) {
            return m.table; // no such table or column: it cannot run the program either
        }
        for (const auto& row : ado::queryRows(reference, select))
            if (!theirs.count(keyOf(row)))
                return m.table;
    }
    return {};
}

long gfBackupAllData(const std::string& folder)
{
    auto& shared = Mod_DBIO::gAdoCon;
    if (!shared || !shared->isOpen())
        return Mod_DBIO::ErrObjectNotSet;
    try {
        exchange::NewFile file(folder);
        ado::backupDatabase(*shared, file.path());
        exchange::openNewFile(file.path())->Close();
        file.commit((fs::path(folder) / kBackupFile).string());
    } catch (const vb::Error& e) {
        return e.number() ? e.number() : -1;
    }
    return 0;
}

RestoreResult gfRestoreAllData(const std::string& backupPath)
{
    auto& shared = Mod_DBIO::gAdoCon;
    if (!shared || !shared->isOpen())
        return {raNoConnection};
    const std::string dataPath = shared->path();
    const std::string folder = fs::path(dataPath).parent_path().string();

    step();
    // Whether the backup has an earlier layout, read without a copy: only
    // its head is looked at.
    bool older = false;
    try {
        ado::Connection head;
        head.Open(backupPath, ado::OpenMode::ReadOnly);
        older = ado::userVersion(head) < exchange::kCurrentVersion;
        // Nothing of an older file acts on a row either: its tables give
        // rows only, but a trigger or a view is refused all the same.
        if (head.applicationId() != ado::kProgramFileId ||
            (older && exchange::foreignObject(head, *shared, false)))
            return {raNotSound};
    } catch (const vb::Error&) {
        return {raNotSound};
    }
    step();
    // The backup's rows go into a new file of the program's own making
    // beside the data file (taking its place is then one rename on the same
    // volume), and the data file's masters are carried into that new file:
    // a table the backup made otherwise (WITHOUT ROWID, a CHECK, a DEFAULT,
    // a generated column, another key) never acts on a row.
    mod_Convert::ReadResult read;
    std::string shortTable;
    if (older) {
        read = mod_Convert::gfConvertDataFile(*shared, backupPath, folder, shared.get());
        if (read.outcome == mod_Convert::ReadResult::Failed && read.step != mod_Convert::ReadResult::Masters)
            return {raNotConverted, {}, read.cause};
    } else {
        mod_Convert::ReadPlan plan;
        try {
            plan.tables = mod_Convert::templateTables();
        } catch (const vb::Error&) {
            return {raNotSound};
        }
        const auto tree = ado::tableColumns(*shared, "Tレポートツリー");
        for (const char* column : {"事業名称", "工事名称"})
            if (std::find(tree.begin(), tree.end(), column) == tree.end())
                plan.dropped.push_back(column);
        // The backup of a later version, another program's file, or one
        // carrying what would act on the data unseen is not read; nor one
        // whose masters lack a row the program runs on.
        plan.accept = [&](ado::Connection& con) {
            if (con.applicationId() != ado::kProgramFileId ||
                ado::userVersion(con) != exchange::kCurrentVersion ||
                exchange::foreignObject(con, *shared, true))
                return false;
            ado::Connection program;
            program.Open((fs::path(Mod_Main::gDataPath) / "ExportTemplate.mdb").string(),
                         ado::OpenMode::ReadOnly);
            shortTable = shortMaster(con, program);
            return shortTable.empty();
        };
        plan.keepMastersOf = shared.get();
        read = mod_Convert::gfReadFile(backupPath, folder, plan);
    }
    step();
    if (!shortTable.empty())
        return {raShortMaster, shortTable};
    if (read.outcome == mod_Convert::ReadResult::Refused) {
        if (read.values.kind != exchange::FileKind::Current)
            return {raValueRefused, read.table, exchange::refusalMessage(read.values)};
        return {raRowsRefused, read.table};
    }
    if (!read.taken()) {
        switch (read.step) {
        case mod_Convert::ReadResult::Copy:
            return {raNotCopied, {}, read.cause};
        case mod_Convert::ReadResult::Masters:
            return {raMasters, {}, read.cause};
        default:
            return {raNotSound, {}, read.cause};
        }
    }
    std::unique_ptr<exchange::NewFile> copy = std::move(read.file);
    // The reading's stages (copied, checked, rows taken, masters carried)
    // were one call: the window shows them done.
    for (int i = 0; i < 3; ++i)
        step();

    if (Mod_DBIO::gfCloseConnection(shared) != 0)
        return {raNotReplaced};
    step();
    std::unique_ptr<exchange::PreviousFile> previous;
    try {
        previous = std::make_unique<exchange::PreviousFile>(dataPath);
        step();
        copy->commit(dataPath);
    } catch (const vb::Error&) {
        // The rename may have happened before a later step failed: the
        // previous file goes back in either case.
        try {
            if (previous)
                previous->putBack();
        } catch (const vb::Error&) {
        }
        return {Mod_DBIO::gfOpenConnection(shared, dataPath) == 0 ? raNotReplaced : raLost};
    }
    step();
    if (Mod_DBIO::gfOpenConnection(shared, dataPath) == 0
        && shared->applicationId() == ado::kProgramFileId) {
        step();
        return {raRestored};
    }
    if (shared)
        Mod_DBIO::gfCloseConnection(shared);
    try {
        previous->putBack();
    } catch (const vb::Error&) {
        return {raLost};
    }
    return {Mod_DBIO::gfOpenConnection(shared, dataPath) == 0 ? raNotReopened : raLost};
}

} // namespace mod_BackUpUtil
