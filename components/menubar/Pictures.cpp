/*
 * Paints the icons of the menu bands' buttons with QPainter and tells which picture names a menu
 * group offers. picture() has draw() paint a key once on a 24 by 24 transparent canvas, keeps the
 * result as an image and wraps it in a new icon at each call. groupHasPicture() reads a separate
 * table that picture() never looks at, so a caller that wants icons limited to a group has to ask
 * it first.
 */
#include "menubar/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>
#include <set>
#include <vector>

namespace menubar {

namespace {

// The names are matched whole and case counts. They must be spelt like the image names the bands
// look up, or the button gets no icon.
const std::map<int, std::set<std::string>>& lists()
{
    static const std::map<int, std::set<std::string>> l = {
        {1, {"New", "Open", "Close", "Save", "SaveAs", "DxfViewer", "PrintPro", "Print", "End", "UnderConst", "Paper",
             "lt"}},
        {2, {"Select", "SelectCancel", "SelectAll", "Cut", "Copy", "Paste", "Move", "Scale", "Rotate", "Mirror",
             "String", "SelectType", "Group", "LiningUp", "SelectReset", "UnderConst", "lt"}},
        {3, {"UnderConst", "Figure", "String", "Dimension", "lt"}},
        {4, {"Line", "PolyLine", "Triangle", "Rectangle", "Polygon", "Circle", "Arc", "Ellipse", "OvalArc", "String",
             "Arrow", "Dimension", "Drawer", "Picture", "UnderConst", "lt"}},
        {5, {"Load", "Save", "UnderConst", "lt"}},
        {6, {"ZoomAll", "ZoomReturn", "Zoom", "ZoomPaper", "Pan", "MenuBar", "ToolBar", "UnderConst", "lt"}},
        {7, {"Grid", "Snap", "Layer", "Scale", "Group", "DB", "Key", "UnderConst", "lt"}},
        {8, {"Help", "UnderConst"}},
    };
    return l;
}

// Shapes for the drawing keys; the rest show a short mark.
void draw(QPainter& p, const std::string& key)
{
    p.setPen(QPen(Qt::black, 1.5));
    // Leaves a margin of 4 on each side of the 24 by 24 canvas, so the pen's width is not cut off
    // at the edge.
    const QRectF r(4, 4, 16, 16);
    if (key == "Line") {
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
    } else if (key == "PolyLine") {
        p.drawPolyline(QPolygonF({{4, 20}, {10, 6}, {15, 16}, {20, 4}}));
    } else if (key == "Triangle") {
        p.drawPolygon(QPolygonF({{12, 4}, {20, 20}, {4, 20}}));
    } else if (key == "Rectangle" || key == "Paper" || key == "ZoomPaper") {
        p.drawRect(r);
    } else if (key == "Polygon") {
        p.drawPolygon(QPolygonF({{12, 3}, {21, 10}, {17, 21}, {7, 21}, {3, 10}}));
    } else if (key == "Circle") {
        p.drawEllipse(r);
    } else if (key == "Ellipse") {
        p.drawEllipse(QRectF(2, 7, 20, 10));
    } else if (key == "Arc") {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 180
        // * 16 = 2880 is the upper half.
        p.drawArc(r, 0, 180 * 16);
    } else if (key == "OvalArc") {
        p.drawArc(QRectF(2, 7, 20, 10), 0, 180 * 16);
    } else if (key == "Dimension" || key == "Arrow" || key == "Drawer") {
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawLine(QPointF(4, 8), QPointF(4, 16));
        p.drawLine(QPointF(20, 8), QPointF(20, 16));
    } else if (key == "Grid") {
        for (int i = 4; i <= 20; i += 4) {
            p.drawPoint(QPointF(i, 6));
            p.drawPoint(QPointF(i, 12));
            p.drawPoint(QPointF(i, 18));
        }
    } else {
        // A short mark of the key's capitals, e.g. "SA" for SaveAs.
        QString mark;
        for (char c : key)
            if (c >= 'A' && c <= 'Z')
                mark += QChar(c);
        // A key without capitals falls back to its first letter: "lt" gives "L".
        if (mark.isEmpty())
            mark = QString::fromStdString(key).left(1).toUpper();
        if (key == "UnderConst")
            mark = QStringLiteral("?");
        QFont f = p.font();
        // One or two letters fit the box at 11 pixels; a longer mark shrinks to 8 and is cut to
        // three letters below.
        f.setPixelSize(mark.size() > 2 ? 8 : 11);
        f.setBold(true);
        p.setFont(f);
        p.drawRoundedRect(QRectF(2, 2, 20, 20), 3, 3);
        p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, mark.left(3));
    }
}

} // namespace

QIcon picture(const std::string& key)
{
    if (key.empty())
        return {};
    // Drawn once per key for the process: the bands are built at every
    // opening of their window. Kept as images, which outlive the
    // application object harmlessly.
    static std::map<std::string, QImage> drawn;
    auto it = drawn.find(key);
    if (it == drawn.end()) {
        QPixmap pm(24, 24);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, key);
        // The painter has to let go of the pixmap before its content is read back.
        p.end();
        it = drawn.emplace(key, pm.toImage()).first;
    }
    return QIcon(QPixmap::fromImage(it->second));
}

// A group without a list, such as 0, gives false for any key.
bool groupHasPicture(int group, const std::string& key)
{
    const auto it = lists().find(group);
    return it != lists().end() && it->second.count(key) > 0;
}

} // namespace menubar
