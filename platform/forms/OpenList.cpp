#include "forms/OpenList.h"

#include "entry/Entry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace forms {

namespace {
constexpr const char* Name = "velkanOpenList";
} // namespace

OpenList& OpenList::of(QComboBox& combo)
{
    if (auto* given = combo.findChild<OpenList*>(QLatin1String(Name), Qt::FindDirectChildrenOnly))
        return *given;
    return *new OpenList(combo);
}

OpenList::OpenList(QComboBox& combo) : QObject(&combo), m_combo(combo)
{
    setObjectName(QLatin1String(Name));
    QAbstractItemView* view = combo.view();
    m_view = view;
    m_viewport = view->viewport();
    m_popup = view->window();
    view->installEventFilter(this);
    m_viewport->installEventFilter(this);
    m_popup->installEventFilter(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                if (m_open && !m_pointing)
                    m_keyedPick = now.isValid() ? now.row() : -1;
            });
}

void OpenList::choose(int entry)
{
    m_pointing = false;
    m_view->setCurrentIndex(
        m_combo.model()->index(entry, m_combo.modelColumn(), m_combo.rootModelIndex()));
}

void OpenList::opened()
{
    // A text typed or set into the combo leaves its chosen entry where it
    // was: the highlight follows the text shown.
    const int shown = m_combo.findText(m_combo.currentText(), Qt::MatchExactly);
    if (shown >= 0)
        m_view->setCurrentIndex(
            m_combo.model()->index(shown, m_combo.modelColumn(), m_combo.rootModelIndex()));
    // What the list shows as it opens is no choice of the keys.
    m_keyedPick = -1;
    m_pointing = false;
    m_open = true;
}

// The list closed, however. Nothing the keys or the pointer do in an open
// list changes the combo, so what it showed as the list opened is kept
// there: Escape drops the keys' choice, and any other close leaves the combo
// showing it.
void OpenList::hidden()
{
    if (!std::exchange(m_open, false))
        return;
    const int pick = std::exchange(m_keyedPick, -1);
    const bool clickedAway = std::exchange(m_clickedAway, false);
    if (!std::exchange(m_escaped, false) && pick >= 0)
        m_combo.setCurrentIndex(pick);
    if (closed)
        closed(clickedAway);
}

bool OpenList::eventFilter(QObject* watched, QEvent* e)
{
    // Only the parts still there send events.
    QAbstractItemView* view = m_view;
    QWidget* popup = m_popup;
    if (watched == popup && e->type() == QEvent::Show) {
        opened();
        return false;
    }
    if (watched == popup && e->type() == QEvent::Hide) {
        hidden();
        return false;
    }
    if (!m_open)
        return false;
    // The keys' choice is taken as Enter in the list takes it (the combo
    // tells the pick as a pick); with none, the list only closes.
    auto take = [this, view] {
        if (m_keyedPick < 0) {
            m_combo.hidePopup();
            return;
        }
        view->setCurrentIndex(
            m_combo.model()->index(m_keyedPick, m_combo.modelColumn(), m_combo.rootModelIndex()));
        QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        if (view->isVisible())
            m_combo.hidePopup();
    };
    switch (e->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        if (watched != view)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        m_pointing = false;
        if (key->matches(QKeySequence::Cancel)) {
            // Offered first, the key is kept for the list; pressed, it
            // closes the list and goes no further (a dialog stays, a cell
            // stays in its edit).
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
            } else {
                m_escaped = true;
                m_combo.hidePopup();
            }
            return true;
        }
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!tab || e->type() != QEvent::KeyPress ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        take();
        // Tab then goes on from the combo, as from a closed list.
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QApplication::sendEvent(&m_combo, &again);
        return true;
    }
    case QEvent::InputMethod:
        if (watched == view)
            m_pointing = false;
        return false;
    case QEvent::MouseMove:
        if (watched == m_viewport)
            m_pointing = true;
        return false;
    case QEvent::MouseButtonPress: {
        if (watched != popup)
            return false;
        // A press outside the list closes it with the keys' choice; outside
        // its combo too, it leaves the combo.
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        if (popup->frameGeometry().contains(at))
            return false;
        m_clickedAway = !m_combo.rect().contains(m_combo.mapFromGlobal(at));
        take();
        return false;
    }
    default:
        return false;
    }
}

int entryTypedFor(const QComboBox& combo, QString& typedSoFar, const QString& typed)
{
    auto begunBy = [&combo](const QString& prefix) {
        const QString want = entry::foldedForSearch(prefix);
        for (int i = 0; i < combo.count(); ++i)
            if (entry::foldedForSearch(combo.itemText(i)).startsWith(want))
                return i;
        return -1;
    };
    int at = begunBy(typedSoFar + typed);
    if (at >= 0) {
        typedSoFar += typed;
    } else {
        at = begunBy(typed);
        typedSoFar = at >= 0 ? typed : QString();
    }
    return at;
}

} // namespace forms
