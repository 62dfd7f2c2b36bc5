#include "gdi/Picture.h"

#include "gdi/PictureBox.h"

#include <QFile>
#include <QImageReader>

namespace gdi {

LoadedPicture loadPicture(const std::string& path)
{
    LoadedPicture result;
    {
        // A metafile is held as its records: it is drawn as vectors at
        // whatever size its box has on the screen or the printer's page.
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::ReadOnly) && Metafile::looksLike(file.peek(64))) {
            constexpr qint64 kLargestMetafile = 64LL * 1024 * 1024;
            if (file.size() > kLargestMetafile) {
                result.fault = PictureFault::TooLarge;
                return result;
            }
            result.metafile = Metafile::read(file.readAll());
            if (!result.metafile)
                result.fault = PictureFault::Invalid;
            return result;
        }
    }
    QImageReader reader(QString::fromStdString(path));
    if (!reader.canRead()) {
        result.fault = PictureFault::Invalid;
        return result;
    }
    const QSize size = reader.size();
    // Four bytes a pixel; above this the picture cannot be held.
    constexpr qint64 kLargest = qint64(256) * 1024 * 1024;
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > kLargest) {
        result.fault = PictureFault::TooLarge;
        return result;
    }
    if (!reader.read(&result.image) || result.image.isNull()) {
        result.image = QImage();
        result.fault = reader.error() == QImageReader::InvalidDataError && size.isValid()
                           && qint64(size.width()) * size.height() * 4 > kLargest
                           ? PictureFault::TooLarge
                           : PictureFault::Invalid;
    }
    return result;
}

namespace {

// Puts the painter's origin at the picture's corner, turned by `angle` and
// mirrored by `mode` (1 upside down, 2 sideways, 3 both), so the picture is
// drawn into (0, 0, width, height).
void placePicture(QPainter& p, double left, double top, double width, double height, double angle,
                  int mode)
{
    p.translate(left, top);
    if (std::abs(angle) > 0.5)
        p.rotate(-angle);
    const bool flipX = mode == 2 || mode == 3;
    const bool flipY = mode == 1 || mode == 3;
    p.translate(flipX ? width : 0, flipY ? height : 0);
    p.scale(flipX ? -1 : 1, flipY ? -1 : 1);
}

} // namespace

void drawPicture(PictureBox& box, const QImage& picture, double left, double top, double width, double height,
                 double angle, int mode)
{
    QPainter& p = box.painter();
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    placePicture(p, left, top, width, height, angle, mode);
    p.drawImage(QRectF(0, 0, width, height), picture);
    p.restore();
}

void drawPicture(PictureBox& box, const LoadedPicture& picture, double left, double top, double width,
                 double height, double angle, int mode)
{
    if (!picture.metafile) {
        drawPicture(box, picture.image, left, top, width, height, angle, mode);
        return;
    }
    QPainter& p = box.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    placePicture(p, left, top, width, height, angle, mode);
    picture.metafile->play(p, QRectF(0, 0, width, height));
    p.restore();
}

} // namespace gdi
