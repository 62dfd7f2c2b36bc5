/*
 * Holds the checked access to a record's points, the step from gathered extents to the picture's
 * scale, and the route for messages. Points are numbered from 1, and a number outside the list
 * throws a vb::Error.
 */
#include "dxfthumb/modDXFMain.h"

#include <cmath>
#include <cstdio>

#include <QApplication>
#include <QMessageBox>

#include "vb/Error.h"

namespace modDXFMain {

namespace {
// One handler serves the whole process; the reference lets callers replace it in place.
MessageHandler& handlerSlot()
{
    static MessageHandler handler;
    return handler;
}

void throwSubscript()
{
    throw vb::Error(vb::ErrSubscript, "dxfPeek", "Subscript out of range");
}
} // namespace

double DxfGroupRecord::X(long i) const
{
    if (i < 1 || i > pointCount)
        throwSubscript();
    return x[static_cast<std::size_t>(i - 1)];
}

double DxfGroupRecord::Y(long i) const
{
    if (i < 1 || i > pointCount)
        throwSubscript();
    return y[static_cast<std::size_t>(i - 1)];
}

void DxfGroupRecord::setPoint(long i, double px, double py)
{
    if (i < 1 || i > pointCount)
        throwSubscript();
    x[static_cast<std::size_t>(i - 1)] = px;
    y[static_cast<std::size_t>(i - 1)] = py;
}

// Both lists and the count grow together, since X and Y check only the count before indexing.
void DxfGroupRecord::addPoint(double px, double py)
{
    x.push_back(px);
    y.push_back(py);
    ++pointCount;
}

void gsClearGroupRecord(DxfGroupRecord& r)
{
    r.entityType.clear();
    r.text.clear();
    r.name.clear();
    r.pointCount = 0;
    r.firstPoint = 1;
    r.penStyle = 0;
    r.x.clear();
    r.y.clear();
    r.real40.fill(0);
    r.real50.fill(0);
    r.int70.fill(0);
}

void gsResetExtents(DxfExtents& e)
{
    e = DxfExtents{};
}

// Mirrors y within the current scale: with top 10 and height 20, 10 becomes 30 and 30 becomes 10.
double gfFlipY(const dxfthumb::DxfPicture& picture, double y)
{
    return 2 * picture.ScaleTop() + picture.ScaleHeight() - y;
}

void gsFitDrawingScale(dxfthumb::DxfPicture& picture, const DxfExtents& extents)
{
    double minX = extents.minX, maxX = extents.maxX;
    double minY = extents.minY, maxY = extents.maxY;
    auto useDefault = [&] {
        minX = 0;
        maxX = 297;
        minY = 0;
        maxY = 210;
    };
    // A bound still at its starting value means that no point widened it.
    if (maxX == -1e20 || maxY == -1e20 || minX == 1e20 || minY == 1e20)
        useDefault();
    double w = maxX - minX;
    double h = maxY - minY;
    // Coordinates near the limits of a double overflow the spans; such a
    // drawing shows the default window rather than an unusable scale.
    if (!std::isfinite(w) || !std::isfinite(h)) {
        useDefault();
        w = maxX - minX;
        h = maxY - minY;
    }
    // A flat drawing, such as one horizontal line, would otherwise cause a division by zero below.
    if (w == 0)
        w = 1;
    if (h == 0)
        h = 1;
    const double cx = minX + w / 2;
    const double cy = minY + h / 2;
    minX -= 0.05 * w;
    maxX += 0.05 * w;
    minY -= 0.05 * h;
    maxY += 0.05 * h;
    w = maxX - minX;
    h = maxY - minY;
    // Only the side that is too short for the picture's shape grows, about the same centre. For a
    // picture 2000 by 1500, a span of 110 by 33 becomes 110 by 82.5.
    const double r = picture.Height() / picture.Width();
    if (h / w > r)
        w = h / r;
    else
        h = w * r;
    picture.Scale(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
}

// Passing an empty handler brings back the default output.
MessageHandler gsSetMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

void gsShowMessage(const std::string& text, const std::string& title, MessageIcon icon)
{
    if (handlerSlot()) {
        handlerSlot()(text, title, icon);
        return;
    }
    // A message box needs a QApplication; without one the text goes to stderr.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return;
    }
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Warning,
                    QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.exec();
}

} // namespace modDXFMain
