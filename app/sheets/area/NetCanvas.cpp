/*
 * Two adapters pass drawing calls on to a picture box on the screen or to the canvas of a report
 * page. They hold no drawing state of their own: scale, pen, font and position live in the wrapped
 * object and stay in force for later calls.
 */
#include "sheets/area/NetCanvas.h"

#include "forms/Twips.h"
#include "gdi/PictureBox.h"
#include "report/PageCanvas.h"

#include <QString>

namespace area {

void PictureNetCanvas::Cls()
{
    m_box.Cls();
}

void PictureNetCanvas::Scale(double x1, double y1, double x2, double y2)
{
    m_box.Scale(x1, y1, x2, y2);
}

double PictureNetCanvas::ScaleTop() const
{
    return m_box.ScaleTop();
}

double PictureNetCanvas::ScaleWidth() const
{
    return m_box.ScaleWidth();
}

double PictureNetCanvas::ScaleHeight() const
{
    return m_box.ScaleHeight();
}

void PictureNetCanvas::setDrawStyle(int style)
{
    m_box.DrawStyle = style;
}

void PictureNetCanvas::setDrawWidth(int width)
{
    m_box.DrawWidth = width;
}

void PictureNetCanvas::setFontSize(double points)
{
    m_box.setFontSize(points);
}

// Print takes no position, so this has to be called before it to place the text.
void PictureNetCanvas::setCurrent(double x, double y)
{
    m_box.CurrentX = x;
    m_box.CurrentY = y;
}

void PictureNetCanvas::Print(const std::string& text)
{
    m_box.Print(text);
}

void PictureNetCanvas::Line(double x1, double y1, double x2, double y2, long colour)
{
    m_box.Line(x1, y1, x2, y2, colour);
}

// Taken from the pixel size, so unlike ScaleWidth it does not change with the coordinates set
// through Scale.
double PictureNetCanvas::widthTwips() const
{
    return forms::pixelsToTwips(m_box.pixelWidth());
}

double PictureNetCanvas::heightTwips() const
{
    return forms::pixelsToTwips(m_box.pixelHeight());
}

void ReportNetCanvas::setFontSize(double points)
{
    m_canvas.Font.size = points;
}

void ReportNetCanvas::DrawLine(double x1, double y1, double x2, double y2)
{
    m_canvas.DrawLine(x1, y1, x2, y2);
}

void ReportNetCanvas::DrawText(const std::string& text, double x, double y, double w, double h)
{
    // The text is taken as UTF-8.
    m_canvas.DrawText(QString::fromStdString(text), x, y, w, h);
}

} // namespace area
