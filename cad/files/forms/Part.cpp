/*
 * Draws one tile around a thumbnail and reports mouse presses on it by its index. Presses on the
 * thumbnail are caught by the event filter and sent through the same handler as presses on the
 * frame. A press does not change the selection; that happens only through gsSelectOn and
 * gsSelectOff.
 */
#include "forms/Part.h"

#include "forms/PreviewBox.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace cadfilesforms {

Part::Part(int index, QWidget* parent) : QFrame(parent), m_index(index)
{
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(3, 3, 3, 3);
    m_picture = new PreviewBox(150, 110, this);
    m_picture->setObjectName("PartPicture");
    m_picture->installEventFilter(this);
    l->addWidget(m_picture);
    gsSelectOff();
}

void Part::setPartFile(const QString& file)
{
    m_file = file;
    setToolTip(file);
}

void Part::gsSelectOn()
{
    m_selected = true;
    // Qt style sheets write the :: of a namespace as --, so the selector must follow the class's
    // full name.
    setStyleSheet("cadfilesforms--Part { border: 2px solid #0050c0; }");
}

void Part::gsSelectOff()
{
    m_selected = false;
    // The transparent border is as wide as the selected one, so the picture does not shift.
    setStyleSheet("cadfilesforms--Part { border: 2px solid transparent; }");
}

void Part::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        emit PartClick(m_index);
    // Left is 1, right 2, any other button 4; Shift adds 1 and Ctrl 2, so both held give 3.
    const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 4;
    const int shift = (event->modifiers() & Qt::ShiftModifier ? 1 : 0) | (event->modifiers() & Qt::ControlModifier ? 2 : 0);
    emit PartButton(m_index, button, shift, event->position().x(), event->position().y());
}

bool Part::eventFilter(QObject* watched, QEvent* event)
{
    // Clicks on the thumbnail are the tile's.
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        QMouseEvent mapped(me->type(), m_picture->mapTo(this, me->position().toPoint()), me->globalPosition(),
                           me->button(), me->buttons(), me->modifiers());
        mousePressEvent(&mapped);
        // Stops the event here; otherwise Qt would pass the unhandled press up to this tile and
        // report it twice.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace cadfilesforms
