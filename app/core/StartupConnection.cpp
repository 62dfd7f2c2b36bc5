#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"

#include "ado/Backup.h"
#include "ado/Connection.h"
#include "ado/Errors.h"
#include "vb/Error.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Mod_Main {

namespace {

// A file shorter than the page count its header vouches for lost its end
// (a copy cut short, a full disk): its first pages still open, and the
// loss would show only in the middle of the user's work. Read after the
// opening, which has rolled back any interrupted change.
bool isCutShort(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = f.read(100);
    if (h.size() < 100)
        return true;
    auto be32 = [&](int at) {
        return (quint32(quint8(h[at])) << 24) | (quint32(quint8(h[at + 1])) << 16) |
               (quint32(quint8(h[at + 2])) << 8) | quint32(quint8(h[at + 3]));
    };
    quint64 pageSize = (quint32(quint8(h[16])) << 8) | quint8(h[17]);
    if (pageSize == 1)
        pageSize = 65536;
    // The page count is trusted only while it was written with the change
    // counter it stands beside.
    if (be32(24) != be32(92))
        return false;
    return quint64(f.size()) < quint64(be32(28)) * pageSize;
}

// Drops every trigger and view of the file in one transaction; false when
// the file refuses (it is then as it was).
bool dropActiveObjects(ado::Connection& con)
{
    const auto found = Mod_DBIO::gfActiveSchemaObjects(con);
    if (found.empty())
        return true;
    try {
        con.BeginTrans();
        for (const auto& o : found) {
            // Any name the file gives, quoted so that it stays a name.
            std::string quoted = "\"";
            for (const char c : o.name)
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            ado::execute(con, "DROP " + std::string(o.type == "view" ? "VIEW" : "TRIGGER") +
                                  " IF EXISTS " + quoted + "\"");
        }
        con.CommitTrans();
    } catch (const vb::Error&) {
        try {
            con.RollbackTrans();
        } catch (const vb::Error&) {
        }
        return false;
    }
    return Mod_DBIO::gfActiveSchemaObjects(con).empty();
}

// The statements of the program's tables and indexes, from the template it
// ships: the report tree there carries the names of an exchange file, which
// the data file's tree lacks. Empty when the template cannot be read (the
// start then refuses it as a needed file).
struct ProgramSchema
{
    struct Table
    {
        std::string name, sql;
        std::vector<std::string> indexes;
    };
    std::vector<Table> tables;
    int version = -1;
};

ProgramSchema programSchema()
{
    ProgramSchema schema;
    try {
        ado::Connection tmpl;
        tmpl.Open(gDataPath + "/ExportTemplate.mdb", ado::OpenMode::ReadOnly);
        if (tmpl.applicationId() != ado::kProgramFileId)
            return {};
        schema.version = ado::userVersion(tmpl);
        const auto objects = ado::schemaObjects(tmpl);
        for (const auto& o : objects) {
            if (o.type != "table")
                continue;
            ProgramSchema::Table t{o.name, o.sql, {}};
            if (o.name == "Tレポートツリー")
                t.sql = ado::statementWithout(o.sql, o.name, {"事業名称", "工事名称"});
            for (const auto& i : objects)
                if (i.type == "index" && i.table == o.name && !i.sql.empty())
                    t.indexes.push_back(i.sql);
            schema.tables.push_back(std::move(t));
        }
    } catch (const std::exception&) {
        return {};
    }
    return schema;
}

// The program's tables that the data file makes otherwise: another
// statement (WITHOUT ROWID, a CHECK, a DEFAULT, a generated column, a
// collation, a key) or other indexes.
std::vector<const ProgramSchema::Table*> differingTables(ado::Connection& con,
                                                         const ProgramSchema& schema)
{
    std::vector<const ProgramSchema::Table*> found;
    const auto objects = ado::schemaObjects(con);
    for (const auto& t : schema.tables) {
        const auto own = std::find_if(objects.begin(), objects.end(), [&](const ado::SchemaObject& o) {
            return o.type == "table" && o.name == t.name;
        });
        if (own == objects.end())
            continue; // a missing table is the reading's own fault
        bool same = ado::sameStatement(own->sql, t.sql);
        std::size_t indexes = 0;
        for (const auto& o : objects)
            if (same && o.type == "index" && o.table == t.name && !o.sql.empty()) {
                ++indexes;
                same = std::any_of(t.indexes.begin(), t.indexes.end(),
                                   [&](const std::string& i) { return ado::sameStatement(i, o.sql); });
            }
        if (!same || indexes != t.indexes.size())
            found.push_back(&t);
    }
    return found;
}

// Makes each table of the data file that differs from the program's anew
// from the program's statement, with its rows: what a restore of an earlier
// version took in never acts on the user's values. A file of another
// generation than the template's is left as it is. "" or the table that
// could not be made anew: its rows do not fit the program's table, or the
// file or its disk took no write (the storage's note is then kept for the
// start's message). The file is as it was.
std::string mendTables(ado::Connection& con)
{
    const ProgramSchema schema = programSchema();
    if (schema.tables.empty() || ado::userVersion(con) != schema.version)
        return {};
    try {
        for (const auto* t : differingTables(con, schema)) {
            try {
                ado::rebuildTable(con, t->name, t->sql, t->indexes);
            } catch (const vb::Error&) {
                // A table left as the file made it would refuse or change
                // values later, without a word: the start ends instead, a
                // full disk or a file the program may not write told as such.
                return t->name;
            }
        }
    } catch (const vb::Error&) {
        return {}; // a file whose schema cannot be read: the start's own checks tell
    }
    return {};
}

// The program's own connection: the shared one of the data-access module.
class SharedConnection : public IDataConnection
{
public:
    long open(const std::string& path) override
    {
        if (long status = Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, path))
            return status;
        // A file of no bytes or another program's SQLite file opens as a
        // database but holds nothing of ours: it is refused as a damaged
        // file is, and left as it is. A trigger or a view (taken in by a
        // restore of an earlier version) would change the user's data
        // unseen: it goes before the file is used, or the file is refused.
        if (Mod_DBIO::gAdoCon->applicationId() != ado::kProgramFileId || isCutShort(path) ||
            !dropActiveObjects(*Mod_DBIO::gAdoCon)) {
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
            return ado::ErrProviderFailure;
        }
        // A table made otherwise than the program makes it (taken in by a
        // restore of an earlier version) is made anew with its rows.
        if (!mendTables(*Mod_DBIO::gAdoCon).empty()) {
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
            return ado::ErrProviderFailure;
        }
        return 0;
    }
    long close() override { return Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon); }
};

IDataConnection* g_installed = nullptr;

} // namespace

std::string activeObjectFault(ado::Connection& con, const std::string& path)
{
    const auto found = Mod_DBIO::gfActiveSchemaObjects(con);
    if (found.empty())
        return {};
    return "原因：本プログラムが作らない" + Mod_DBIO::gfSchemaObjectText(found.front()) + "があります（" +
           path + "）。";
}

namespace {
// The first of the program's tables that the data file makes otherwise; ""
// when none or when the file is of another generation than the template.
std::string firstDifferingTable(ado::Connection& con)
{
    const ProgramSchema schema = programSchema();
    if (schema.tables.empty() || ado::userVersion(con) != schema.version)
        return {};
    const auto found = differingTables(con, schema);
    return found.empty() ? std::string() : found.front()->name;
}
} // namespace

std::string unmendedFault(ado::Connection& con)
{
    if (const auto active = Mod_DBIO::gfActiveSchemaObjects(con); !active.empty())
        return "データファイルの" + Mod_DBIO::gfSchemaObjectText(active.front()) + "を取り除けません。";
    const std::string table = firstDifferingTable(con);
    if (table.empty())
        return {};
    return "データファイルの表「" + table + "」が本プログラムの作りと異なり、作り直せません。";
}

std::string schemaFault(ado::Connection& con, const std::string& path)
{
    const std::string table = firstDifferingTable(con);
    if (table.empty())
        return {};
    return "原因：データファイルの表「" + table +
           "」が本プログラムの作りと異なり、その行を本プログラムの表に移せません（" + path + "）。";
}

std::string neededFileFault(const std::string& path, bool marked)
{
    const QFileInfo info(QString::fromStdString(path));
    if (info.isDir())
        return "原因：ファイルの場所にフォルダがあります（" + path + "）。";
    if (!info.exists())
        return "原因：ファイルがありません（" + path + "）。";
    if (info.size() == 0)
        return "原因：ファイルが空です（0 バイト、" + path + "）。";
    QFile f(info.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return "原因：ファイルを読み取る権限がありません（" + path + "）。";
    const QByteArray head = f.read(16);
    f.close();
    if (head != QByteArray("SQLite format 3\0", 16))
        return "原因：ファイルが壊れています（" + path + "）。";
    try {
        ado::Connection con;
        con.Open(path, ado::OpenMode::ReadOnly);
        if (marked && con.applicationId() != ado::kProgramFileId)
            return "原因：本プログラムのファイルではありません（" + path + "）。";
        if (const std::string active = activeObjectFault(con, path); marked && !active.empty())
            return active;
    } catch (const std::exception&) {
        return "原因：ファイルが壊れています（" + path + "）。";
    }
    if (isCutShort(path))
        return "原因：ファイルが壊れています（" + path + "）。";
    return {};
}

void setDataConnection(IDataConnection* connection)
{
    g_installed = connection;
}

IDataConnection& dataConnection()
{
    static SharedConnection shared;
    return g_installed ? *g_installed : shared;
}

} // namespace Mod_Main
