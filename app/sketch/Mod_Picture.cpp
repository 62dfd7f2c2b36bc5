#include "sketch/Mod_Picture.h"

#include "core/Mod_DBIO.h"
#include "forms/CommonDialog.h"
#include "forms/MsgBox.h"
#include "report/JpegFile.h"
#include "report/ReportControl.h"
#include "sketch/ImageBox.h"
#include "sketch/PhotoConverter.h"
#include "vb/Error.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Mod_Picture {

namespace {

const char* const kUnreadable = "表示できない画像フォーマットです";
const char* const kTooLarge = "読み込み画像が大きくて読み込みができません。";
const char* const kDamaged = "読み込み画像が不正で読み込みができません。";
const char* const kNoConverter = "画像加工DLL(CSLIB30.DLL)がありません";

// Time the converter may take for one picture.
constexpr std::uint32_t kMaxConvertMilliseconds = 15000;

std::string whereKey(long sysId)
{
    return " WHERE 管理番号=" + std::to_string(sysId);
}

// Bytes seen as a byte array without a copy, while they live.
QByteArray lent(const vb::Bytes& bytes)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A picture file read once and checked: what is stored is what was shown.
// Its bytes are read straight into the form the data layer binds, and lent
// to the decoder: a camera's file is tens of megabytes, and each copy of it
// costs as much as decoding the photo for a box.
struct PictureFile
{
    long status = 0;
    vb::Bytes bytes;
    QImage image;
    std::shared_ptr<const gdi::Metafile> metafile;
};

// `shownAt`: the pixels the picture is shown at, when only shown (see
// decodePicture).
PictureFile readPictureFile(const std::string& path, QSize shownAt = {})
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
    // Read into a buffer of the file's size (one byte more tells a file
    // that grew since): asked for the whole limit at once, the device
    // would first take the limit's memory.
    const auto readInto = [&file](vb::Bytes& into, std::size_t from) {
        const qint64 n = file.read(reinterpret_cast<char*>(into.data() + from), qint64(into.size() - from));
        return from + std::size_t(std::max<qint64>(0, n));
    };
    constexpr std::size_t kLimit = std::size_t(kMaxPictureBytes) + 1;
    f.bytes.resize(std::size_t(info.size()) + 1);
    std::size_t got = readInto(f.bytes, 0);
    while (got == f.bytes.size() && got < kLimit) {
        f.bytes.resize(std::min(kLimit, 2 * got));
        got = readInto(f.bytes, got);
    }
    f.bytes.resize(got);
    if (f.bytes.empty()) {
        f.status = kPictureEmpty;
        return f;
    }
    if (f.bytes.size() > std::size_t(kMaxPictureBytes)) {
        f.status = kPictureTooLarge;
        return f;
    }
    DecodedPicture d = decodePicture(lent(f.bytes), info.fileName(), shownAt);
    f.status = d.status;
    f.image = std::move(d.image);
    f.metafile = std::move(d.metafile);
    return f;
}

long storeBytes(const std::string& table, const std::string& column, long sysId, vb::Bytes bytes)
{
    try {
        if (!Mod_DBIO::gAdoCon)
            return -1;
        // The file's bytes themselves go to the statement, never copied.
        std::vector<vb::Variant> params;
        params.emplace_back(std::move(bytes));
        const long changed = Mod_DBIO::gAdoCon->Execute(
            "UPDATE " + table + " SET " + column + "=?" + whereKey(sysId), params);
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

namespace {

// A JPEG whose coded data stop short of the end-of-image marker was cut
// off: Qt's reader shows it anyway, its missing part grey.
bool jpegCutShort(const QByteArray& b)
{
    const auto at = [&b](qsizetype i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return false;
    qsizetype i = 2;
    while (i + 1 < b.size()) {
        if (at(i) != 0xFF)
            return true; // the segments lose their thread
        const unsigned char marker = at(i + 1);
        if (marker == 0xFF) {
            ++i; // fill byte
            continue;
        }
        if (marker == 0xD9)
            return false;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (i + 3 >= b.size())
            return true;
        const qsizetype length = (qsizetype(at(i + 2)) << 8) | at(i + 3);
        if (length < 2 || i + 2 + length > b.size())
            return true;
        i += 2 + length;
        if (marker == 0xDA) {
            // Coded data: a marker inside it is only a restart or the next
            // segment; the picture is whole once the end marker follows.
            // Sought from the file's end, where it lies, not through the
            // megabytes of a camera photo's coded data.
            const qsizetype end = b.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
            return end < i;
        }
    }
    return true;
}

// A bitmap whose rows stop short of what its header gives: Qt's reader
// shows the rows it has, the rest black. Only uncompressed rows are judged.
bool bitmapCutShort(const QByteArray& b)
{
    if (b.size() < 34 || b[0] != 'B' || b[1] != 'M')
        return false;
    const auto u = [&b](qsizetype at, int n) {
        quint64 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(b[at + i]);
        return v;
    };
    const quint64 offset = u(10, 4), header = u(14, 4);
    if (header < 40)
        return false;
    const qint64 width = qint32(u(18, 4)), height = qint32(u(22, 4));
    const quint64 bits = u(28, 2), compression = u(30, 4);
    if ((compression != 0 && compression != 3) || width <= 0 || bits == 0)
        return false;
    const quint64 stride = (quint64(width) * bits + 31) / 32 * 4;
    return offset + stride * quint64(std::llabs(height)) > quint64(b.size());
}

// The size a JPEG's frame header declares; invalid when none is found. The
// image library refuses sides beyond its own limit (65500) before it tells
// the size, so a picture too large for it would pass for an unknown format.
QSize jpegDeclaredSize(const QByteArray& b)
{
    const auto at = [&b](qsizetype i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return {};
    qsizetype i = 2;
    while (i + 3 < b.size()) {
        if (at(i) != 0xFF)
            return {};
        const unsigned char marker = at(i + 1);
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const qsizetype length = (qsizetype(at(i + 2)) << 8) | at(i + 3);
        // Start of frame: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            if (i + 8 >= b.size())
                return {};
            const int height = (at(i + 5) << 8) | at(i + 6);
            const int width = (at(i + 7) << 8) | at(i + 8);
            return {width, height};
        }
        if (marker == 0xDA || length < 2)
            return {};
        i += 2 + length;
    }
    return {};
}

// The step (1, 2, 4 or 8) a JPEG of `stored` pixels, turned upright by
// `turn`, may be decoded down by and still fill `shownAt` (aspect kept).
int jpegShrinkFor(QSize stored, QImageIOHandler::Transformations turn, QSize shownAt)
{
    if (!shownAt.isValid() || shownAt.isEmpty())
        return 1;
    const QSize upright = turn.testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed() : stored;
    const QSize fitted = upright.scaled(shownAt, Qt::KeepAspectRatio);
    int d = 1;
    while (d < 8 && upright.width() / (2 * d) >= fitted.width() && upright.height() / (2 * d) >= fitted.height())
        d *= 2;
    return d;
}

} // namespace

DecodedPicture decodePicture(const QByteArray& bytes, const QString& name, QSize shownAt)
{
    DecodedPicture out;
    if (bytes.isEmpty())
        return out;
    if (gdi::Metafile::looksLike(bytes)) {
        // Vectors: drawn at the size they are shown, never as the few pixels
        // of their nominal size.
        out.metafile = gdi::Metafile::read(bytes);
        if (!out.metafile) {
            out.status = kPictureDamaged;
            return out;
        }
        const QSizeF inches = out.metafile->inches();
        const double scale = kMetafileSide / std::max(inches.width(), inches.height());
        out.image = out.metafile->render(
            QSize(std::max(1, int(std::lround(inches.width() * scale))), std::max(1, int(std::lround(inches.height() * scale)))));
        out.status = out.image.isNull() ? kPictureTooLarge : 0;
        return out;
    }
    if (const QSize declared = jpegDeclaredSize(bytes);
        declared.isValid() && qint64(declared.width()) * declared.height() > kMaxPicturePixels) {
        out.status = kPictureTooLarge;
        return out;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // A format Qt's readers know by its signature: what they cannot read of
    // it is damage, not a format nobody reads.
    const bool known = reader.canRead();
    if (known) {
        const QSize size = reader.size();
        if (size.isValid()) {
            if (qint64(size.width()) * size.height() > kMaxPicturePixels) {
                out.status = kPictureTooLarge;
                return out;
            }
            // Halved until it fits: a JPEG then decodes straight to that
            // size (its own 1/2, 1/4, 1/8 steps), quickly and without ever
            // holding the whole picture; the display never needs more.
            int d = 1;
            const auto side = [&d](int n) { return (n + d - 1) / d; };
            while (qint64(side(size.width())) * side(size.height()) > kMaxShownPixels && d < 1024)
                d *= 2;
            const int shrink = reader.format() == "jpeg" ? jpegShrinkFor(size, reader.transformation(), shownAt) : 1;
            if (shrink > d) {
                // The reader picks its step from the whole ratio of the
                // sides, so the size asked for is rounded down: rounded up,
                // it would decode at twice the size and then drop pixels.
                d = shrink;
                reader.setScaledSize(QSize(std::max(1, size.width() / d), std::max(1, size.height() / d)));
            } else if (d > 1) {
                reader.setScaledSize(QSize(side(size.width()), side(size.height())));
            }
        }
        if ((reader.format() == "jpeg" && jpegCutShort(bytes)) || (reader.format() == "bmp" && bitmapCutShort(bytes))) {
            out.status = kPictureDamaged;
            return out;
        }
        // A reader that cannot scale while it decodes holds the whole
        // picture for a moment, within the decoding memory.
        reader.setAllocationLimit(int(kMaxDecodeBytes / (1024 * 1024)));
        out.image = reader.read();
        if (!out.image.isNull()) {
            out.status = 0;
            return out;
        }
    }
    // What Qt's readers cannot read goes to the converter.
    const sketch::ConvertedPicture c = sketch::convertPicture(
        bytes, name,
        {std::uint64_t(kMaxPicturePixels), 65535, std::uint64_t(kMaxDecodeBytes), kMaxConvertMilliseconds,
         std::uint64_t(kMaxShownPixels)});
    switch (c.result) {
    case sketch::ConvertResult::Converted:
        out.status = 0;
        out.image = c.image;
        break;
    case sketch::ConvertResult::TooLarge:
        out.status = kPictureTooLarge;
        break;
    case sketch::ConvertResult::Damaged:
        out.status = kPictureDamaged;
        break;
    case sketch::ConvertResult::NoConverter:
        out.status = known ? kPictureDamaged : kPictureNoConverter;
        break;
    case sketch::ConvertResult::Unreadable:
        out.status = known ? kPictureDamaged : kPictureUnreadable;
        break;
    }
    return out;
}

QImage gfDecodePicture(const QByteArray& bytes)
{
    return decodePicture(bytes).image;
}

std::optional<std::string> choosePictureFile(forms::CommonDialog& dialog)
{
    constexpr long kHideReadOnly = 4;
    try {
        dialog.CancelError = true;
        dialog.Flags = kHideReadOnly;
        // PNG is taken as well as the older kinds: the list names it too.
        dialog.Filter = "ピクチャーファイル|*.bmp;*.jpg;*.jpeg;*.jiff;*.fpx;*.pcd;*.tif;*.tiff;*.png";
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
        return kTooLarge;
    case kPictureUnreadable:
        return kUnreadable;
    case kPictureDamaged:
        return kDamaged;
    case kPictureNoConverter:
        return kNoConverter;
    default:
        return "ファイルを読み込めません。";
    }
}

long gfStorePicture(const std::string& table, const std::string& column, long sysId,
                    const std::string& path)
{
    PictureFile f = readPictureFile(path);
    if (f.status != 0)
        return f.status;
    return storeBytes(table, column, sysId, std::move(f.bytes));
}

namespace {

// `jpeg`, when given, gets the stored bytes where they are a JPEG file that
// a PDF can carry as it stands.
long loadDecoded(const std::string& table, const std::string& column, long sysId,
                 DecodedPicture& out, QByteArray* jpeg = nullptr, QSize shownAt = {})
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
    // The column's bytes are read where they lie, not copied once more.
    DecodedPicture decoded = decodePicture(QByteArray::fromRawData(
        reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size())), {}, shownAt);
    // Bytes that cannot be shown are a failure, told once, and not a loaded
    // picture.
    if (decoded.status != 0) {
        showMessage(refusalMessage(decoded.status));
        return decoded.status;
    }
    out = std::move(decoded);
    if (jpeg) {
        const QByteArray file(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
        *jpeg = report::readJpegFile(file) ? file : QByteArray();
    }
    return 0;
}

} // namespace

long gfLoadPicture(const std::string& table, const std::string& column, long sysId,
                   QImage& picture)
{
    DecodedPicture decoded;
    const long status = loadDecoded(table, column, sysId, decoded);
    if (status == 0)
        picture = decoded.image;
    return status;
}

long gfLoadPicture(const std::string& table, const std::string& column, long sysId,
                   report::Image& image)
{
    DecodedPicture decoded;
    QByteArray jpeg;
    const long status = loadDecoded(table, column, sysId, decoded, &jpeg);
    if (status == 0) {
        image.Picture = decoded.image;
        image.PictureFile = jpeg;
        image.PictureMetafile = decoded.metafile;
    }
    return status;
}

long gfLoadPicture(const std::string& table, const std::string& column, long sysId,
                   sketch::ImageBox& image)
{
    DecodedPicture decoded;
    const long status = loadDecoded(table, column, sysId, decoded, nullptr, image.shownPixels());
    if (status == 0 || cannotBeShown(status))
        image.setPicture(decoded.image, decoded.metafile);
    return status;
}

long gfShowPictureFile(const std::string& path, sketch::ImageBox& image)
{
    const PictureFile f = readPictureFile(path, image.shownPixels());
    if (f.status != 0) {
        image.setPicture({});
        showMessage(refusalMessage(f.status));
        return -1;
    }
    image.setPicture(f.image, f.metafile);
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
    // Only the box shows the picture: it is decoded for the box alone.
    PictureFile f = readPictureFile(path, image.shownPixels());
    if (f.status != 0) {
        showMessage(refusalMessage(f.status));
        return f.status;
    }
    if (long s = storeBytes(table, column, sysId, std::move(f.bytes)); s != 0) {
        forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
        return s;
    }
    image.setPicture(f.image, f.metafile);
    return 0;
}

} // namespace Mod_Picture
