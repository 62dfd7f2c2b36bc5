#include "exchange/ExchangeFiles.h"

#include "ado/Backup.h"
#include "ado/Catalog.h"
#include "ado/Errors.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/frmWorkInfo.h"
#include "files/WorkFiles.h"
#include "forms/MsgBox.h"
#include "vb/Conversions.h"

#include <QProgressBar>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <map>
#include <utility>
#include <unistd.h>

namespace exchange {

namespace fs = std::filesystem;

namespace {

std::map<FileStep, int>& faults()
{
    static std::map<FileStep, int> f;
    return f;
}

void checkFault(FileStep step, const std::string& what)
{
    int& n = faults()[step];
    if (n > 0 && --n == 0)
        throw vb::Error(ado::ErrProviderFailure, "exchange", "injected failure: " + what);
}

// `file`, when given, is the file the refused write was for: its folder is
// named by the message that reports the failure.
[[noreturn]] void raiseErrno(const std::string& what, const std::string& file = {})
{
    if (const ado::StorageFault fault = ado::storageFaultOf(errno);
        !file.empty() && fault != ado::StorageFault::None)
        ado::noteStorageFault(fault, file);
    throw vb::Error(ado::ErrProviderFailure, "exchange", what + ": " + std::strerror(errno));
}

void syncPath(const std::string& path, bool folder)
{
    checkFault(FileStep::Flush, path);
    // A disk that fills up only when the written blocks are placed refuses
    // the flush: the message names the folder then.
    const std::string noted = folder ? (fs::path(path) / ".").string() : path;
    const int fd = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        raiseErrno("open " + path, noted);
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        raiseErrno("flush " + path, noted);
}

void renameFile(const std::string& from, const std::string& to)
{
    checkFault(FileStep::Rename, to);
    if (::rename(from.c_str(), to.c_str()) != 0)
        raiseErrno("rename " + from, to);
}

// A unique hidden work-file name in the folder, taken by creating the file
// empty; what a killed program left there before is removed first.
std::string reserveName(const std::string& folder)
{
    std::string path;
    if (const int err = files::makeWorkFile(folder, path)) {
        const std::string work = (fs::path(folder) / ".velkan-work").string();
        // A folder that is not there cannot take the file: told as such.
        if (err == ENOENT || err == ENOTDIR)
            ado::noteStorageFault(ado::StorageFault::NotWritable, work);
        errno = err;
        raiseErrno("create in " + folder, work);
    }
    return path;
}

bool startsWith(const std::string& bytes, std::size_t at, const char* text)
{
    const std::size_t n = std::strlen(text);
    return bytes.size() >= at + n && bytes.compare(at, n, text) == 0;
}

bool isNameColumn(const std::string& table, const std::string& column)
{
    return table == "Tレポートツリー" && (column == "事業名称" || column == "工事名称");
}

// The key columns that tie a file's rows together; a text there would
// make every later look-up fail.
bool isKeyColumn(const std::string& column)
{
    static const char* const keys[] = {"管理番号", "ページ番号", "様式番号", "様式枝番号",
                                       "カウンタ",  "事業番号",   "工事番号", "発注先区分"};
    return std::any_of(std::begin(keys), std::end(keys),
                       [&](const char* k) { return column == k; });
}

// The keys by which an import finds a tree row's sheet: a row without one
// could be listed but never read back.
bool isTreeKey(const std::string& table, const std::string& column)
{
    return table == "Tレポートツリー" &&
           (column == "管理番号" || column == "様式番号" || column == "様式枝番号");
}

// The keys that place a tree row under its parent: a row without one would
// be listed as a nameless folder that cannot be ticked.
bool isTreePlace(const std::string& table, const std::string& column)
{
    return table == "Tレポートツリー" && (column == "TREE_KEY" || column == "TREE_PARENT");
}

// The whole numbers a column of the declared type holds.
std::pair<long long, long long> wholeRange(const std::string& type)
{
    if (type == "SMALLINT")
        return {-32768, 32767};
    return {-2147483648LL, 2147483647LL};
}

bool isNumberType(const std::string& type)
{
    return type == "INTEGER" || type == "SMALLINT" || type == "DOUBLE" || type == "BOOLEAN";
}

bool isTextType(const std::string& type)
{
    return type.rfind("VARCHAR", 0) == 0 || type == "LONGTEXT";
}

} // namespace

FileCheck checkValues(ado::Connection& file, ado::Connection& reference,
                      const std::vector<std::string>& tables, bool keys)
{
    FileCheck r;
    r.kind = FileKind::Current;
    for (const auto& table : tables) {
        const auto quotedTable = ado::quoteName(table);
        if (!quotedTable)
            continue;
        // Only the columns the file has: an older file lacks some.
        const auto theirs = ado::tableColumns(file, table);
        struct Test
        {
            std::string column, sql;
            FileKind kind;
        };
        std::vector<Test> tests;
        for (const auto& row : ado::queryRows(reference, "PRAGMA table_info(" + *quotedTable + ")")) {
            const std::string column = vb::CStr(row[1]);
            const std::string type = vb::CStr(row[2]);
            const auto quoted = ado::quoteName(column);
            if (!quoted || std::find(theirs.begin(), theirs.end(), column) == theirs.end())
                continue;
            const std::string is = "typeof(" + *quoted + ")";
            // Only where the program keeps the key as a number (T工事's
            // 工事番号 is the job's own text).
            if (keys && isKeyColumn(column) && (type == "INTEGER" || type == "SMALLINT")) {
                tests.push_back({column, is + " NOT IN ('integer','null')", FileKind::Content});
                const auto [low, high] = wholeRange(type);
                tests.push_back({column,
                                 "(" + is + " = 'integer' AND " + *quoted + " NOT BETWEEN " +
                                     std::to_string(low) + " AND " + std::to_string(high) + ")",
                                 FileKind::KeyRange});
                if (isTreeKey(table, column))
                    tests.push_back({column, *quoted + " IS NULL", FileKind::KeyNull});
                continue;
            }
            if (keys && isTreePlace(table, column))
                tests.push_back({column, *quoted + " IS NULL", FileKind::KeyNull});
            if (keys && isTextType(type))
                tests.push_back({column, "(" + is + " = 'text' AND length(" + *quoted + ") > " +
                                             std::to_string(kMaxTextLength) + ")",
                                 FileKind::TooLarge});
            // A number column holds numbers only (an empty text shows as no
            // value and travels as it is); a text or date column never
            // bytes: they would show as garbled text and be lost on the
            // first edit.
            if (isNumberType(type)) {
                tests.push_back({column, "(" + is + " = 'blob' OR (" + is + " = 'text' AND " + *quoted + " <> ''))",
                                 FileKind::ValueKind});
                if (type == "DOUBLE") {
                    tests.push_back({column, "abs(" + *quoted + ") > 1.7976931348623157e308",
                                     FileKind::ValueRange});
                } else if (type != "BOOLEAN") {
                    const auto [low, high] = wholeRange(type);
                    tests.push_back({column,
                                     "(" + is + " IN ('integer','real') AND " + *quoted + " NOT BETWEEN " +
                                         std::to_string(low) + " AND " + std::to_string(high) + ")",
                                     FileKind::ValueRange});
                }
            } else if (isTextType(type) || type == "DATETIME") {
                tests.push_back({column, is + " = 'blob'", FileKind::ValueKind});
            }
        }
        if (tests.empty())
            continue;
        std::string any;
        for (const auto& t : tests)
            any += (any.empty() ? "" : " OR ") + t.sql;
        if (ado::queryRows(file, "SELECT 1 FROM " + *quotedTable + " WHERE " + any + " LIMIT 1")
                .empty())
            continue;
        for (const auto& t : tests)
            if (!ado::queryRows(file, "SELECT 1 FROM " + *quotedTable + " WHERE " + t.sql + " LIMIT 1")
                     .empty()) {
                r.kind = t.kind;
                r.detail = table + "." + t.column;
                return r;
            }
    }
    return r;
}

namespace {
} // namespace

void failFileStep(FileStep step, int n)
{
    faults()[step] = n;
}

namespace {
int g_statementFault = 0;
}

void failNewFileStatement(int n)
{
    g_statementFault = n;
}

std::shared_ptr<ado::Connection> openNewFile(const std::string& path)
{
    auto con = std::make_shared<ado::Connection>();
    con->Open(path);
    con->failStatement(std::exchange(g_statementFault, 0));
    const std::string integrity = ado::integrityCheck(*con);
    if (integrity != "ok")
        ado::raise(ado::ErrProviderFailure, "The new file is damaged: " + integrity);
    return con;
}

FileCheck checkFile(const std::string& path, ado::Connection& reference,
                    const std::vector<std::string>& tables)
{
    FileCheck r;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        if (fs::exists(path, ec)) {
            r.kind = FileKind::NotAFile;
            r.detail = path;
        }
        return r;
    }
    // A file the user may not read is said to be so, never "not ours".
    if (const int fd = ::open(path.c_str(), O_RDONLY); fd >= 0) {
        ::close(fd);
    } else if (errno == EACCES || errno == EPERM) {
        r.kind = FileKind::NotReadable;
        r.detail = path;
        return r;
    }
    if (fs::file_size(path, ec) == 0 && !ec) {
        r.kind = FileKind::Empty;
        return r;
    }
    std::string head(100, '\0');
    {
        std::ifstream in(path, std::ios::binary);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (startsWith(head, 4, "Standard Jet DB") || startsWith(head, 4, "Standard ACE DB")) {
        r.kind = FileKind::Jet;
        return r;
    }
    if (!startsWith(head, 0, "SQLite format 3")) {
        r.kind = FileKind::NotOurs;
        return r;
    }
    auto con = std::make_shared<ado::Connection>();
    try {
        con->Open(path);
        if (con->applicationId() != ado::kProgramFileId) {
            r.kind = FileKind::NotOurs;
            return r;
        }
        r.version = ado::userVersion(*con);
        const std::string integrity = ado::integrityCheck(*con);
        if (integrity != "ok") {
            r.kind = FileKind::Damaged;
            r.detail = integrity;
            return r;
        }
        if (r.version > kCurrentVersion) {
            r.kind = FileKind::Newer;
            return r;
        }
        // An older file is read only by its listed tables' rows: its other
        // tables and its indexes never reach the data file.
        if (const auto foreign = foreignObject(*con, reference, r.version == kCurrentVersion)) {
            r.kind = FileKind::Foreign;
            r.detail = Mod_DBIO::gfSchemaObjectText(*foreign);
            return r;
        }
        if (r.version < kCurrentVersion) {
            r.kind = FileKind::Older;
            return r;
        }
        for (const auto& table : tables) {
            const auto mine = ado::tableColumns(reference, table);
            const auto theirs = ado::tableColumns(*con, table);
            if (theirs.empty()) {
                r.kind = FileKind::Layout;
                r.detail = table;
                return r;
            }
            for (const auto& c : theirs)
                if (!isNameColumn(table, c) && std::find(mine.begin(), mine.end(), c) == mine.end()) {
                    r.kind = FileKind::Layout;
                    r.detail = table + "." + c;
                    return r;
                }
            for (const auto& c : mine)
                if (std::find(theirs.begin(), theirs.end(), c) == theirs.end()) {
                    r.kind = FileKind::Layout;
                    r.detail = table + "." + c;
                    return r;
                }
        }
        const FileCheck values = checkValues(*con, reference, tables);
        r.kind = values.kind;
        r.detail = values.detail;
    } catch (const vb::Error& e) {
        // The refusal says so itself; the note must not reach a later message.
        // A sound file under another program's lock, or one the user may
        // not read, is never called damaged.
        switch (ado::takeStorageFault().fault) {
        case ado::StorageFault::Locked:
            r.kind = FileKind::Locked;
            r.detail = path;
            break;
        case ado::StorageFault::NotReadable:
            r.kind = FileKind::NotReadable;
            r.detail = path;
            break;
        default:
            r.kind = FileKind::Damaged;
            r.detail = e.description();
        }
    }
    return r;
}

std::optional<ado::SchemaObject> foreignObject(ado::Connection& file, ado::Connection& reference,
                                               bool tablesToo)
{
    std::vector<ado::SchemaObject> ours;
    if (tablesToo)
        ours = ado::schemaObjects(reference);
    const auto isOurs = [&](const ado::SchemaObject& o) {
        return std::any_of(ours.begin(), ours.end(), [&](const ado::SchemaObject& m) {
            // SQLite's own key indexes follow their table; an index of ours
            // is the one its table was given.
            return m.type == o.type && m.name == o.name && m.table == o.table &&
                   (o.type == "table" || m.sql == o.sql);
        });
    };
    for (const auto& o : ado::schemaObjects(file)) {
        if (o.type == "trigger" || o.type == "view")
            return o;
        if (o.type == "table" && o.sql.rfind("CREATE VIRTUAL", 0) == 0)
            return o;
        if (tablesToo && !(o.type == "index" && o.sql.empty()) && !isOurs(o))
            return o;
    }
    return std::nullopt;
}

std::string refusalMessage(const FileCheck& check)
{
    switch (check.kind) {
    case FileKind::Current:
    case FileKind::Older:
        return {};
    case FileKind::Missing:
        return "ファイルが見つかりません。";
    case FileKind::Jet:
        return "このファイルはWindows版のデータ形式（Jetデータベース）のため読み込めません。";
    case FileKind::NotOurs:
        return "このファイルは本プログラムのデータファイルではありません。";
    case FileKind::Damaged:
        return "ファイルが壊れているため読み込めません。";
    case FileKind::Newer:
        return "このファイルは新しいバージョンのプログラムで作成されたため読み込めません。";
    case FileKind::Layout:
        return "ファイルのテーブル構成が異なるため読み込めません。\r\n" + check.detail;
    case FileKind::TooLarge:
        return "ファイルに長すぎる文字があるため読み込めません。\r\n（" + check.detail + "、" +
               std::to_string(kMaxTextLength) + " 文字まで）";
    case FileKind::Content:
        return "ファイルの番号の欄に数値でない値があるため読み込めません。\r\n（" + check.detail +
               "）";
    case FileKind::Empty:
        return "このファイルは空です（0 バイト）。";
    case FileKind::NotAFile:
        return "ファイルが見つかりません。\r\n同じ名前のフォルダがあります（" + check.detail + "）。";
    case FileKind::KeyRange:
        return "ファイルの番号の欄に大きすぎる数値があるため読み込めません。\r\n（" + check.detail +
               "）";
    case FileKind::KeyNull:
        // The tree's place columns hold text keys, not numbers.
        if (check.detail.ends_with(".TREE_KEY") || check.detail.ends_with(".TREE_PARENT"))
            return "ファイルの帳票ツリーにキーの欄が空の行があるため読み込めません。\r\n（" +
                   check.detail + "）";
        return "ファイルの番号の欄に値のない行があるため読み込めません。\r\n（" + check.detail + "）";
    case FileKind::NotReadable:
        return "このファイルを読み取る権限がないため読み込めません。\r\n（" + check.detail + "）";
    case FileKind::Locked:
        return "ほかのプログラムがこのファイルを使用中のため読み込めません。\r\n（" + check.detail +
               "）";
    case FileKind::Version:
        return "ファイルバージョンのチェック中に失敗しました。\r\n処理を中断します。";
    case FileKind::Foreign:
        return "このファイルには本プログラムが作らない" + check.detail +
               "があるため読み込めません。\r\nファイルは使用されませんでした。";
    case FileKind::ValueKind:
        return "ファイルの欄に、その欄の種類に合わない値（数値の欄の文字やバイナリなど）があるため読み込めません。\r\n（" +
               check.detail + "）";
    case FileKind::ValueRange:
        return "ファイルの数値の欄に、その欄で扱えない大きさの数値があるため読み込めません。\r\n（" +
               check.detail + "）";
    }
    return {};
}

void showRefusal(const FileCheck& check, const std::string& title)
{
    forms::MsgBox(refusalMessage(check), forms::vbExclamation,
                  check.kind == FileKind::Version ? "データコンバート" : title);
}

std::vector<std::string> sharedColumns(ado::Connection& source, ado::Connection& target,
                                       const std::string& table,
                                       const std::vector<std::string>& skipped)
{
    const auto theirs = ado::tableColumns(source, table);
    if (theirs.empty())
        ado::raise(ado::ErrNoSuchTable, "The file has no table " + table + ".");
    std::vector<std::string> shared;
    for (const auto& c : ado::tableColumns(target, table))
        if (std::find(skipped.begin(), skipped.end(), c) == skipped.end() &&
            std::find(theirs.begin(), theirs.end(), c) != theirs.end())
            shared.push_back(c);
    return shared;
}

long copyTableRows(ado::Connection& source, ado::Connection& target, const std::string& table,
                   const std::vector<ado::ColumnValue>& where,
                   const std::vector<ado::ColumnValue>& set)
{
    return TableCopier(source, target).copy(table, where, set);
}

TableCopier::TableCopier(ado::Connection& source, ado::Connection& target)
    : m_source(source), m_target(target)
{
}

const TableCopier::Columns& TableCopier::columnsOf(const std::string& table)
{
    auto found = m_tables.find(table);
    if (found == m_tables.end())
        found = m_tables
                    .emplace(table, Columns{ado::tableColumns(m_source, table),
                                            ado::tableColumns(m_target, table)})
                    .first;
    if (found->second.source.empty())
        ado::raise(ado::ErrNoSuchTable, "The file has no table " + table + ".");
    return found->second;
}

namespace {
bool has(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}
} // namespace

bool TableCopier::bothHave(const std::string& table, const std::string& column)
{
    const Columns& c = columnsOf(table);
    return has(c.source, column) && has(c.target, column);
}

long TableCopier::copy(const std::string& table, const std::vector<ado::ColumnValue>& where,
                       const std::vector<ado::ColumnValue>& set)
{
    const Columns& c = columnsOf(table);
    std::vector<ado::ColumnValue> given;
    for (const auto& v : set)
        if (has(c.target, v.column))
            given.push_back(v);
    std::vector<std::string> whereNames, setNames;
    std::vector<vb::Variant> whereValues, setValues;
    for (const auto& w : where) {
        whereNames.push_back(w.column);
        whereValues.push_back(w.value);
    }
    for (const auto& g : given) {
        setNames.push_back(g.column);
        setValues.push_back(g.value);
    }
    // One prepared copy per table and shape of the call, kept for the
    // copier's life.
    std::string key = table;
    for (const auto* names : {&whereNames, &setNames}) {
        key += '\x1f';
        for (const auto& n : *names)
            key += n + '\x1e';
    }
    auto found = m_copies.find(key);
    if (found == m_copies.end()) {
        std::vector<std::string> columns;
        for (const auto& name : c.target)
            if (has(c.source, name) && !has(setNames, name))
                columns.push_back(name);
        found = m_copies
                    .emplace(key, std::make_unique<ado::RowCopy>(m_source, m_target, table, columns,
                                                                 whereNames, setNames))
                    .first;
    }
    return found->second->run(whereValues, setValues);
}

long writeFromTemplate(const std::string& target,
                       const std::function<long(ado::Connection& file)>& fill,
                       const std::function<void()>& copied)
{
    try {
        NewFile file(fs::path(target).parent_path().string());
        file.copyFrom((fs::path(Mod_Main::gDataPath) / "ExportTemplate.mdb").string());
        auto con = openNewFile(file.path());
        if (copied)
            copied();
        con->BeginTrans();
        if (const long status = fill(*con))
            return status;
        con->CommitTrans();
        if (const std::string integrity = ado::integrityCheck(*con); integrity != "ok")
            ado::raise(ado::ErrProviderFailure, "The new file is damaged: " + integrity);
        con->Close();
        file.commit(target);
    } catch (const vb::Error& e) {
        return e.number() ? e.number() : -1;
    }
    return 0;
}

ReadTransaction::ReadTransaction(ado::Connection& con) : m_con(con)
{
    // Without it the reads still work, one lock each.
    try {
        m_con.BeginTrans();
        m_open = true;
    } catch (const vb::Error&) {
    }
}

void ReadTransaction::commit()
{
    if (!m_open)
        return;
    m_open = false;
    m_con.CommitTrans();
}

ReadTransaction::~ReadTransaction()
{
    if (!m_open)
        return;
    try {
        m_con.RollbackTrans();
    } catch (const vb::Error&) {
    }
}

Progress::Progress(const std::string& caption, long maximum)
{
    Mod_WorkInfo::gsWorkInfoOpen(caption, "", maximum);
}

Progress::~Progress()
{
    Mod_WorkInfo::gsWorkInfoClose();
}

void Progress::step(const std::string& text)
{
    ++m_done;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_shown < std::chrono::milliseconds(40))
        return;
    m_shown = now;
    // The window adds the one step it is told of to the steps not drawn.
    if (frmWorkInfo* w = Mod_WorkInfo::currentWorkInfo())
        w->barNewReport->setValue(
            static_cast<int>(std::min<long>(m_done - 1, w->barNewReport->maximum())));
    Mod_WorkInfo::gsWorkInfoStep(text);
}

NewFile::NewFile(const std::string& folder) : m_path(reserveName(folder))
{
    struct stat st;
    if (::stat(m_path.c_str(), &st) == 0)
        m_mode = st.st_mode & 07777;
}

NewFile::~NewFile()
{
    if (!m_committed) {
        std::error_code ec;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            fs::remove(m_path + suffix, ec);
    }
}

void NewFile::copyFrom(const std::string& source)
{
    checkFault(FileStep::Copy, source);
    std::error_code ec;
    fs::copy_file(source, m_path, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        // Only a full disk is surely the new file's: no permission may be
        // the source's. A copy cut short by the disk does not always say
        // so: a target without room for the source is full.
        std::error_code sizeError, spaceError;
        const auto size = fs::file_size(source, sizeError);
        const auto room = fs::space(fs::path(m_path).parent_path(), spaceError).available;
        if (ado::storageFaultOf(ec.value()) == ado::StorageFault::DiskFull ||
            (!sizeError && !spaceError && room < size))
            ado::noteStorageFault(ado::StorageFault::DiskFull, m_path);
        throw vb::Error(ado::ErrProviderFailure, "exchange", "copy " + source + ": " + ec.message());
    }
    // The copy takes the source's permissions; the file keeps those of a new
    // file of the user.
    if (::chmod(m_path.c_str(), m_mode) != 0)
        raiseErrno("chmod " + m_path);
}

void NewFile::commit(const std::string& target)
{
    syncPath(m_path, false);
    renameFile(m_path, target);
    m_committed = true;
    syncPath(fs::path(target).parent_path().string(), true);
}

PreviousFile::PreviousFile(const std::string& path) : m_original(path)
{
    m_saved = reserveName(fs::path(path).parent_path().string());
    fs::remove(m_saved);
    std::error_code ec;
    fs::create_hard_link(path, m_saved, ec);
    if (ec) {
        // A file system without hard links: a copy serves as well.
        fs::copy_file(path, m_saved, ec);
        if (ec) {
            fs::remove(m_saved, ec);
            throw vb::Error(ado::ErrProviderFailure, "exchange", "save " + path + ": " + ec.message());
        }
    }
}

PreviousFile::~PreviousFile()
{
    // After a successful put-back the saved name is gone (or, when the
    // original was never replaced, is a second name of it); after a failed
    // one it is the only copy of the previous file and stays.
    if (!m_keep) {
        std::error_code ec;
        fs::remove(m_saved, ec);
    }
}

void PreviousFile::putBack()
{
    m_keep = true;
    renameFile(m_saved, m_original);
    m_keep = false;
}

} // namespace exchange
