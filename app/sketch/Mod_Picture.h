#pragma once

// Stored photos: a picture file's bytes kept in a long binary column of a
// record (selected by 管理番号), shown in an image box or on a report page,
// and cleared. Only files that are pictures the program can show are ever
// stored: read by Qt's readers, or else by the picture converter module.

#include "gdi/Metafile.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sketch {
class ImageBox;
}
namespace forms {
class CommonDialog;
}
namespace report {
class Image;
}

namespace Mod_Picture {

// The memory a picture may take while it is decoded: 512 MB.
inline constexpr std::int64_t kMaxDecodeBytes = 512LL * 1024 * 1024;

// The largest picture: as many pixels as a reader that cannot scale while
// it decodes holds in that memory (four bytes each), 128 megapixels; a
// 108 megapixel camera photo is within it. A picture claiming more is
// refused before any pixel is decoded.
inline constexpr qint64 kMaxPicturePixels = kMaxDecodeBytes / 4;

// The largest picture file taken in: what the decoding memory holds.
inline constexpr std::int64_t kMaxPictureBytes = kMaxDecodeBytes;

// A picture is held for display with at most this many pixels: a larger one
// (a phone's 50 or 108 megapixel photo) is read scaled down, keeping its
// aspect, so that showing it takes a bounded amount of memory. The stored
// bytes are the file's, whole.
inline constexpr qint64 kMaxShownPixels = 16LL * 1024 * 1024;

// Why a picture was refused (besides -1, no such file).
inline constexpr long kPictureEmpty = -3;
inline constexpr long kPictureTooLarge = -4;
inline constexpr long kPictureUnreadable = -5;
inline constexpr long kPictureNoConverter = -6;
// A picture of a format that is read, but damaged (cut short, corrupt).
inline constexpr long kPictureDamaged = -7;

// Whether a status is a stored picture's that cannot be shown (its bytes
// are there: the photo counts as stored and can be removed).
inline bool cannotBeShown(long status)
{
    return status == kPictureUnreadable || status == kPictureTooLarge || status == kPictureNoConverter ||
           status == kPictureDamaged;
}

// A picture read for display as above: status 0 and the image, or one of
// the refusals kPictureTooLarge, kPictureUnreadable (no picture of a format
// read here), kPictureDamaged, kPictureNoConverter (a format only the
// missing converter reads). A Windows metafile also keeps its vectors, for
// boxes that draw it at their own resolution; its image is drawn at
// kMetafileSide pixels along its longer side, enough for a photo box on a
// printed page.
struct DecodedPicture
{
    long status = kPictureUnreadable;
    QImage image;
    std::shared_ptr<const gdi::Metafile> metafile;
};
inline constexpr int kMetafileSide = 2400;
// `name` is the file's name, for formats known by their extension alone.
// `shownAt`, when given, is the most pixels the picture is ever shown at
// (an image box's): a JPEG is then decoded straight to the least of its
// 1/2, 1/4, 1/8 sizes that still fills it, a camera photo in a form's box
// in a fraction of the time and memory of its whole pixels.
DecodedPicture decodePicture(const QByteArray& bytes, const QString& name = {}, QSize shownAt = {});

// The picture that bytes hold, read for display as above; null when it
// cannot be shown.
QImage gfDecodePicture(const QByteArray& bytes);

// The file's bytes into the column of the record: 0 stored; -1 no file or
// no record; kPictureEmpty, kPictureTooLarge or kPictureUnreadable for a file
// refused; otherwise the failing step's error number. No message.
long gfStorePicture(const std::string& table, const std::string& column, long sysId,
                    const std::string& path);

// The stored picture of the record: 0 loaded; kPictureUnreadable,
// kPictureTooLarge or kPictureNoConverter when it cannot be shown (after the
// message; an image box is emptied); -1 no record; -2 no bytes; otherwise
// the read's error number. `picture` is untouched unless 0.
long gfLoadPicture(const std::string& table, const std::string& column, long sysId,
                   QImage& picture);
long gfLoadPicture(const std::string& table, const std::string& column, long sysId,
                   sketch::ImageBox& image);
// The stored picture into a report's image control, as above; a JPEG photo
// brings its file along, which the PDF then holds as it stands.
long gfLoadPicture(const std::string& table, const std::string& column, long sysId,
                   report::Image& image);

// Shows a picture file in the box: 0 shown; -1 when it cannot be (the box is
// emptied after the message that says why).
long gfShowPictureFile(const std::string& path, sketch::ImageBox& image);

// Empties the column of the record; the update's status.
long gfClearPicture(const std::string& table, const std::string& column, long sysId);

// Taking a photo in from a file, as the photo forms do: the file is checked,
// its bytes stored and then shown. A refused file gets a message saying why
// and changes neither the record nor the box; a failed store is told too.
// 0 stored, else the status of the check or of the store.
long gfTakePicture(const std::string& table, const std::string& column, long sysId,
                   const std::string& path, sketch::ImageBox& image);

// The photo forms' open dialog on `dialog`: picture files, no read-only
// box. The chosen path, or nothing when the user cancelled.
std::optional<std::string> choosePictureFile(forms::CommonDialog& dialog);

// The message telling the user why a picture file was refused; empty for 0.
std::string refusalMessage(long status);

} // namespace Mod_Picture
