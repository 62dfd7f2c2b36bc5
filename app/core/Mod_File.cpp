/*
 * Wraps file, field and volume operations so that callers get status numbers instead of exceptions
 * or errno values. Opened streams live in one process-wide table keyed by file number, which
 * opening fills, look-up reads and closing empties. Copying and saving share one routine that
 * builds the new content beside the target and swaps it in at the end. The volume checks and the
 * copy also show the user a message, while the other functions only report through their result.
 */
#include "core/Mod_File.h"

#include "ado/Recordset.h"
#include "forms/MsgBox.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>
#include <map>

namespace Mod_File {

namespace {

// Created on first use and shared by gfOpenFileHandle, gfFileStream and gfFileClose. There is no
// lock around it.
std::map<long, std::FILE*>& handles()
{
    static std::map<long, std::FILE*> table;
    return table;
}

// Folds several errno values into one VB number. Anything not listed, 0 included, becomes a
// path/file access error, which is why writeReplacing puts in a specific code when errno is 0.
long errnoStatus(int e)
{
    switch (e) {
    case ENOENT:
        return vb::ErrFileNotFound;
    case EACCES:
    case EPERM:
    case ETXTBSY:
    case EBUSY:
        return vb::ErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return vb::ErrDiskFull;
    case ENOTDIR:
        return vb::ErrPathNotFound;
    default:
        return vb::ErrPathFileAccess;
    }
}

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

long gfOpenFileHandle(long& fileNumber, const std::string& path, int mode, bool binary)
{
    const char* how = nullptr;
    switch (mode) {
    case 0:
        how = "rb";
        break;
    case 1:
        // "r+b" keeps the existing content but fails on a missing file; the second fopen below
        // covers that case. "wb" empties the file at once.
        how = binary ? "r+b" : "wb";
        break;
    case 2:
        how = binary ? "r+b" : "ab";
        break;
    default:
        return 0;
    }
    std::FILE* f = std::fopen(path.c_str(), how);
    // Binary write and read-write create a missing file without emptying one.
    if (!f && binary && mode != 0 && errno == ENOENT)
        f = std::fopen(path.c_str(), "w+b");
    // On failure fileNumber keeps its old value, so callers must test the status before using it.
    if (!f)
        return errnoStatus(errno);
    // Takes the lowest free number, so a closed number is used again: with 1 and 3 open, the next
    // file gets 2.
    long number = 1;
    while (handles().count(number))
        ++number;
    handles()[number] = f;
    fileNumber = number;
    return 0;
}

std::FILE* gfFileStream(long fileNumber)
{
    const auto it = handles().find(fileNumber);
    return it == handles().end() ? nullptr : it->second;
}

long gfFileClose(long fileNumber)
{
    const auto it = handles().find(fileNumber);
    if (it == handles().end())
        return vb::ErrBadFileNameOrNumber;
    // fclose ends the stream even when it reports an error, such as a failed final flush, so the
    // entry is dropped in both cases and the number must not be used again.
    const int rc = std::fclose(it->second);
    handles().erase(it);
    return rc == 0 ? 0 : errnoStatus(errno);
}

long gfFileKill(const std::string& path)
{
    const QFileInfo info(q(path));
    if (!info.exists() || info.isDir())
        return vb::ErrFileNotFound;
    // Deleting a file changes its folder, so it is the folder's write permission that counts here.
    if (!QFileInfo(info.absolutePath()).isWritable())
        return vb::ErrPermissionDenied;
    QFile f(q(path));
    return f.remove() ? 0 : long(vb::ErrPermissionDenied);
}

namespace {

// Writes `bytes` to `target` through a temporary file in its folder.
long writeReplacing(const QString& target, const QByteArray& bytes)
{
    // These checks come before anything is written, so that a folder in the target's place, a
    // missing parent folder and a read-only target each get their own status.
    const QFileInfo info(target);
    if (info.isDir())
        return vb::ErrPathFileAccess;
    if (!QFileInfo(info.absolutePath()).isDir())
        return vb::ErrPathNotFound;
    // The final rename needs rights on the folder only, so without this test a write-protected
    // target would be replaced.
    if (info.exists() && !info.isWritable())
        return vb::ErrPermissionDenied;
    QSaveFile f(target);
    if (!f.open(QIODevice::WriteOnly))
        return errnoStatus(errno ? errno : EACCES);
    if (f.write(bytes) != bytes.size()) {
        // errno is kept before cancelWriting, which may change it. A short write with no errno
        // counts as a full disk.
        const int e = errno;
        f.cancelWriting();
        return errnoStatus(e ? e : ENOSPC);
    }
    // Only commit puts the new content in place; until then the target still holds the old bytes.
    if (!f.commit())
        return errnoStatus(errno ? errno : EACCES);
    return 0;
}

} // namespace

long gfFileCopy(const std::string& source, const std::string& destination)
{
    // The whole source is read into memory before the target is touched. The status is returned as
    // well as shown, so callers need no message of their own.
    long status = 0;
    QFile in(q(source));
    if (!QFileInfo(q(source)).isFile()) {
        status = vb::ErrFileNotFound;
    } else if (!in.open(QIODevice::ReadOnly)) {
        status = vb::ErrPermissionDenied;
    } else {
        status = writeReplacing(q(destination), in.readAll());
    }
    switch (status) {
    case 0:
        break;
    case vb::ErrDiskFull:
        forms::MsgBox("ディスク領域が不足しています。", forms::vbExclamation);
        break;
    case vb::ErrPermissionDenied:
        forms::MsgBox("ファイルロックがかけられています。", forms::vbExclamation);
        break;
    case vb::ErrPathFileAccess:
        gfCheckPathDrive(destination);
        break;
    default:
        forms::MsgBox("ファイルコピーに失敗しました。", forms::vbExclamation);
        break;
    }
    return status;
}

long gfNotExistFile(const std::string& path, int attributes)
{
    const auto cut = path.find_last_of('/');
    const QString folder =
        cut == std::string::npos ? QDir::currentPath() : q(path.substr(0, cut + 1));
    const QString pattern = cut == std::string::npos ? q(path) : q(path.substr(cut + 1));
    QDir dir(folder);
    if (!dir.exists())
        return -1;
    QDir::Filters filters = QDir::Files;
    // With this bit and a path ending in "/", an existing folder yields at least its "." entry, so
    // even an empty folder counts as found. gfInitialize tests for its TEMP folder this way.
    if (attributes & vbDirectory)
        filters |= QDir::Dirs; // includes "." and "..", as Dir() does
    if (attributes & (vbHidden | vbSystem))
        filters |= QDir::Hidden | QDir::System;
    const QStringList names =
        pattern.isEmpty()
            ? dir.entryList(filters)
            : dir.entryList(QStringList{pattern}, filters); // name filters ignore case, as Dir()
    return names.isEmpty() ? -1 : 0;
}

std::string gfFindFile(const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    return QFileInfo(q(path)).isFile() ? path : std::string{};
}

long gfLoadFileBytes(Bytes& bytes, const std::string& path)
{
    QFile f(q(path));
    if (!QFileInfo(q(path)).isFile())
        return vb::ErrFileNotFound;
    if (!f.open(QIODevice::ReadOnly))
        return vb::ErrPermissionDenied;
    if (f.size() < 1)
        return -1;
    // The caller's array is replaced only here, after every check has passed.
    const QByteArray all = f.readAll();
    bytes.assign(all.begin(), all.end());
    return 0;
}

long gfSaveFileBytes(const Bytes& bytes, const std::string& folder, const std::string& name)
{
    return writeReplacing(
        q(folder + "/" + name),
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

long gfGetChunk(Bytes& bytes, ado::Field& field)
{
    try {
        if (!(field.Attributes() & ado::adFldLong))
            return -1;
        // The full size is requested in one GetChunk call, so one call fetches the whole value.
        // Errors thrown by the field become the return value.
        const long size = field.ActualSize();
        if (size <= 0)
            return -1;
        const vb::Bytes chunk = field.GetChunk(size);
        bytes.assign(chunk.begin(), chunk.end());
        return 0;
    } catch (const vb::Error& e) {
        return e.number();
    }
}

long gfPutChunk(const Bytes& bytes, ado::Field& field)
{
    try {
        if (!(field.Attributes() & ado::adFldLong))
            return -1;
        if (bytes.empty())
            return vb::ErrSubscript; // an array without bounds
        field.AppendChunk(vb::Bytes(bytes.begin(), bytes.end()));
        return 0;
    } catch (const vb::Error& e) {
        return e.number();
    }
}

// Only the FAT family looks at the device name: vfat on /dev/sdb1 is removable, vfat on
// /dev/nvme0n1p1 is fixed. An ext4 volume on /dev/sdb1 is fixed too, as is any other named type
// not listed.
DriveType driveTypeOf(const std::string& fs, const std::string& device)
{
    static const char* network[] = {"nfs",   "nfs4",       "cifs", "smb3", "smbfs",
                                    "sshfs", "fuse.sshfs", "9p",   "afs"};
    for (const char* n : network)
        if (fs == n)
            return dtNetwork;
    if (fs == "iso9660" || fs == "udf")
        return dtCDRom;
    if (fs == "tmpfs" || fs == "ramfs")
        return dtRamDisk;
    if (fs == "vfat" || fs == "exfat" || fs == "msdos")
        return device.rfind("/dev/sd", 0) == 0 || device.rfind("/dev/mmc", 0) == 0 ? dtRemovable
                                                                                   : dtFixed;
    if (fs.empty())
        return dtUnknown;
    return dtFixed;
}

long gfCheckDrive(const std::string& drive)
{
    const QFileInfo info(q(drive));
    if (drive.empty() || !info.exists()) {
        forms::MsgBox("指定されたドライブが存在しません。", forms::vbInformation);
        return -1;
    }
    const QStorageInfo volume(q(drive));
    const DriveType type =
        driveTypeOf(volume.fileSystemType().toStdString(), volume.device().toStdString());
    // Removable, fixed, network and RAM volumes are refused only when not ready. CD-ROM and
    // unknown types are refused even when ready.
    const bool ready = volume.isValid() && volume.isReady();
    const char* message = nullptr;
    switch (type) {
    case dtRemovable:
        if (!ready)
            message =
                "メディアの準備が出来ていません。\r\nメディアを挿入後、再度実行してください。";
        break;
    case dtFixed:
        if (!ready)
            message = "指定のドライブにアクセスできません。";
        break;
    case dtNetwork:
        if (!ready)
            message = "ネットワークドライブが認識できません。";
        break;
    case dtCDRom:
        message = "ＣＤ－ＲＯＭドライブは使用できません。";
        break;
    case dtRamDisk:
        if (!ready)
            message = "RAMディスクドライブの準備が出来ていません。";
        break;
    default:
        message = "不明なドライブです。";
        break;
    }
    // No message means that no case objected to the volume.
    if (!message)
        return 0;
    forms::MsgBox(message, forms::vbExclamation);
    return -1;
}

long gfCheckPathDrive(const std::string& path)
{
    // The volume of the nearest folder of the path that exists.
    QString p = QFileInfo(q(path)).absoluteFilePath();
    // Strips one name at a time, since a destination may not exist yet: for "/mnt/usb/new/a.mdb"
    // with only "/mnt/usb" present, "a.mdb" goes first, then "new". The root always exists, so the
    // loop ends there at the latest.
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const int cut = p.lastIndexOf(QLatin1Char('/'));
        p = cut <= 0 ? QStringLiteral("/") : p.left(cut);
    }
    // With no folder to go by, the path is passed on as given, and gfCheckDrive reports an empty
    // one as a missing drive.
    if (p.isEmpty())
        return gfCheckDrive(path);
    return gfCheckDrive(QStorageInfo(p).rootPath().toStdString());
}

} // namespace Mod_File
