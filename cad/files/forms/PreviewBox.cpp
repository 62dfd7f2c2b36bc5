/*
 * Connects an engine root to an off-screen image and shows that image in a widget. makePreviewRoot
 * gives the root its box, and paintEvent copies the surface to the screen.
 */
#include "forms/PreviewBox.h"

#include "api/Display.h"
#include "control/clsCadMain.h"
#include "output/OutputSlots.h"

#include <QPainter>

namespace cadfilesforms {

PreviewBox::PreviewBox(int width, int height, QWidget* parent) : QWidget(parent), m_surface(width, height)
{
    setFixedSize(width, height);
    Cls();
}

void PreviewBox::Cls()
{
    // Wipes only the pixels; a root's drawing is untouched.
    m_surface.painter().fillRect(QRect(0, 0, m_surface.pixelWidth(), m_surface.pixelHeight()), Qt::white);
    update();
}

void PreviewBox::clearPicture() { Cls(); }

void PreviewBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_surface.image());
}

std::unique_ptr<cadcontrol::clsCadMain> makePreviewRoot(PreviewBox& box, cadapi::UiServices& ui)
{
    auto root = std::make_unique<cadcontrol::clsCadMain>(
        [](cadapi::CadSlot s) { return cadoutput::makeOutputObject(s); });
    root->setUi(&ui);
    root->setPictureBox(&box);
    // The switches are set only when the root has a display object.
    if (cadapi::Display* d = root->clsDisplay()) {
        d->setGridSwitch(false);
        d->setPaperFrameSwitch(false);
    }
    return root;
}

void zoomAll(cadcontrol::clsCadMain& root)
{
    std::vector<std::string> words{"DispZoomAll"};
    // Pads the list with empty strings to 17 entries, the command word first.
    words.resize(17);
    root.gfSendCommandPlural(1, words);
}

} // namespace cadfilesforms
