#include "sketch/Mod_MamezuEdit.h"

#include "core/Mod_DBIO.h"
#include "files/FileState.h"
#include "files/OpeningStages.h"
#include "forms/MsgBox.h"
#include "sketch/Mod_Mamezu.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <future>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

namespace Mod_MamezuEdit {

namespace {

const char kMasterTable[] = "MT豆図";

struct Fingerprint
{
    long long length = -1;
    std::string sha256;
    std::string time; // the file's modification time, to the second
    bool operator==(const Fingerprint& o) const
    {
        return length == o.length && sha256 == o.sha256;
    }
};

std::optional<Fingerprint> fingerprintOfFile(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return std::nullopt;
    Fingerprint p;
    p.length = f.size();
    p.sha256 = hash.result().toHex().toStdString();
    p.time = QFileInfo(f).lastModified().toString("yyyy-MM-dd hh:mm:ss").toStdString();
    return p;
}

std::string sha256Of(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

// The hash of bytes about to be compared with a file or written to it, taken
// on a thread of its own while the disk is waited for; empty when no thread
// could be had (the hash is then taken when it is asked for).
std::future<std::string> hashBeside(const QByteArray& bytes)
{
    try {
        return std::async(std::launch::async, [bytes] { return sha256Of(bytes); });
    } catch (const std::system_error&) {
        return {};
    }
}

// The fingerprint of bytes the file at the path holds, without reading them
// back; their hash from `sha` where it was started.
std::optional<Fingerprint> fingerprintOfBytes(const std::string& path, const QByteArray& bytes,
                                              std::future<std::string>* sha)
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.isFile() || info.size() != bytes.size())
        return std::nullopt;
    Fingerprint p;
    p.length = bytes.size();
    p.sha256 = sha && sha->valid() ? sha->get() : sha256Of(bytes);
    p.time = info.lastModified().toString("yyyy-MM-dd hh:mm:ss").toStdString();
    return p;
}

// The fingerprints this run took, each with the state of the file whose
// bytes it is of. A file still in that state (the same file, length and
// times of change) holds those bytes: its fingerprint is not taken again.
// Hashing a large sketch cost a tenth of its opening, and as much again at
// every close.
struct Taken
{
    files::FileState state;
    Fingerprint print;
};

std::map<std::string, Taken>& taken()
{
    static std::map<std::string, Taken> t;
    return t;
}

const Fingerprint* takenFor(const std::string& path, const files::FileState& state)
{
    const auto it = taken().find(path);
    return it != taken().end() && state.exists && it->second.state == state ? &it->second.print : nullptr;
}

// The fingerprint of the file at `path`, from its bytes when the caller has
// them (just written or compared; their hash from `sha` where it was
// started) or else read from the file.
std::optional<Fingerprint> fingerprintOf(const std::string& path, const QByteArray* bytes = nullptr,
                                         std::future<std::string>* sha = nullptr)
{
    const files::FileState before = files::fileState(path);
    if (const Fingerprint* p = takenFor(path, before))
        return *p;
    std::optional<Fingerprint> p = bytes ? fingerprintOfBytes(path, *bytes, sha) : fingerprintOfFile(path);
    // Kept only when the file stood still while it was hashed.
    if (p && files::fileState(path) == before)
        taken()[path] = {before, *p};
    return p;
}

// Whether the file holds exactly these bytes.
bool holds(const std::string& path, const QByteArray& bytes)
{
    QFile f(QString::fromStdString(path));
    if (f.size() != bytes.size() || !f.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    QByteArray chunk;
    for (qint64 at = 0; at < bytes.size(); at += kChunk) {
        chunk = f.read(kChunk);
        if (chunk.isEmpty() || std::memcmp(chunk.constData(), bytes.constData() + at, std::size_t(chunk.size())) != 0)
            return false;
    }
    return f.atEnd();
}

struct Row
{
    long sysId = 0;
    long edaNo = 0;
    std::string mamezuNo;
    std::string table;
    std::string column;
    std::string path;
    Fingerprint registered;
};

std::string whereRowsOf(const std::string& path)
{
    return " WHERE ファイルパス = " + ado::quoteText(path);
}

std::string text(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? std::string() : vb::CStr(v);
}

// The row of the path: 0 found, -1 none, 1 the look-up failed.
long findRow(const std::string& path, Row& row)
{
    if (!Mod_DBIO::gAdoCon)
        return 1;
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs,
                                  "SELECT 管理番号, 枝番号, 豆図番号, テーブル名称, フィールド名称, "
                                  "ファイルパス, ファイル長, SHA256 FROM T豆図情報W" +
                                      whereRowsOf(path),
                                  Mod_DBIO::gAdoCon) != 0)
        return 1;
    long status = -1;
    try {
        if (!rs->eof()) {
            const vb::Variant len = rs->Fields(6).Value();
            row.sysId = vb::CLng(rs->Fields(0).Value());
            row.edaNo = rs->Fields(1).Value().isNull() ? 0 : vb::CLng(rs->Fields(1).Value());
            row.mamezuNo = text(rs->Fields(2).Value());
            row.table = text(rs->Fields(3).Value());
            row.column = text(rs->Fields(4).Value());
            row.path = text(rs->Fields(5).Value());
            row.registered.length = len.isNull() ? -1 : static_cast<long long>(vb::CDbl(len));
            row.registered.sha256 = text(rs->Fields(7).Value());
            status = 0;
        }
    } catch (const vb::Error&) {
        status = 1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return status;
}

void information(const std::string& message)
{
    forms::MsgBox(message, forms::vbInformation);
}

long mfDeleteMamezuEdit(const std::string& path)
{
    try {
        Mod_DBIO::gAdoCon->Execute("DELETE FROM T豆図情報W WHERE ファイルパス = ?",
                                   {vb::Variant(path)});
        return 0;
    } catch (const vb::Error& e) {
        information("T豆図情報テーブル更新エラー");
        return e.number() ? e.number() : 1;
    }
}

// The file's bytes into the record it came from: 0 or the store's status.
long storeInto(const Row& row)
{
    const auto cut = row.path.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string() : row.path.substr(0, cut);
    const std::string name = cut == std::string::npos ? row.path : row.path.substr(cut + 1);
    if (row.table == kMasterTable)
        return Mod_Mamezu::gfStoreMasterMamezuFile(row.mamezuNo, folder, name, row.column,
                                                   Mod_DBIO::gAdoCon);
    return Mod_Mamezu::gfStoreMamezuFile(row.sysId, folder, name, row.table, row.column,
                                         Mod_DBIO::gAdoCon, row.edaNo);
}

// The stored sketch written out as the working file: 0, -1 none, 1 failure.
// A file left from an earlier opening that already holds the stored bytes
// is handed out as it is: rewriting it (and waiting for the disk) cost as
// much as the editor's own load of a large sketch. Unless the file stands
// as this run last fingerprinted it, the bytes' hash is started in `sha`.
long writeWorkFile(long sysId, long edaNo, const std::string& mamezuNo, const std::string& table,
                   const std::string& column, const std::string& path, QByteArray& bytes,
                   std::future<std::string>& sha)
{
    const long read =
        table == kMasterTable
            ? Mod_Mamezu::readMasterSketch(mamezuNo, bytes)
            : Mod_Mamezu::readSheetSketch(sysId, table, column, Mod_DBIO::gAdoCon, edaNo, bytes);
    if (read < 0 && table != kMasterTable) {
        // A sheet whose sketch is empty (a free sketch after its deletion) is
        // started from an empty file, so the editor opens and what is drawn
        // is stored; a refusal here left a double click doing nothing.
        bytes.clear();
    } else if (read != 0) {
        if (read < 0) // an older file of that name is no sketch of this one
            QFile::remove(QString::fromStdString(path));
        return read;
    }
    files::markStage("sketch taken from the data file");
    if (!takenFor(path, files::fileState(path)))
        sha = hashBeside(bytes);
    const bool written = holds(path, bytes) || Mod_Mamezu::writeFileAtomically(path, bytes) == 0;
    files::markStage("working file written");
    return written ? 0 : 1;
}

class Transaction
{
public:
    Transaction() { Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                Mod_DBIO::gfRollbackTrans(Mod_DBIO::gAdoCon);
            } catch (const vb::Error&) {
            }
        }
    }
    void commit()
    {
        Mod_DBIO::gfCommitTrans(Mod_DBIO::gAdoCon);
        m_done = true;
    }

private:
    bool m_done = false;
};

} // namespace

long isRegistered(const std::string& path)
{
    Row row;
    const long s = findRow(path, row);
    return s == 0 ? 1 : s < 0 ? 0 : -1;
}

long gfRegistMamezuEdit(long sysId, long edaNo, const std::string& mamezuNo,
                        const std::string& table, const std::string& column,
                        const std::string& path)
{
    if (!Mod_Mamezu::isSketchColumn(table, column))
        return 1;
    Row row;
    const long found = findRow(path, row);
    if (found > 0)
        return 1;
    if (found == 0) {
        // Handed out before and not stored yet: its edits go in first, and
        // the file is handed out again as it stands.
        if (QFileInfo::exists(QString::fromStdString(path)))
            return gfUpdateMamezuFromFile(path, false) == 0 ? 0 : 1;
        // The file is gone: nothing is left to store, so it is handed out
        // anew.
        if (gfUpdateMamezuFromFile(path, true) != 0)
            return 1;
    }
    QByteArray bytes;
    std::future<std::string> sha;
    if (const long s = writeWorkFile(sysId, edaNo, mamezuNo, table, column, path, bytes, sha); s != 0)
        return s;
    const std::optional<Fingerprint> print = fingerprintOf(path, &bytes, &sha);
    if (!print)
        return -1;
    try {
        Mod_DBIO::gAdoCon->Execute(
            "INSERT INTO T豆図情報W (管理番号, 枝番号, 豆図番号, テーブル名称, フィールド名称, "
            "ファイルパス, 更新日時, ファイル長, SHA256) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {vb::Variant(sysId), vb::Variant(edaNo), vb::Variant(mamezuNo), vb::Variant(table),
             vb::Variant(column), vb::Variant(path), vb::Variant(print->time),
             vb::Variant(static_cast<long long>(print->length)), vb::Variant(print->sha256)});
    } catch (const vb::Error& e) {
        information("T豆図情報テーブル更新エラー");
        return e.number() ? e.number() : 1;
    }
    files::markStage("working file fingerprinted and registered");
    return 0;
}

long gfUpdateMamezuFromFile(const std::string& path, bool deleteRow)
{
    Row row;
    const long found = findRow(path, row);
    if (found > 0) {
        information("MDBデータオープンエラー");
        return 1;
    }
    if (found < 0)
        return -1;
    if (vb::Trim(row.path).empty())
        return 1;
    // A file of another length than the one handed out has changed; where
    // its row goes too, no hash of it is needed (a large sketch's hash cost
    // a tenth of the closing after an edit).
    const QFileInfo file(QString::fromStdString(row.path));
    const bool lengthChanged = deleteRow && file.isFile() && file.size() != row.registered.length;
    const std::optional<Fingerprint> now = lengthChanged ? std::nullopt : fingerprintOf(row.path);
    const bool changed = lengthChanged || (now && !(*now == row.registered));
    if (!changed && !deleteRow)
        return 0;
    try {
        Transaction t;
        if (changed && storeInto(row) != 0)
            return 1;
        if (deleteRow) {
            if (mfDeleteMamezuEdit(path) != 0) {
                information("MDBデータ制御エラー");
                return 1;
            }
        } else {
            // The stored bytes are now the ones handed out.
            Mod_DBIO::gAdoCon->Execute(
                "UPDATE T豆図情報W SET 更新日時 = ?, ファイル長 = ?, SHA256 = ? WHERE ファイルパス = ?",
                {vb::Variant(now->time), vb::Variant(static_cast<long long>(now->length)),
                 vb::Variant(now->sha256), vb::Variant(path)});
        }
        t.commit();
    } catch (const vb::Error&) {
        information("MDBデータ制御エラー");
        return 1;
    }
    return 0;
}

long gfDeleteMamezuWorkFile(const std::string& folder, const std::string& fileName)
{
    const std::string path = Mod_Mamezu::joinPath(folder, fileName);
    const QString file = QString::fromStdString(path);
    if (!QFileInfo::exists(file))
        return 0;
    Row row;
    const long found = findRow(path, row);
    if (found > 0)
        return 1;
    if (found == 0)
        return -1;
    QFile::remove(file);
    return 0;
}

long storeBackEarlierRun()
{
    if (!Mod_DBIO::gAdoCon)
        return 0;
    std::vector<std::string> paths;
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, "SELECT ファイルパス FROM T豆図情報W", Mod_DBIO::gAdoCon) != 0)
        return 0;
    try {
        for (; !rs->eof(); rs->MoveNext())
            paths.push_back(text(rs->Fields(0).Value()));
    } catch (const vb::Error&) {
    }
    Mod_DBIO::gfCloseRecordset(rs);
    // No editor holds a file of an earlier run: each, once stored, goes, so
    // that no file list shows it and no box draws it.
    long left = 0;
    for (const std::string& p : paths) {
        if (gfUpdateMamezuFromFile(p, true) != 0)
            ++left;
        else
            QFile::remove(QString::fromStdString(p));
    }
    return left;
}

} // namespace Mod_MamezuEdit
