/*
 * Moves sketches between the database columns that hold them and DXF files in a folder. Reading
 * gives 0 with bytes, -1 when there is nothing to read and 1 on failure; the callers hand any
 * status but 0 straight on. Table and column names are pasted into the SQL text, so callers' names
 * are first checked against kSketchColumns, while the bytes to store are bound as parameters.
 * Sheet rows are found by whereSheet, master rows by their sketch number.
 */
#include "sketch/Mod_Mamezu.h"

#include "core/Mod_Main.h"
#include "vb/Error.h"
#include "vb/Variant.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>

namespace Mod_Mamezu {

namespace {

constexpr long kPermissionDenied = 70;
constexpr long kPathFileAccessError = 75;

struct SketchColumn
{
    const char* table;
    const char* column;
};

// Every column that holds a sketch; nothing else is ever named.
constexpr SketchColumn kSketchColumns[] = {
    {"T各種構造物_HEAD", "豆図"}, {"T基礎杭打工_HEAD", "豆図1"}, {"T基礎杭頭_HEAD", "豆図1"},
    {"T表土_管理_HEAD", "豆図"},  {"T表土_検査_HEAD", "豆図"},   {"T現況地盤工_HEAD", "豆図"},
    {"T路床工_HEAD", "豆図"},     {"MT豆図", "豆図"},           {"MT豆図", "豆図2"},
};

// Also listed in kSketchColumns, so the sheet functions must refuse it separately: they find rows
// by 管理番号, whereas master rows are found by 豆図番号.
const char kMasterTable[] = "MT豆図";

// The leading space lets callers append this right after a name. T路床工_HEAD with number 12 and
// branch 3 gives " WHERE 管理番号 = 12 AND 様式枝番号 = 3"; for other tables, or a branch of 0 or less, the
// number alone selects the rows.
std::string whereSheet(const std::string& table, long sysId, long edaNo)
{
    std::string sql = " WHERE 管理番号 = " + std::to_string(sysId);
    if (table == "T路床工_HEAD" && edaNo > 0)
        sql += " AND 様式枝番号 = " + std::to_string(edaNo);
    return sql;
}

std::string whereMaster(const std::string& mamezuNo)
{
    return " WHERE 豆図番号 = " + ado::quoteText(mamezuNo);
}

// The first column of the first row as bytes: 0, -1 no row or no bytes, 1
// the query failed.
long readBytes(const std::string& sql, const Mod_DBIO::AdoConnection& con, QByteArray& bytes)
{
    if (!con)
        return 1;
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, con) != 0)
        return 1;
    try {
        if (rs->eof()) {
            Mod_DBIO::gfCloseRecordset(rs);
            return -1;
        }
        // Held in a variable of its own so that the recordset can be closed before the bytes are
        // converted. Each way out after a successful opening closes it.
        const vb::Variant value = rs->Fields(0).Value();
        Mod_DBIO::gfCloseRecordset(rs);
        if (const vb::Bytes* b = value.get<vb::Bytes>()) {
            bytes = QByteArray(reinterpret_cast<const char*>(b->data()), qsizetype(b->size()));
        } else if (const std::string* s = value.get<std::string>()) {
            bytes = QByteArray::fromStdString(*s);
        } else {
            // Null or another type counts as no sketch. Clearing drops what the caller's array
            // held before, which would otherwise be reported as found.
            bytes.clear();
        }
    } catch (const vb::Error&) {
        Mod_DBIO::gfCloseRecordset(rs);
        return 1;
    }
    return bytes.isEmpty() ? -1 : 0;
}

// The file's bytes: 0, -1 no file, 1 unreadable.
long readFile(const std::string& path, QByteArray& bytes)
{
    const QString p = QString::fromStdString(path);
    QFileInfo info(p);
    if (!info.exists() || !info.isFile())
        return -1;
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    bytes = f.readAll();
    // readAll returns what it got even when reading broke off; only the error state tells a
    // partial read from a whole one.
    return f.error() == QFileDevice::NoError ? 0 : 1;
}

// One UPDATE with the bytes bound: 0, 1 no row, else the error number.
long updateBytes(const std::string& sql, const Mod_DBIO::AdoConnection& con,
                 std::vector<vb::Variant> params)
{
    if (!con)
        return 1;
    try {
        return con->Execute(sql, params) > 0 ? 0 : 1;
    } catch (const vb::Error& e) {
        // An error that carries number 0 becomes 1, so that a failure is never returned as
        // success.
        return e.number() ? e.number() : 1;
    }
}

vb::Variant bytesValue(const QByteArray& bytes)
{
    return vb::Variant(vb::Bytes(bytes.begin(), bytes.end()));
}

} // namespace

bool isSketchColumn(const std::string& table, const std::string& column)
{
    for (const SketchColumn& c : kSketchColumns)
        if (table == c.table && column == c.column)
            return true;
    return false;
}

// Release 12 has its own master column; any other value, not only 14, gives 豆図2.
std::string mfGetMamezuFieldName()
{
    return Mod_Main::gDxfRelease == 12 ? "豆図" : "豆図2";
}

std::string gfMakeMamezuFileName(long sysId, const std::string& mamezuNo)
{
    return std::to_string(sysId) + "_" + mamezuNo + ".DXF";
}

// Accepts the names gfMakeMamezuFileName builds from a number without a sign, such as 12_A01.DXF.
// The extension must be in capitals.
bool isWorkFileName(const std::string& name)
{
    const std::size_t cut = name.find('_');
    // After the underscore at least one character and the four of ".DXF" must follow, hence cut +
    // 6: 12_A.DXF has 8 characters and passes, 12_.DXF has 7 and fails.
    if (cut == 0 || cut == std::string::npos || name.size() < cut + 6 || name.compare(name.size() - 4, 4, ".DXF") != 0)
        return false;
    for (std::size_t i = 0; i < cut; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    const std::string number = name.substr(cut + 1, name.size() - cut - 5);
    // A dot, slash or second underscore in the sketch number is refused, so the name stays a plain
    // file name with a single place to split it.
    return number.find_first_of("./\\_") == std::string::npos;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

// QSaveFile writes to a temporary file and replaces the target only at commit, so a failure before
// that leaves an existing file as it was.
long writeFileAtomically(const std::string& path, const QByteArray& bytes)
{
    QSaveFile file(QString::fromStdString(path));
    // Cleared because the test below reads errno after a failed open, and a value left by an
    // earlier call could pass for a refusal.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const bool refused = errno == EACCES || errno == EPERM || errno == EROFS ||
                             file.error() == QFileDevice::PermissionsError;
        return refused ? kPermissionDenied : kPathFileAccessError;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return kPathFileAccessError;
    }
    if (!file.commit())
        return file.error() == QFileDevice::PermissionsError ? kPermissionDenied
                                                               : kPathFileAccessError;
    return 0;
}

long readSheetSketch(long sysId, const std::string& table, const std::string& column,
                     const Mod_DBIO::AdoConnection& con, long edaNo, QByteArray& bytes)
{
    if (!isSketchColumn(table, column) || table == kMasterTable)
        return 1;
    return readBytes("SELECT " + column + " FROM " + table + whereSheet(table, sysId, edaNo), con,
                     bytes);
}

long readMasterSketch(const std::string& mamezuNo, QByteArray& bytes)
{
    return readBytes("SELECT " + mfGetMamezuFieldName() + " FROM " + kMasterTable +
                         whereMaster(mamezuNo),
                     Mod_DBIO::gAdoCon, bytes);
}

// A number beginning with Z returns 0 and leaves the sheet untouched.
long gfCopyMasterMamezu(long sysId, const std::string& mamezuNo, const std::string& table,
                        const std::string& column, long& edaNo)
{
    if (!mamezuNo.empty() && mamezuNo.front() == 'Z')
        return 0;
    if (!isSketchColumn(table, column) || table == kMasterTable)
        return 1;
    QByteArray master;
    // The bytes themselves are not used. Reading them first stops the copy when the master row is
    // missing or empty; the subquery would then overwrite the sheet's sketch with nothing.
    if (const long s = readMasterSketch(mamezuNo, master); s != 0)
        return s;
    // One statement: the bytes go from the master to the sheet inside the
    // database, never through a file.
    const std::string field = mfGetMamezuFieldName();
    const std::string sql = "UPDATE " + table + " SET " + column + " = (SELECT " + field +
                            " FROM " + kMasterTable + " WHERE 豆図番号 = ?)" +
                            whereSheet(table, sysId, edaNo);
    return updateBytes(sql, Mod_DBIO::gAdoCon, {vb::Variant(mamezuNo)});
}

long gfExportMasterMamezuFile(const std::string& mamezuNo, const std::string& folder)
{
    // For any other release no file is written, and the answer is still 0.
    if (Mod_Main::gDxfRelease != 12 && Mod_Main::gDxfRelease != 14)
        return 0;
    QByteArray bytes;
    if (const long s = readMasterSketch(mamezuNo, bytes); s != 0)
        return s;
    return writeFileAtomically(joinPath(folder, mamezuNo + ".DXF"), bytes);
}

long gfStoreMamezuFile(long sysId, const std::string& folder, const std::string& fileName,
                       const std::string& table, const std::string& column,
                       const Mod_DBIO::AdoConnection& con, long edaNo)
{
    QByteArray bytes;
    // Read before the names are checked, so a missing file gives -1 even for an unlisted column.
    // An empty file is stored as empty bytes, which readBytes later reports as -1.
    if (const long s = readFile(joinPath(folder, fileName), bytes); s != 0)
        return s;
    if (!isSketchColumn(table, column) || table == kMasterTable)
        return 1;
    return updateBytes("UPDATE " + table + " SET " + column + " = ?" +
                           whereSheet(table, sysId, edaNo),
                       con, {bytesValue(bytes)});
}

long gfExtractMamezuFile(long sysId, const std::string& mamezuNo, const std::string& folder,
                         const std::string& table, const std::string& column,
                         const Mod_DBIO::AdoConnection& con, long edaNo)
{
    QByteArray bytes;
    if (const long s = readSheetSketch(sysId, table, column, con, edaNo, bytes); s != 0)
        return s;
    // Write errors are folded into 1 here, whereas gfExportMasterMamezuFile passes 70 or 75 on.
    return writeFileAtomically(joinPath(folder, gfMakeMamezuFileName(sysId, mamezuNo)), bytes) == 0
               ? 0
               : 1;
}

long gfStoreMasterMamezuFile(const std::string& mamezuNo, const std::string& folder,
                             const std::string& fileName, const std::string& column,
                             const Mod_DBIO::AdoConnection& con)
{
    QByteArray bytes;
    if (const long s = readFile(joinPath(folder, fileName), bytes); s != 0)
        return s;
    // The caller picks the column, whatever the current release; the list allows 豆図 and 豆図2.
    if (!isSketchColumn(kMasterTable, column))
        return 1;
    // The parameters follow the order of the question marks: first the bytes, then the sketch
    // number.
    return updateBytes(std::string("UPDATE ") + kMasterTable + " SET " + column + " = ?" +
                           " WHERE 豆図番号 = ?",
                       con, {bytesValue(bytes), vb::Variant(mamezuNo)});
}

} // namespace Mod_Mamezu
