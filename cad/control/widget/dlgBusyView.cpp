/*
 * Shows, fills and hides a frameless busy window for one long operation after another. The window
 * has no parent, so its owner is asked for at each show, and it is centred on the drawing surface
 * or, failing that, on the owner. A show as tool window changes the window's state through
 * mod_WindowControl, and the next hide undoes that.
 */
#include "widget/dlgBusyView.h"

#include "widget/mod_WindowControl.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace qxcad {

dlgBusyView::dlgBusyView(QWidget* surface, std::function<QWidget*()> owner)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_surface(surface), m_owner(std::move(owner))
{
    setObjectName("dlgBusy");
    auto* frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setFrameShape(QFrame::Box);
    m_comment = new QLabel(frame);
    m_comment->setObjectName("Label2");
    auto* wait = new QLabel("しばらくお待ちください。", frame);
    wait->setObjectName("Label1");
    wait->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(frame);
    m_bar->setObjectName("ProgressBarOfForm");
    m_bar->setTextVisible(false);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(m_comment);
    inner->addWidget(wait);
    inner->addWidget(m_bar);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    m_comment->setMinimumWidth(m_comment->fontMetrics().horizontalAdvance(QString(45, QLatin1Char('0'))));
}

bool dlgBusyView::show(bool withBar, bool asToolWindow)
{
    // A modal window open elsewhere takes no modeless window beside it.
    if (!asToolWindow && QApplication::activeModalWidget())
        return false;
    m_bar->setVisible(withBar);
    // The size must be settled first, as the centring below uses width and height.
    adjustSize();
    QWidget* owner = m_owner ? m_owner() : nullptr;
    QWidget* centre = m_surface && m_surface->isVisible() ? m_surface : owner;
    if (centre) {
        const QPoint mid = centre->mapToGlobal(centre->rect().center());
        move(mid - QPoint(width() / 2, height() / 2));
    }
    // Kept so that hide undoes the tool window state just when it was set.
    m_tool = asToolWindow;
    if (asToolWindow) {
        mod_WindowControl::gsSetWindowTopMost(this);
        mod_WindowControl::gsSubClassToolWindow(this, 2, owner);
    }
    QWidget::show();
    return true;
}

void dlgBusyView::setComment(const std::string& line)
{
    m_comment->setText(QString::fromStdString(line));
    // Lets the new text be painted while the caller is still working; clicks and keys stay queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void dlgBusyView::setBar(long max, long value)
{
    // The maximum goes first, because QProgressBar ignores a value outside its range.
    m_bar->setMaximum(static_cast<int>(max));
    m_bar->setValue(static_cast<int>(value));
}

void dlgBusyView::hide()
{
    if (m_tool) {
        mod_WindowControl::gsSubClassToolWindow(this, 0, nullptr);
        mod_WindowControl::gsSetWindowTop(this);
        m_tool = false;
    }
    QWidget::hide();
}

} // namespace qxcad
