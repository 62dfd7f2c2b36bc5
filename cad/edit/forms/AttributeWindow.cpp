#include "forms/AttributeWindow.h"

#include "api/CadRoot.h"
#include "edit/clsAtribute.h"
#include "edit/clsEditFigure.h"
#include "gdi/Colour.h"
#include "forms/EditGuard.h"
#include "forms/ModalRunner.h"
#include "forms/Twips.h"
#include "palette/FrmColor2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace cadeditforms {

int px(int twips)
{
    return forms::pixelsOfTwips(twips);
}

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    forms::placeInTwips(w, left, top, width, height);
}

PictureFrame::PictureFrame(QWidget* parent, const QString& name, std::function<void(QPainter&, const QRect&)> draw,
                           std::function<void()> click)
    : QFrame(parent), m_draw(std::move(draw)), m_click(std::move(click))
{
    setObjectName(name);
    setFrameShape(QFrame::Box);
}

void PictureFrame::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    if (m_draw)
        m_draw(p, contentsRect());
}

void PictureFrame::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_click)
        m_click();
}

AttributeWindow::AttributeWindow(const char* name, const QString& caption, int widthTwips, int heightTwips)
    : QDialog(nullptr), m_caption(caption)
{
    setObjectName(name);
    setWindowTitle(caption);
    resize(px(widthTwips), px(heightTwips));
    m_picCommand = new QWidget(this);
    m_picCommand->setObjectName("picCommand");
    placeTwips(m_picCommand, 0, heightTwips - 600, widthTwips, 600);
    m_cmdOK = new QPushButton("変更", m_picCommand);
    m_cmdOK->setObjectName("cmdOK");
    m_cmdClose = new QPushButton("閉じる", m_picCommand);
    m_cmdClose->setObjectName("cmdClose");
    placeTwips(m_cmdOK, widthTwips - 2 * 1200 - 2 * 90, 120, 1200, 375);
    placeTwips(m_cmdClose, widthTwips - 1200 - 90, 120, 1200, 375);
    for (QPushButton* b : {m_cmdOK, m_cmdClose})
        b->setAutoDefault(false);
    handle(m_cmdOK, nullptr, [this] { msApply(); });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { guarded([this] { msClose(); }); });
}

void AttributeWindow::handle(QWidget* control, const char*, std::function<void()> work)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::clicked, this, [this, work] { guarded(work); });
}

void AttributeWindow::guarded(const std::function<void()>& work)
{
    gsGuardHandler(work);
}

void AttributeWindow::msSetMode(short mode)
{
    m_mode = mode;
    const char* suffix = nullptr;
    switch (mode) {
    case 0: suffix = "設定"; break;
    case 1: suffix = "変更 ＜単独図形＞"; break;
    case 2: suffix = "変更 ＜複数図形＞"; break;
    case 100: suffix = "変更"; break;
    default: break;
    }
    m_cmdOK->setVisible(mode != 0);
    setWindowTitle(suffix ? m_caption + QString::fromUtf8(suffix) : m_caption);
}

long AttributeWindow::msRunModal()
{
    forms::centreOnScreen(this);
    m_closed = 0;
    if (m_root)
        m_root->gsSetDefaultMouse();
    forms::runModal(*this);
    if (m_root)
        m_root->gsSetSystemMouse();
    return m_closed;
}

void AttributeWindow::msClose()
{
    m_closed = closeFlag();
    hide();
    done(QDialog::Rejected);
    if (m_mode == 0 && m_root) {
        msSetCurrent();
        m_root->gsRaiseRequestCommand("RefreshFormatToolBar", groupWord());
    }
}

void AttributeWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        guarded([this] { msClose(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AttributeWindow::msChooseColour(const std::string& title, long& colour)
{
    static cadpalette::FrmColor2* palette = nullptr;
    if (!palette)
        palette = new cadpalette::FrmColor2;
    return palette->gfShowForm(title, false, colour) >= 0;
}

void AttributeWindow::showColour(QPushButton* button, long colour)
{
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; }").arg(gdi::toQColor(colour).name()));
    button->setProperty("colour", static_cast<qlonglong>(colour));
}

void AttributeWindow::showButtonFace(QPushButton* button)
{
    button->setStyleSheet({});
    button->setProperty("colour", QVariant());
}

cadedit::clsEditFigure* AttributeWindow::editOwner() const
{
    return m_root ? dynamic_cast<cadedit::clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure)) : nullptr;
}

cadedit::clsAtribute* AttributeWindow::atribute() const
{
    return m_root ? dynamic_cast<cadedit::clsAtribute*>(m_root->clsAtribute()) : nullptr;
}

} // namespace cadeditforms
