#pragma once

// The two printer services of the print dialogs: the settings window of a
// printer, and making a printer the default printer of every program.

#include <string>

class QWidget;

namespace mod_FilePrint {

// Opens the settings window of that printer and returns when it closes; an
// accepted paper and orientation become the printer's own for this run. A
// printer that cannot be found or opened gets the settings message.
void gsShowPrinterSettings(QWidget* owner, const std::string& deviceName);

// Makes that printer the default printer; the choice stays after the
// program ends. A refusal gets the message naming the printer.
void gsSetDefaultPrinter(const std::string& deviceName);

} // namespace mod_FilePrint
