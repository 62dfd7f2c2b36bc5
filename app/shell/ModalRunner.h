#pragma once

// Every modal dialog of the shell is shown through runModal, so that tests
// can drive a dialog by its control names instead of a person: a driver
// installed for a scope is called in place of the dialog's event loop and
// closes the dialog through its buttons.

#include <functional>

class QDialog;

namespace shell {

using ModalDriver = std::function<void(QDialog&)>;

void runModal(QDialog& dialog);

class ModalDriverScope
{
public:
    explicit ModalDriverScope(ModalDriver driver);
    ~ModalDriverScope();

private:
    ModalDriver m_previous;
};

} // namespace shell
