#include "core/Mod_Main.h"
#include "shell/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("velkan"));
    frmMain::installStartupHook();
    return Mod_Main::Main() ? app.exec() : 0;
}
