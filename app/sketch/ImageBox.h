#pragma once

// The image control of the photo forms: shows a picture scaled into its
// box (aspect kept, centred) and takes files dropped on it, reporting the
// path the drop names.

#include "gdi/Metafile.h"

#include <QFrame>
#include <QImage>

#include <memory>

class QMimeData;

namespace sketch {

class ImageBox : public QFrame
{
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    const QImage& Picture() const { return m_picture; }
    // A null image empties the box. A metafile, when given, is drawn as
    // vectors at the box's own size; the image stands for it elsewhere.
    void setPicture(const QImage& picture, std::shared_ptr<const gdi::Metafile> metafile = {});
    const std::shared_ptr<const gdi::Metafile>& Metafile() const { return m_metafile; }
    // The most device pixels a picture is shown at in the box: a picture
    // held at this size or larger shows as sharp as the screen allows.
    QSize shownPixels() const;

    // The path a drop names: its first local file, else its text (a
    // "file:" address taken as the file's path); empty when it names none.
    static QString droppedPath(const QMimeData& data);

signals:
    // A drop that names a path; the form decides what to do with it.
    void OLEDragDrop(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage m_picture;
    std::shared_ptr<const gdi::Metafile> m_metafile;
    // The picture shrunk (or grown) smoothly to the size last shown.
    mutable QImage m_shown;
};

} // namespace sketch
