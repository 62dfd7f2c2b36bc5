#pragma once

// A picture box control on a form: the drawing model of the gdi layer on an
// image of the control's size, copied to the screen when painted (drawings
// persist as with AutoRedraw), with the control's Click and MouseMove events
// and a back colour that may name a system colour (&H800000nn).

#include "gdi/PictureBox.h"
#include "sheets/area/NetCanvas.h"

#include <QWidget>
#include <memory>

namespace area {

class PictureControl : public QWidget
{
    Q_OBJECT
public:
    explicit PictureControl(QWidget* parent = nullptr);
    ~PictureControl() override;

    gdi::PictureBox& box() { return *m_box; }
    // Places the control and sizes its picture at once, before it is shown.
    void place(const QRect& rect);
    NetCanvas& canvas() { return m_canvas; }
    // A colour &H00BBGGRR or a system colour; the picture is cleared in it.
    void setBackColor(long colour);
    long BackColor() const { return m_backColor; }

signals:
    void evClick();
    void evDblClick();
    void evMouseMove(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    std::unique_ptr<gdi::PictureBox> m_box;
    PictureNetCanvas m_canvas;
    long m_backColor = 0xFFFFFF;
};

// The RGB of a colour that may name a system colour: button face and caption
// text as the platform's palette shows them.
long solidColour(long colour);

} // namespace area
