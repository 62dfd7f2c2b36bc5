#pragma once

// Every modal dialog of the shell is shown through runModal, so that tests
// can drive a dialog by its control names instead of a person: a driver
// installed for a scope is called in place of the dialog's event loop and
// closes the dialog through its buttons.

#include "vb/Error.h"

#include <functional>

class QDialog;

namespace shell {

using ModalDriver = std::function<void(QDialog&)>;

void runModal(QDialog& dialog);

// Shows a wizard dialog that prepares itself first; an error while preparing
// is the result and shows nothing.
template <class Dialog> long runPrepared(bool flag)
{
    Dialog dialog;
    try {
        dialog.prepare(flag);
    } catch (const vb::Error& e) {
        return e.number();
    }
    runModal(dialog);
    return 0;
}

class ModalDriverScope
{
public:
    explicit ModalDriverScope(ModalDriver driver);
    ~ModalDriverScope();

private:
    ModalDriver m_previous;
};

} // namespace shell
