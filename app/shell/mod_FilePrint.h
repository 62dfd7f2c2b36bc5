#pragma once

// The two printer services of the print dialogs: the settings window of a
// printer, and making a printer the default printer of every program.

#include <functional>
#include <string>

class QWidget;

namespace mod_FilePrint {

// Opens the settings window of that printer, not modal, and returns at once;
// closed runs when the window closes, after an accepted paper and
// orientation became the printer's. A printer that cannot be found or
// opened gets the settings message.
void gsShowPrinterSettings(QWidget* owner, const std::string& deviceName,
                           std::function<void()> closed = {});

// Makes that printer the default printer; the choice stays after the
// program ends. A refusal gets the message naming the printer.
void gsSetDefaultPrinter(const std::string& deviceName);

} // namespace mod_FilePrint
