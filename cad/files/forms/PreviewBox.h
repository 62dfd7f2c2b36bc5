#pragma once

// A picture box that a private engine root draws a drawing on: the parts
// save window's preview and the parts browser's thumbnails. The engine draws
// into the box's image; painting only copies it.

#include "api/HostObjects.h"
#include "gdi/PictureBox.h"

#include <QWidget>

#include <memory>

namespace cadcontrol {
class clsCadMain;
}

namespace cadfilesforms {

class PreviewBox : public QWidget, public cadapi::PictureBoxHost
{
    Q_OBJECT
public:
    PreviewBox(int width, int height, QWidget* parent = nullptr);

    double Left() const override { return x() * 15.0; }
    double Top() const override { return y() * 15.0; }
    double Width() const override { return m_surface.pixelWidth() * 15.0; }
    double Height() const override { return m_surface.pixelHeight() * 15.0; }
    long BackColor() const override { return 0xFFFFFF; }
    bool AutoRedraw() const override { return true; }
    void setAutoRedraw(bool) override {}
    void clearPicture() override;
    int MousePointer() const override { return 0; }
    void setMousePointer(int) override {}
    void xorFrame(double, double, double, double) override {}
    gdi::PictureBox* surface() override { return &m_surface; }
    // A preview takes no input: it shows no pointer of its own and gets no
    // made mouse events.
    bool setMouseIcon(const std::string&) override { return false; }
    bool cursorInside() const override { return false; }
    void setCursorPosition(double, double) override {}
    void sendMouseEvent(int, double, double) override {}
    // Empties the picture (white).
    void Cls();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    gdi::PictureBox m_surface;
};

// A private engine root that draws on the box, grid and paper frame off,
// with the message boxes of `ui`.
std::unique_ptr<cadcontrol::clsCadMain> makePreviewRoot(PreviewBox& box, cadapi::UiServices& ui);

// Fits the private root's drawing to its box.
void zoomAll(cadcontrol::clsCadMain& root);

} // namespace cadfilesforms
