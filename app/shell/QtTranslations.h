#pragma once

// Qt's own dialogs (files, printing, colours) and the context menus of its
// text boxes speak the program's language, Japanese, whatever the desktop's
// locale.

class QCoreApplication;
class QTranslator;

namespace shell {

// Installs Qt's Japanese translations into the application, which owns them;
// nullptr when they are not installed on this machine (Qt's texts then stay
// in English).
QTranslator* installQtTranslations(QCoreApplication& app);

} // namespace shell
