#include "sketch/ImageBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace sketch {

ImageBox::ImageBox(QWidget* parent) : QFrame(parent)
{
    setAcceptDrops(true);
    setFrameShape(QFrame::NoFrame);
}

void ImageBox::setPicture(const QImage& picture, std::shared_ptr<const gdi::Metafile> metafile)
{
    m_picture = picture;
    m_metafile = picture.isNull() ? nullptr : std::move(metafile);
    m_shown = QImage();
    update();
}

QSize ImageBox::shownPixels() const
{
    const qreal ratio = devicePixelRatioF();
    const QSize area = contentsRect().size();
    return QSize(int(std::ceil(area.width() * ratio)), int(std::ceil(area.height() * ratio)));
}

QString ImageBox::droppedPath(const QMimeData& data)
{
    // File managers offer the files also as text (their addresses), so the
    // file list is asked first; a text alone is taken as a path.
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls())
            if (url.isLocalFile())
                return url.toLocalFile();
        return {};
    }
    if (data.hasText()) {
        const QString text = data.text().trimmed();
        if (text.startsWith(QLatin1String("file:"))) {
            const QUrl url(text.section(QLatin1Char('\n'), 0, 0).trimmed());
            return url.isLocalFile() ? url.toLocalFile() : QString();
        }
        return text;
    }
    return {};
}

void ImageBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = contentsRect();
    const QSize size = m_picture.size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.left() + (area.width() - size.width()) / 2,
                       area.top() + (area.height() - size.height()) / 2, size.width(),
                       size.height());
    if (m_metafile) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(target, Qt::white);
        m_metafile->play(p, target);
        return;
    }
    // Scaled with the image's own smooth filter, which averages every
    // pixel a shown pixel covers: a painter's transform samples a few,
    // and a photo shrunk that way shows jagged edges and grain.
    if (m_shown.size() != size)
        m_shown = m_picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawImage(target.topLeft(), m_shown);
}

void ImageBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && !droppedPath(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ImageBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData() && !droppedPath(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ImageBox::dropEvent(QDropEvent* event)
{
    const QString path = event->mimeData() ? droppedPath(*event->mimeData()) : QString();
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    emit OLEDragDrop(path);
}

} // namespace sketch
