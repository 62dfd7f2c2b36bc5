#include "forms/ModalRunner.h"

#include "forms/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace forms {

namespace {

ModalDriver& driver()
{
    static ModalDriver d;
    return d;
}

// The items a user can choose, depth first, sub-menus included.
void collect(const QMenu& menu, std::vector<QAction*>& out)
{
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
            continue;
        if (QMenu* sub = a->menu())
            collect(*sub, out);
        else
            out.push_back(a);
    }
}

// Input a modal box holds back from the windows under it.
bool isUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// While a box runs, the rest of the program takes none of the user's input
// (as under a modal window), but a close of one of its windows finishes the
// box and is sent again for after the box. The box is shown without Qt's
// modality: a window blocked by a modal one never hears its close box.
class CloseOpenGate : public QObject
{
public:
    CloseOpenGate(QDialog& box, std::function<void()> finish) : m_box(box), m_finish(std::move(finish))
    {
        qApp->installEventFilter(this);
    }
    ~CloseOpenGate() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut)
            return true; // the box has no shortcuts; the windows under it take none
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (ofTheBox(widget))
            return false;
        if (event->type() == QEvent::Close && widget->isWindow() && m_box.isVisible()) {
            if (m_finish)
                m_finish();
            event->ignore();
            if (std::find(m_closed.begin(), m_closed.end(), widget) == m_closed.end())
                m_closed.emplace_back(widget);
            return true;
        }
        if (event->type() == QEvent::WindowActivate && widget->isWindow() && m_box.isVisible()) {
            // A click on the window under the box gives the keys back to the box.
            QPointer<QDialog> box(&m_box);
            QTimer::singleShot(0, &m_box, [box] {
                if (box && box->isVisible())
                    box->activateWindow();
            });
            return false;
        }
        return isUserInput(event->type());
    }

private:
    // The box, its controls and the pop-ups they open.
    bool ofTheBox(const QWidget* w) const
    {
        for (; w; w = w->parentWidget())
            if (w == &m_box)
                return true;
        return false;
    }

    QDialog& m_box;
    std::function<void()> m_finish;

public:
    // The windows whose close the box held back.
    std::vector<QPointer<QWidget>> m_closed;
};

// Closes its window when it is deleted, which a deleteLater() puts off
// until the code that ran the box has returned to the event loop: a close
// sent from a timer could come in the middle of that code (a drawing's
// repaint runs the events).
class CloseWhenBack : public QObject
{
public:
    explicit CloseWhenBack(QWidget* window) : m_window(window) {}
    ~CloseWhenBack() override
    {
        if (m_window)
            m_window->close();
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

std::string menuItemName(const std::string& caption)
{
    QString name = QString::fromStdString(caption);
    name.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QStringLiteral("...")))
        name.chop(3);
    return name.trimmed().toStdString();
}

void runModal(QDialog& dialog)
{
    if (driver()) {
        // Shown modally as exec() shows it: every other window is blocked
        // from the user while the driver plays it.
        const bool wasModal = dialog.testAttribute(Qt::WA_ShowModal);
        dialog.setAttribute(Qt::WA_ShowModal, true);
        dialog.show();
        ModalDriver d = driver(); // a nested dialog may replace it meanwhile
        d(dialog);
        dialog.hide();
        dialog.setAttribute(Qt::WA_ShowModal, wasModal);
        return;
    }
    dialog.exec();
}

void runModalOpenToClose(QDialog& dialog, std::function<void()> finish)
{
    dialog.setWindowModality(Qt::NonModal);
    std::vector<QPointer<QWidget>> closed;
    {
        CloseOpenGate gate(dialog, std::move(finish));
        if (driver()) {
            dialog.show();
            ModalDriver d = driver();
            d(dialog);
            dialog.hide();
        } else {
            QEventLoop loop;
            const QMetaObject::Connection done =
                QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
            dialog.show();
            if (dialog.isVisible())
                loop.exec(QEventLoop::DialogExec);
            QObject::disconnect(done);
        }
        closed = std::move(gate.m_closed);
    }
    for (const QPointer<QWidget>& window : closed)
        if (window)
            (new CloseWhenBack(window))->deleteLater();
}

QWidget* keepWithModalWindow(QWidget& window, QWidget* otherwise)
{
    QWidget* host = QApplication::activeModalWidget();
    if (!host || host == &window)
        host = otherwise;
    if (host == &window)
        return nullptr;
    if (host && window.parentWidget() != host) {
        const Qt::WindowFlags flags = window.windowFlags();
        window.hide();
        window.setParent(host, flags);
    }
    return host;
}

ModalDriverScope::ModalDriverScope(ModalDriver d) : m_previous(driver())
{
    driver() = std::move(d);
}

ModalDriverScope::~ModalDriverScope()
{
    driver() = std::move(m_previous);
}

std::optional<std::string> popupMenu(QMenu& menu, const QPoint& globalPos)
{
    std::vector<QAction*> actions;
    collect(menu, actions);
    MenuRequest request;
    request.title = menu.title().toStdString();
    for (QAction* a : actions)
        request.items.push_back(menuItemName(a->text().toStdString()));
    // The real menu triggers its own action; an answer by caption triggers
    // the first choosable item of that caption.
    bool shown = false;
    request.show = [&]() -> std::optional<std::string> {
        shown = true;
        QAction* chosen = menu.exec(globalPos);
        if (!chosen)
            return std::nullopt;
        return menuItemName(chosen->text().toStdString());
    };
    const std::optional<std::string> answer = prompter().popupMenu(request);
    if (!answer || shown)
        return answer;
    for (QAction* a : actions) {
        if (menuItemName(a->text().toStdString()) == *answer) {
            a->trigger();
            return answer;
        }
    }
    return std::nullopt;
}

} // namespace forms
