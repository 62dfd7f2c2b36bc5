#pragma once

// The documents with stored photos: picture files and other files in the
// test folder, and drops on a photo box as the file manager makes them.

#include "DocumentFixture.h"
#include "sketch/ImageBox.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace contracttest {

class PhotoData : public DocumentData
{
protected:
    // A picture file, dark green, `w` by `h` pixels.
    std::string picture(const char* name, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString path = QString::fromStdString((dir / name).string());
        EXPECT_TRUE(img.save(path));
        return path.toStdString();
    }
    std::string file(const char* name, const QByteArray& bytes)
    {
        QFile f(QString::fromStdString((dir / name).string()));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName().toStdString();
    }
    // Drops files on a photo, as the file manager does.
    static void dropFiles(sketch::ImageBox& box, const std::vector<std::string>& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& p : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(p));
        data.setUrls(urls);
        data.setText(urls.first().toString());
        drop(box, data);
    }
    static void dropText(sketch::ImageBox& box, const std::string& text)
    {
        QMimeData data;
        data.setText(QString::fromStdString(text));
        drop(box, data);
    }
    static void drop(sketch::ImageBox& box, QMimeData& data)
    {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&box, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &drop);
    }
};

} // namespace contracttest
