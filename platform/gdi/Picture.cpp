#include "gdi/Picture.h"

#include "gdi/PictureBox.h"

#include <QImageReader>

namespace gdi {

LoadedPicture loadPicture(const std::string& path)
{
    LoadedPicture result;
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

void drawPicture(PictureBox& box, const QImage& picture, double left, double top, double width, double height,
                 double angle, int mode)
{
    QPainter& p = box.painter();
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.translate(left, top);
    if (std::abs(angle) > 0.5)
        p.rotate(-angle);
    const bool flipX = mode == 2 || mode == 3;
    const bool flipY = mode == 1 || mode == 3;
    p.translate(flipX ? width : 0, flipY ? height : 0);
    p.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    p.drawImage(QRectF(0, 0, width, height), picture);
    p.restore();
}

} // namespace gdi
