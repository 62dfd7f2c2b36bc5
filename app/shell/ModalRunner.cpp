/*
 * Runs a dialog with exec(), or, while a driver is installed, shows it and lets the driver operate
 * it; each scope puts back the driver it found, so nested scopes must end in reverse order.
 */
#include "shell/ModalRunner.h"

#include <QDialog>

namespace shell {

namespace {
ModalDriver& driver()
{
    static ModalDriver d;
    return d;
}
} // namespace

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

} // namespace shell
