/*
 * Installs the startup, exchange and sketch hooks ahead of Mod_Main::Main, so that they are in
 * place when it runs; the event loop starts if Main returns true, otherwise the process ends with
 * 0.
 */
#include "core/Mod_Main.h"
#include "exchange/ExchangeDialogs.h"
#include "shell/QtTranslations.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"
#include "sketch/SketchServices.h"
#include "sketch/editor/frmEditMamezu.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("velkan"));
    shell::installQtTranslations(app);
    frmMain::installStartupHook();
    exchange::installExchangeDialogs();
    sketch::installSketchServices();
    sketch::installSketchEditor();
    sketch::prepareForLargeSketches();
    mod_ReportTree::gOfferCreatableSheetsOnly = true;
    return Mod_Main::Main() ? app.exec() : 0;
}
