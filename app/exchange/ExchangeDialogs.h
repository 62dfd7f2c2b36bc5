#pragma once

// The exchange subsystem's dialogs, installed into the main window's menus.

namespace exchange {

// Installs the dialogs behind the main window's exchange, backup and master
// menu items.
void installExchangeDialogs();

} // namespace exchange
