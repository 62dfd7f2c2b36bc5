#pragma once

// The shell's modal dialogs are shown through the program's one modal runner
// (forms/ModalRunner.h), so that tests can drive a dialog by its control
// names instead of a person.

#include "forms/ModalRunner.h"
#include "vb/Error.h"

namespace shell {

using forms::ModalDriver;
using forms::ModalDriverScope;
using forms::runModal;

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

} // namespace shell
