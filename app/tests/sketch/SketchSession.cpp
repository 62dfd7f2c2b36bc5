// A program session that hands a sheet's sketch to the external CAD program
// and then waits to be killed: program folder, 管理番号 of an A360 sheet and
// the CAD program are its arguments.

#include "core/Mod_DBIO.h"
#include "core/Mod_LaunchApp.h"
#include "core/Mod_Main.h"
#include "sketch/Mod_MamezuEdit.h"
#include "sketch/SketchServices.h"

#include <QApplication>

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const std::string prog = argv[1];
    const long sysId = std::stol(argv[2]);
    Mod_Main::setProgramFolder(prog);
    Mod_Main::gDataPath = prog + "/DATA";
    if (Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, Mod_Main::gDataPath + "/出来ﾃﾞｰﾀ6.mdb") != 0)
        return 3;
    sketch::installSketchServices();
    const std::string path = Mod_Main::gDataPath + "/" + std::to_string(sysId) + "_Y001.DXF";
    if (Mod_MamezuEdit::gfRegistMamezuEdit(sysId, 0, "Y001", "T表土_管理_HEAD", "豆図", path) != 0)
        return 4;
    Mod_Main::gLinkCadType = 1;
    Mod_Main::gCadExePath = argv[3];
    Mod_LaunchApp::gfEditDrawingFile(nullptr, path);
    std::puts("editing");
    std::fflush(stdout);
    return app.exec();
}
