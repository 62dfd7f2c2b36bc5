#include "sketch/Mod_Picture.h"

#include "core/Mod_DBIO.h"
#include "forms/CommonDialog.h"
#include "forms/MsgBox.h"
#include "sketch/ImageBox.h"
#include "vb/Error.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace Mod_Picture {

namespace {

const char* const kUnreadable = "表示できない画像フォーマットです";

std::string whereKey(long sysId)
{
    return " WHERE 管理番号=" + std::to_string(sysId);
}

// A picture file read once and checked: what is stored is what was shown.
struct PictureFile
{
    long status = 0;
    QByteArray bytes;
    QImage image;
};

PictureFile readPictureFile(const std::string& path)
{
    PictureFile f;
    const QFileInfo info(QString::fromStdString(path));
    if (path.empty() || !info.isFile()) {
        f.status = -1;
        return f;
    }
    // The size is judged before anything is read.
    if (info.size() == 0) {
        f.status = kPictureEmpty;
        return f;
    }
    if (info.size() > kMaxPictureBytes) {
        f.status = kPictureTooLarge;
        return f;
    }
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        f.status = 75; // path/file access error
        return f;
    }
    f.bytes = file.read(kMaxPictureBytes + 1);
    if (f.bytes.isEmpty()) {
        f.status = kPictureEmpty;
        return f;
    }
    if (f.bytes.size() > kMaxPictureBytes) {
        f.status = kPictureTooLarge;
        return f;
    }
    f.image = gfDecodePicture(f.bytes);
    if (f.image.isNull())
        f.status = kPictureUnreadable;
    return f;
}

long storeBytes(const std::string& table, const std::string& column, long sysId,
                const QByteArray& bytes)
{
    try {
        if (!Mod_DBIO::gAdoCon)
            return -1;
        const vb::Bytes value(bytes.begin(), bytes.end());
        const long changed = Mod_DBIO::gAdoCon->Execute(
            "UPDATE " + table + " SET " + column + "=?" + whereKey(sysId), {vb::Variant(value)});
        return changed > 0 ? 0 : -1;
    } catch (const vb::Error& e) {
        return e.number();
    }
}

void showMessage(const std::string& text)
{
    forms::MsgBox(text, forms::vbOKOnly);
}

} // namespace

QImage gfDecodePicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()) {
        // Halved until it fits: a JPEG then decodes straight to that size
        // (its own 1/2, 1/4, 1/8 steps), quickly and without ever holding
        // the whole picture; the display never needs more.
        int d = 1;
        const auto side = [&d](int n) { return (n + d - 1) / d; };
        while (qint64(side(size.width())) * side(size.height()) > kMaxShownPixels && d < 1024)
            d *= 2;
        if (d > 1)
            reader.setScaledSize(QSize(side(size.width()), side(size.height())));
    }
    // A reader that cannot scale while it decodes holds the whole picture
    // for a moment: room for the largest a camera makes (108 megapixels at
    // four bytes), which the 20 MB file limit keeps within reach.
    reader.setAllocationLimit(512);
    return reader.read();
}

std::optional<std::string> choosePictureFile(forms::CommonDialog& dialog)
{
    constexpr long kHideReadOnly = 4;
    try {
        dialog.CancelError = true;
        dialog.Flags = kHideReadOnly;
        dialog.Filter = "ピクチャーファイル|*.bmp;*.jpg;*.jpeg;*.jiff;*.fpx;*.pcd;*.tif;*.tiff";
        dialog.FilterIndex = 1;
        dialog.FileName.clear();
        dialog.ShowOpen();
    } catch (const vb::Error&) {
        return std::nullopt; // cancelled
    }
    return dialog.FileName;
}

std::string refusalMessage(long status)
{
    switch (status) {
    case 0:
        return {};
    case -1:
        return "ファイルが見つかりません。";
    case kPictureEmpty:
        return "ファイルが空（0バイト）のため取り込めません。";
    case kPictureTooLarge:
        return "20MBを超えるファイルは取り込めません。";
    case kPictureUnreadable:
        return kUnreadable;
    default:
        return "ファイルを読み込めません。";
    }
}

long gfStorePicture(const std::string& table, const std::string& column, long sysId,
                    const std::string& path)
{
    const PictureFile f = readPictureFile(path);
    if (f.status != 0)
        return f.status;
    return storeBytes(table, column, sysId, f.bytes);
}

long gfLoadPicture(const std::string& table, const std::string& column, long sysId,
                   QImage& picture)
{
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, "SELECT " + column + " FROM " + table +
                                                   whereKey(sysId),
                                           Mod_DBIO::gAdoCon);
        s != 0)
        return s;
    if (rs->eof()) {
        Mod_DBIO::gfCloseRecordset(rs);
        return -1;
    }
    const vb::Variant value = rs->Fields(0).Value();
    Mod_DBIO::gfCloseRecordset(rs);
    const vb::Bytes* bytes = value.get<vb::Bytes>();
    if (!bytes || bytes->empty())
        return -2;
    const QImage decoded = gfDecodePicture(QByteArray(reinterpret_cast<const char*>(bytes->data()),
                                             static_cast<qsizetype>(bytes->size())));
    // Bytes that hold no picture are a failure, told once, and not a loaded
    // picture.
    if (decoded.isNull()) {
        showMessage(kUnreadable);
        return kPictureUnreadable;
    }
    picture = decoded;
    return 0;
}

long gfLoadPicture(const std::string& table, const std::string& column, long sysId,
                   sketch::ImageBox& image)
{
    QImage picture;
    const long status = gfLoadPicture(table, column, sysId, picture);
    if (status == 0 || status == kPictureUnreadable)
        image.setPicture(picture);
    return status;
}

long gfShowPictureFile(const std::string& path, sketch::ImageBox& image)
{
    const PictureFile f = readPictureFile(path);
    if (f.status != 0) {
        image.setPicture({});
        showMessage(refusalMessage(f.status));
        return -1;
    }
    image.setPicture(f.image);
    return 0;
}

long gfClearPicture(const std::string& table, const std::string& column, long sysId)
{
    return Mod_DBIO::gfExecuteSQL(" UPDATE " + table + " SET " + column + "=NULL" +
                                      whereKey(sysId),
                                  Mod_DBIO::gAdoCon);
}

long gfTakePicture(const std::string& table, const std::string& column, long sysId,
                   const std::string& path, sketch::ImageBox& image)
{
    const PictureFile f = readPictureFile(path);
    if (f.status != 0) {
        showMessage(refusalMessage(f.status));
        return f.status;
    }
    if (long s = storeBytes(table, column, sysId, f.bytes); s != 0) {
        forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
        return s;
    }
    image.setPicture(f.image);
    return 0;
}

} // namespace Mod_Picture
