#include "exchange/mod_BackUpUtil.h"

#include "exchange/ExchangeFiles.h"
#include "exchange/mod_Convert.h"
#include "exchange/mod_MTImport.h"

#include "ado/Backup.h"
#include "ado/Errors.h"
#include "core/Mod_DBIO.h"
#include "core/frmWorkInfo.h"

#include <algorithm>
#include <filesystem>

namespace mod_BackUpUtil {

namespace fs = std::filesystem;

namespace {
std::string g_refusedTable;

// One of the restore's ten steps in the progress window its caller opened.
void step()
{
    Mod_WorkInfo::gsWorkInfoStep("バックアップデータ回復中です。");
}
} // namespace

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

const std::string& gfRefusedTable()
{
    return g_refusedTable;
}

long gfRestoreAllData(const std::string& backupPath)
{
    g_refusedTable.clear();
    auto& shared = Mod_DBIO::gAdoCon;
    if (!shared || !shared->isOpen())
        return raNoConnection;
    const std::string dataPath = shared->path();
    const std::string folder = fs::path(dataPath).parent_path().string();

    // The private copy lies beside the data file, so that taking its place
    // is one rename on the same volume.
    step();
    std::unique_ptr<exchange::NewFile> copy;
    try {
        copy = std::make_unique<exchange::NewFile>(folder);
        copy->copyFrom(backupPath);
    } catch (const vb::Error&) {
        return raNotCopied;
    }
    step();
    {
        std::shared_ptr<ado::Connection> con;
        bool older = false;
        try {
            con = exchange::openNewFile(copy->path());
            if (con->applicationId() != ado::kProgramFileId
                || ado::userVersion(*con) > exchange::kCurrentVersion)
                return raNotSound;
            older = ado::userVersion(*con) < exchange::kCurrentVersion;
            // The copy becomes the data file: nothing in it may act on the
            // data unseen (the file was checked, but this copy is what is used).
            if (exchange::foreignObject(*con, *shared, !older))
                return raNotSound;
        } catch (const vb::Error&) {
            return raNotSound;
        }
        step();
        if (older) {
            try {
                con->Close();
                copy = mod_Convert::gfConvertDataFile(*shared, copy->path(), folder);
                con = exchange::openNewFile(copy->path());
            } catch (const vb::Error&) {
                return raNotConverted;
            }
        }
        step();
        if (mod_MTImport::gfImportMaster(*shared, *con) != 0)
            return raMasters;
        step();
        // The backup's rows go into tables of the program's own making: a
        // table the backup made otherwise (WITHOUT ROWID, a CHECK, a
        // DEFAULT, a generated column, another key) never becomes the data
        // file's. A converted copy was made so already.
        if (!older) {
            try {
                const auto tree = ado::tableColumns(*shared, "Tレポートツリー");
                std::vector<std::string> dropped;
                for (const char* column : {"事業名称", "工事名称"})
                    if (std::find(tree.begin(), tree.end(), column) == tree.end())
                        dropped.push_back(column);
                auto taken = mod_Convert::gfTakeRows(*con, folder, mod_Convert::templateTables(), dropped);
                con->Close();
                copy = std::move(taken);
            } catch (const mod_Convert::RowsRefused& e) {
                g_refusedTable = e.table;
                return raRowsRefused;
            } catch (const vb::Error&) {
                return raNotSound;
            }
        }
        step();
        try {
            if (con->isOpen())
                con->Close();
        } catch (const vb::Error&) {
            return raNotSound;
        }
    }

    if (Mod_DBIO::gfCloseConnection(shared) != 0)
        return raNotReplaced;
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
        return Mod_DBIO::gfOpenConnection(shared, dataPath) == 0 ? raNotReplaced : raLost;
    }
    step();
    if (Mod_DBIO::gfOpenConnection(shared, dataPath) == 0
        && shared->applicationId() == ado::kProgramFileId) {
        step();
        return raRestored;
    }
    if (shared)
        Mod_DBIO::gfCloseConnection(shared);
    try {
        previous->putBack();
    } catch (const vb::Error&) {
        return raLost;
    }
    return Mod_DBIO::gfOpenConnection(shared, dataPath) == 0 ? raNotReopened : raLost;
}

} // namespace mod_BackUpUtil
