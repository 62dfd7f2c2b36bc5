#pragma once

// The one entry of every handler of the reference windows: an error raised
// below a handler (a table the catalogue lost, a number too large) is shown
// once with the window's title and the window stays usable.

#include "api/CadRoot.h"
#include "api/HostObjects.h"
#include "vb/Error.h"

#include <exception>
#include <string>

namespace caddbrefforms {

template <class F>
void guarded(cadapi::CadRoot* root, const std::string& title, F&& work)
{
    std::string message;
    try {
        work();
        return;
    } catch (const vb::Error& e) {
        message = e.description();
    } catch (const std::exception& e) {
        message = e.what();
    }
    try {
        if (root)
            root->ui().MsgBox(message, 16, title);
    } catch (...) {
        // Nothing more can be reported from here.
    }
}

} // namespace caddbrefforms
