#include "forms/ModalRunner.h"

#include "forms/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QRegularExpression>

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
