#pragma once

// The program as the sketch path benches find it: started on a program
// folder of its own laid out from the build's data files, a road job whose
// structure sheet's sketch is the free one (Z001), that sketch holding the
// large drawing as the sheet stores it, and a copy of the drawing's file for
// the editor alone; and the program's closing after. The medians both
// benches give.

#include "ProgramDriver.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "files/testing/LargeSketch.h"
#include "forms/ScriptedPrompter.h"
#include "settings/Folders.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"
#include "sketch/Mod_Mamezu.h"
#include "sketch/SketchServices.h"
#include "sketch/editor/frmEditMamezu.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace sketchsheet {

namespace fs = std::filesystem;

// The middle value; of an even count, the mean of the middle two.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t half = v.size() / 2;
    return v.size() % 2 ? v[half] : (v[half - 1] + v[half]) / 2;
}

// The first column of the first row `sql` reads from the data file ("" when
// none).
inline std::string query(const std::string& sql)
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0)
        return {};
    return rs && !rs->eof() ? Mod_ValCheck::gfNullToStr(rs->Fields(0).Value()) : std::string();
}

// What the start made: the structure sheet's node and the editor alone's
// copy of the drawing.
struct Sheet
{
    std::string key;
    std::string alone;
};

// The program started under `home` with the job and its stored sketch;
// an empty key after telling on stderr what failed.
inline Sheet start(const fs::path& home, QPointer<frmMain>& window, forms::ScriptedPrompter& prompter)
{
    const fs::path prog = home / "prog";
    programtest::layOutProgramFolder(prog);
    settings::setFolders({(home / "config").string(), (home / "system").string()});
    programtest::startProgram(prog, window, sketch::installSketchServices);
    if (!window) {
        std::fprintf(stderr, "the program did not start\n");
        return {};
    }
    sketch::installSketchEditor();
    sketch::prepareForLargeSketches();

    const auto sketchNoOf = [](const std::string& key) {
        const short i = mod_ReportTree::gfFindCatalogNode(key);
        return i > 0 ? mod_ReportTree::gCatalogNodes[std::size_t(i)].豆図番号 : std::string();
    };
    std::set<std::string> chosen;
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("道路事業"), QStringLiteral("構造物工事"),
        [&, n = 0](const std::string& key) mutable {
            return key.rfind("A150", 0) == 0 && sketchNoOf(key) == "Z001" && n++ == 0;
        },
        chosen);
    if (chosen.size() != 1) {
        std::fprintf(stderr, "no structure sheet with the free sketch\n");
        return {};
    }
    const long sysId = std::stol(query("SELECT 管理番号 FROM T各種構造物_HEAD WHERE 豆図番号 = 'Z001'"));
    const std::string dxf = cadfiles::testing::largeSketchDxf();
    for (const char* name : {"large.dxf", "alone.dxf"}) {
        QFile f(QString::fromStdString((home / name).string()));
        f.open(QIODevice::WriteOnly);
        f.write(dxf.data(), qint64(dxf.size()));
    }
    std::printf("sketch: %.1f MB\n", double(dxf.size()) / 1e6);
    if (Mod_Mamezu::gfStoreMamezuFile(sysId, home.string(), "large.dxf", "T各種構造物_HEAD", "豆図",
                                      Mod_DBIO::gAdoCon, 0) != 0) {
        std::fprintf(stderr, "the sketch was not stored\n");
        return {};
    }
    return {*chosen.begin(), (home / "alone.dxf").string()};
}

// The program closed and its folders and `home` gone.
inline void finish(const fs::path& home, QPointer<frmMain>& window, forms::ScriptedPrompter& prompter)
{
    sketch::sketchEditor().setBuiltInEditor({});
    programtest::closeProgram(window, prompter);
    Mod_Main::setProgramFolder({});
    settings::setFolders({});
    fs::remove_all(home);
}

} // namespace sketchsheet
