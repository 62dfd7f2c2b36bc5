/*
 * Paints the small icons of the report trees at run time instead of loading image files.
 * reportTreeImages picks colours and shapes, folder and note turn them into drawing steps, and
 * drawIcon runs those steps on a transparent 16 by 16 pixmap. Coordinates are therefore pixels
 * from 0 to 15. The callers receive a map from image name to finished icon.
 */
#include "shell/TreeView.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <functional>

namespace shell {

namespace {

QIcon drawIcon(const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
    return QIcon(pm);
}

QIcon folder(bool open, QColor fill)
{
    return drawIcon([=](QPainter& p) {
        p.setPen(QColor(120, 90, 20));
        p.setBrush(fill);
        p.drawRect(1, 4, 13, 10);
        p.drawRect(1, 2, 5, 2);
        if (open) {
            p.setBrush(fill.lighter(130));
            p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
        }
    });
}

QIcon note(bool open, QColor fill, bool tick)
{
    return drawIcon([=](QPainter& p) {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(fill);
        p.drawRect(3, 1, 10, 14);
        p.setPen(QColor(120, 120, 160));
        // Three text lines at y = 4, 7 and 10; the next value, 13, ends the loop. An open note has
        // lines to x = 11, a closed one to x = 9.
        for (int y = 4; y <= 12; y += 3)
            p.drawLine(5, y, open ? 11 : 9, y);
        if (tick) {
            p.setPen(QPen(QColor(0, 140, 0), 2));
            p.drawLine(4, 9, 7, 12);
            p.drawLine(7, 12, 13, 4);
        }
    });
}

} // namespace

std::map<std::string, QIcon> reportTreeImages()
{
    const QColor yellow(240, 210, 100), white(255, 255, 255), grey(200, 200, 200);
    return {
        {"OpenFolder", folder(true, yellow)},
        {"CloseFolder", folder(false, yellow)},
        {"OpenNote", note(true, white, false)},
        {"CloseNote", note(false, white, false)},
        {"OpenConpleton", note(true, white, true)},
        {"CloseConpleton", note(false, white, true)},
        {"OpenDrawing", note(true, QColor(220, 240, 255), false)},
        {"Folder_Reserve", folder(false, grey)},
        {"Note_Reserve", note(false, grey, false)},
    };
}

} // namespace shell
