/*
 * Public calls update the picture's state or go to a subclass hook, and are then repeated on the
 * mirror if one is set, so both pictures stay in step. RecordingPicture fills the hooks with a log
 * of primitives.
 */
#include "dxfthumb/DxfPicture.h"

namespace dxfthumb {

DxfPicture::DxfPicture(double outerWidth, double outerHeight)
    : m_outerWidth(outerWidth), m_outerHeight(outerHeight), m_scaleWidth(outerWidth),
      m_scaleHeight(outerHeight)
{
}

DxfPicture::~DxfPicture() = default;

void DxfPicture::Cls()
{
    clearDrawing();
    if (m_mirror)
        m_mirror->Cls();
}

void DxfPicture::Line(double x1, double y1, double x2, double y2)
{
    drawLine(x1, y1, x2, y2);
    if (m_mirror)
        m_mirror->Line(x1, y1, x2, y2);
}

void DxfPicture::PSet(double x, double y)
{
    drawPoint(x, y);
    if (m_mirror)
        m_mirror->PSet(x, y);
}

void DxfPicture::Scale(double x1, double y1, double x2, double y2)
{
    // The corners may run either way: y1 above y2 gives a negative height, an upward axis.
    m_scaleLeft = x1;
    m_scaleTop = y1;
    m_scaleWidth = x2 - x1;
    m_scaleHeight = y2 - y1;
    if (m_mirror)
        m_mirror->Scale(x1, y1, x2, y2);
}

void DxfPicture::setForeColor(OleColor c)
{
    m_foreColor = c;
    if (m_mirror)
        m_mirror->setForeColor(c);
}

void DxfPicture::setBackColor(OleColor c)
{
    // Stored before clearing, because a hook may fill with BackColor().
    m_backColor = c;
    clearDrawing();
    if (m_mirror)
        m_mirror->setBackColor(c);
}

void DxfPicture::setDrawStyle(int style)
{
    m_drawStyle = style;
    if (m_mirror)
        m_mirror->setDrawStyle(style);
}

void RecordingPicture::clearDrawing()
{
    m_primitives.clear();
    ++m_clears;
}

void RecordingPicture::drawLine(double x1, double y1, double x2, double y2)
{
    // Colour and style are copied now, so later changes leave logged primitives alone.
    m_primitives.push_back({Primitive::Line, x1, y1, x2, y2, ForeColor(), DrawStyle()});
}

void RecordingPicture::drawPoint(double x, double y)
{
    m_primitives.push_back({Primitive::Point, x, y, x, y, ForeColor(), DrawStyle()});
}

} // namespace dxfthumb
