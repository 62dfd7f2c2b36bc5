#include "forms/ModalRunner.h"

#include "forms/Prompter.h"

#include <QAction>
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
        dialog.show();
        ModalDriver d = driver(); // a nested dialog may replace it meanwhile
        d(dialog);
        dialog.hide();
        return;
    }
    dialog.exec();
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
