#include "core/Mod_Main.h"
#include "exchange/ExchangeDialogs.h"
#include "shell/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("velkan"));
    frmMain::installStartupHook();
    exchange::installExchangeDialogs();
    return Mod_Main::Main() ? app.exec() : 0;
}
