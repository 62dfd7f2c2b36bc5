#include "forms/EditEnd.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

bool g_ending = false;

// The ender a place holds, as its child; it watches the place's focus too.
class Ender : public QObject
{
public:
    Ender(QWidget& place, EditEnder end, bool onLeaving, PressLeaves pressLeaves)
        : QObject(&place), m_place(place), m_end(std::move(end)),
          m_pressLeaves(std::move(pressLeaves))
    {
        setObjectName(QStringLiteral("forms::EditEnd"));
        if (onLeaving)
            place.installEventFilter(this);
    }

    EditEnd end()
    {
        if (g_ending)
            return EditEnd::Taken;
        EditEnd ended = EditEnd::Taken;
        {
            const QScopedValueRollback<bool> once(g_ending, true);
            ended = m_end();
        }
        return ended;
    }

    bool pressLeaves(QWidget& target, const QPoint& at) const
    {
        return m_pressLeaves && m_pressLeaves(target, at);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != &m_place || e->type() != QEvent::FocusOut || g_ending)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Left for a menu or a list of its own, the place is still being
        // edited.
        if (reason == Qt::PopupFocusReason)
            return false;
        // Losing the keys to nothing (the place or a parent hidden or being
        // destroyed) ends no edit: the place may be half gone.
        if (reason != Qt::ActiveWindowFocusReason && !QApplication::focusWidget())
            return false;
        if (end() != EditEnd::Refused || reason == Qt::ActiveWindowFocusReason ||
            !m_place.isVisible() || !m_place.isEnabled() || !m_place.window()->isVisible())
            return false;
        // The place loses the keys as it would (a line drops its selection
        // then), and takes them back, its text offered whole.
        static_cast<QObject&>(m_place).event(e);
        giveKeysBack(m_place);
        return true;
    }

private:
    QWidget& m_place;
    EditEnder m_end;
    PressLeaves m_pressLeaves;
};

Ender* enderOf(QWidget* w)
{
    return w ? w->findChild<Ender*>(QStringLiteral("forms::EditEnd"), Qt::FindDirectChildrenOnly)
             : nullptr;
}

// The place holding `w`: `w` or the nearest of its parents that ends edits here.
QWidget* placeHolding(QWidget* w)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (enderOf(w))
            return w;
    return nullptr;
}

// Whether a click on `target` takes the keys from the place, as the focus is
// given to a click: the first of its parents that takes the focus so, unless
// one of them has it already. A button that takes no focus (a tool button:
// cut, copy, paste) acts on the place as it is.
bool clickLeaves(QWidget* target)
{
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (!w->isEnabled())
            return false;
        QWidget* keys = w->focusProxy() ? w->focusProxy() : w;
        if (keys->hasFocus())
            return false;
        if (w->focusPolicy() & Qt::ClickFocus)
            return true;
        if (w->isWindow())
            return false;
    }
    return false;
}

class ClicksEndEdits : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        // Clicks as the window system brings them, before the window hands
        // them (and the keys) to the widget under the pointer.
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window)
            return false;
        if (type == QEvent::MouseButtonRelease) {
            const bool dropped = m_dropRelease == window;
            m_dropRelease = nullptr;
            return dropped;
        }
        m_dropRelease = nullptr;
        if (g_ending || QApplication::activePopupWidget())
            return false;
        QWidget* top = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window)
                top = w;
        QWidget* place = placeHolding(QApplication::focusWidget());
        if (!top || !place || place->window() != top)
            return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        QWidget* target = top->childAt(m->position().toPoint());
        if (!target)
            target = top;
        // Inside the place, the place says what a press leaves (another cell
        // of the grid being typed in); outside, whatever takes the keys.
        const bool inside = target == place || place->isAncestorOf(target);
        if (inside ? !enderOf(place)->pressLeaves(*target, target->mapFrom(top, m->position().toPoint()))
                   : !clickLeaves(target))
            return false;
        if (endEdit(place) != EditEnd::Refused)
            return false;
        m_dropRelease = window;
        return true;
    }

private:
    QPointer<QWindow> m_dropRelease;
};

} // namespace

void setEditEnder(QWidget& place, EditEnder ender, bool onLeaving, PressLeaves pressLeaves)
{
    delete enderOf(&place);
    new Ender(place, std::move(ender), onLeaving, std::move(pressLeaves));
}

EditEnd endEdit(QWidget* w)
{
    QWidget* place = placeHolding(w ? w : QApplication::focusWidget());
    Ender* ender = enderOf(place);
    if (!ender || g_ending)
        return EditEnd::Taken;
    QWidget* focus = place->window()->focusWidget();
    const bool hadKeys = focus && (focus == place || place->isAncestorOf(focus));
    const EditEnd ended = ender->end();
    // A place refusing while it had the keys keeps them (its message took
    // them for a while), its text offered whole.
    if (ended == EditEnd::Refused && hadKeys && place->isVisible() && place->isEnabled())
        giveKeysBack(*place);
    return ended;
}

EditEnd endEditsIn(QWidget& root)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == &root || root.isAncestorOf(focus)) && endEdit(focus) == EditEnd::Refused)
        return EditEnd::Refused;
    for (Ender* ender : root.findChildren<Ender*>(QStringLiteral("forms::EditEnd")))
        if (auto* place = qobject_cast<QWidget*>(ender->parent());
            place && endEdit(place) == EditEnd::Refused)
            return EditEnd::Refused;
    return EditEnd::Taken;
}

bool endingEdit()
{
    return g_ending;
}

void giveKeysBack(QWidget& place)
{
    // The window the message stood over has the keyboard again, where no
    // window manager gives it back: keys typed next reach the place, and
    // leaving it by Tab or a click ends its edit.
    QWidget* window = place.window();
    if (window->isVisible() && !window->isActiveWindow() && !QApplication::activeModalWidget() &&
        !QApplication::activePopupWidget())
        window->activateWindow();
    // What the window gives the keys to (now, or once it is active again):
    // a grid's cell editor stays the grid's.
    QWidget* focus = place.window()->focusWidget();
    // The keys taken back from where the move put them end no edit there:
    // the user never typed in that place.
    if (!focus || (focus != &place && !place.isAncestorOf(focus))) {
        const QScopedValueRollback<bool> back(g_ending, true);
        place.setFocus(Qt::OtherFocusReason);
    }
    if (auto* box = qobject_cast<QLineEdit*>(&place))
        box->selectAll();
}

void endEditsBeforeClicks()
{
    static QPointer<ClicksEndEdits> installed;
    if (installed || !qApp)
        return;
    installed = new ClicksEndEdits(qApp);
    qApp->installEventFilter(installed);
}

} // namespace forms
