#include "input/OpenLists.h"

#include "grid/Spread.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace input {

namespace {

// The combo whose open list `w` belongs to; none for a grid's list cell.
QComboBox* listOwner(QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return nullptr;
    QWidget* popup = w->window();
    if (!popup || !popup->isVisible() || !(popup->windowFlags() & Qt::Popup))
        return nullptr;
    auto* combo = qobject_cast<QComboBox*>(popup->parentWidget());
    if (!combo || !combo->view() || combo->view()->window() != popup)
        return nullptr;
    for (QWidget* p = combo->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<grid::Spread*>(p))
            return nullptr;
    return combo;
}

// What a combo showed as its list opened.
constexpr const char* OpenedIndex = "openListIndex";
constexpr const char* OpenedText = "openListText";

class OpenLists : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Show:
            // The list opening: what the combo shows is kept for Escape.
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                if (QComboBox* combo = listOwner(w)) {
                    combo->setProperty(OpenedIndex, combo->currentIndex());
                    combo->setProperty(OpenedText, combo->currentText());
                }
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(e);
            QComboBox* combo = listOwner(watched);
            if (!combo)
                return false;
            if (key->matches(QKeySequence::Cancel)) {
                // Offered first, the key is kept for the list; pressed, it
                // closes the list and goes no further (a dialog stays).
                if (e->type() == QEvent::ShortcutOverride)
                    e->accept();
                else
                    restore(*combo);
                return true;
            }
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            if (e->type() == QEvent::ShortcutOverride)
                return false;
            take(*combo);
            // Tab then goes on from the combo, as from a closed list.
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QApplication::sendEvent(combo, &again);
            return true;
        }
        case QEvent::MouseButtonPress: {
            QComboBox* combo = listOwner(watched);
            if (!combo)
                return false;
            auto* m = static_cast<QMouseEvent*>(e);
            const QWidget* popup = combo->view()->window();
            if (!popup->frameGeometry().contains(m->globalPosition().toPoint()))
                take(*combo); // a click elsewhere; the list then closes as it does
            return false;
        }
        default:
            return false;
        }
    }

private:
    // The highlighted entry is taken as Enter in the list takes it.
    static void take(QComboBox& combo)
    {
        QAbstractItemView* view = combo.view();
        if (!view->currentIndex().isValid()) {
            combo.hidePopup();
            return;
        }
        QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        if (view->isVisible()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(view, &press);
        }
        if (view->isVisible())
            combo.hidePopup();
    }

    // One Escape: the list closes and the combo shows what it held as the
    // list opened.
    static void restore(QComboBox& combo)
    {
        const QVariant index = combo.property(OpenedIndex);
        const QVariant text = combo.property(OpenedText);
        combo.hidePopup();
        if (index.isValid() && combo.currentIndex() != index.toInt())
            combo.setCurrentIndex(index.toInt());
        if (text.isValid() && combo.isEditable() && combo.currentText() != text.toString())
            combo.setEditText(text.toString());
    }
};

} // namespace

void leaveOpenListsWithTheirPick()
{
    static QPointer<OpenLists> installed;
    if (installed || !qApp)
        return;
    installed = new OpenLists(qApp);
    qApp->installEventFilter(installed);
}

} // namespace input
