#include "core/Mod_LaunchApp.h"

#include "core/Mod_Main.h"
#include "files/FileState.h"
#include "files/OpeningStages.h"
#include "process/ActivationHook.h"
#include "process/Child.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

namespace Mod_LaunchApp {

namespace {

const char kTitle[] = "アプリケーションの起動";

struct Entry
{
    std::unique_ptr<process::Child> child;
    std::string programPath;
    std::string programName; // file name in capitals, shown in the question
    std::string file;
};

struct State
{
    std::vector<Entry> table;
    std::unique_ptr<process::ActivationHook> hook;
    ISketchEditor* editor = nullptr;
};

State& state()
{
    static State s;
    return s;
}

void storeBack(const std::string& file, bool deleteRow)
{
    if (state().editor)
        state().editor->gfUpdateMamezuFromFile(file, deleteRow);
}

void refreshForm()
{
    if (Mod_Main::gMainForm)
        Mod_Main::gMainForm->gsRefreshForm();
}

process::ActivationHook& hook()
{
    auto& h = state().hook;
    if (!h) {
        h = std::make_unique<process::ActivationHook>();
        h->onWindowActivated = [] { onMainWindowActivated(); };
        h->onApplicationActivated = [] { onApplicationActivated(); };
    }
    return *h;
}

void removeHook()
{
    if (state().hook)
        state().hook->remove();
}

// Shows a message with the hook taken off, so that the activation its
// closing causes does not start another pass.
template <class F> int withHookOff(F show)
{
    process::ActivationHook& h = hook();
    const bool was = h.installed();
    h.takeOff();
    const int answer = show();
    if (was)
        h.putBack();
    return answer;
}

std::string canonical(const std::string& path)
{
    return QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath())
        .toStdString();
}

// Entries whose program has ended: file stored back, entry dropped.
int prune()
{
    auto& table = state().table;
    for (auto it = table.begin(); it != table.end();) {
        if (it->child->running()) {
            ++it;
            continue;
        }
        const std::string file = it->file;
        it = table.erase(it);
        storeBack(file, true);
    }
    return int(table.size());
}

// Ends, after asking, each program still running; `ask` false only for
// programs that have already ended. A program the user keeps has its file
// stored back as it is now, and stays in the table.
int endPass()
{
    auto& table = state().table;
    for (std::size_t i = 0; i < table.size();) {
        Entry& e = table[i];
        if (e.child->running()) {
            const std::string question = "「" + e.programName + "」" + "で実行中のファイル" + "「" +
                                         e.file + "」" + "を終了してもよろしいですか？";
            const int answer = withHookOff([&] { return Mod_Main::gfMsgYesNo(question, kTitle); });
            if (answer != forms::vbYes) {
                storeBack(e.file, false);
                ++i;
                continue;
            }
            // End first, so that whatever the program writes as it closes
            // is in the file that is stored back.
            e.child->end();
        }
        const std::string file = e.file;
        table.erase(table.begin() + long(i));
        storeBack(file, true);
    }
    return int(table.size());
}

void launch(const std::string& file, const std::string& program)
{
    auto& table = state().table;
    prune();
    if (int(table.size()) >= kMaxLaunchedApps) {
        withHookOff([] {
            return Mod_Main::gfMsgWarning("関連づけ起動アプリが" +
                                              std::to_string(kMaxLaunchedApps) + "を超えました。",
                                          kTitle);
        });
        return;
    }
    const std::string wanted = canonical(file);
    for (const auto& e : table) {
        if (canonical(e.file) == wanted) {
            withHookOff([] {
                return Mod_Main::gfMsgWarning("指定ファイルはすでに起動しています。", kTitle);
            });
            return;
        }
    }
    auto child = std::make_unique<process::Child>();
    if (!child->start(program, {file})) {
        Mod_Main::gfMsgError("アプリケーションの起動に失敗しました。", kTitle);
        return;
    }
    // The question names the program by its file name in capitals.
    const std::string name =
        QFileInfo(QString::fromStdString(program)).fileName().toUpper().toStdString();
    table.push_back({std::move(child), program, name, file});

    if (Mod_Main::gMainForm && Mod_Main::gMainForm->window())
        hook().install(Mod_Main::gMainForm->window());
}

} // namespace

void setSketchEditor(ISketchEditor* editor)
{
    state().editor = editor;
}

long gfEditDrawingFile(QWidget* /*callingForm*/, const std::string& filePath)
{
    if (Mod_Main::gLinkCadType == 0) {
        if (state().editor) {
            QWidget* owner = Mod_Main::gMainForm ? Mod_Main::gMainForm->window() : nullptr;
            const files::FileState before = files::fileState(filePath);
            state().editor->gfShowForm(owner, filePath);
            files::markStage("editor closed");
            // A file the editor left alone holds what the sheet holds: it
            // stores nothing, and the sheet has nothing new to show.
            const bool written = !(files::fileState(filePath) == before);
            storeBack(filePath, true);
            files::markStage("sketch stored back");
            if (written)
                refreshForm();
            files::markStage("sheet drawn again");
            return 0;
        }
        std::fprintf(stderr, "velkan: no sketch editor is built into this program yet.\n");
        refreshForm();
        return 0;
    }
    if (!vb::Trim(Mod_Main::gCadExePath).empty()) {
        launch(filePath, Mod_Main::gCadExePath);
        return 0;
    }
    Mod_Main::gfMsgWarning(
        "ＣＡＤの関連付けがされていません。\r\n"
        "「ツール(Ｔ)　→　オプション設定(Ｏ)」のシステム設定にてＣＡＤの登録を行って下さい。",
        kTitle);
    return 0;
}

void gsCloseLaunchedApps()
{
    if (!state().table.empty()) {
        prune();
        endPass();
        // Programs the user chose to keep run on by themselves.
        state().table.clear();
    }
    removeHook();
}

int launchedCount()
{
    return int(state().table.size());
}

bool hookInstalled()
{
    return state().hook && state().hook->installed();
}

void onMainWindowActivated()
{
    if (prune() == 0) {
        removeHook();
        refreshForm();
    }
}

void onApplicationActivated()
{
    if (prune() > 0) {
        process::ActivationHook& h = hook();
        h.takeOff();
        if (endPass() > 0) {
            h.putBack();
            return;
        }
    }
    removeHook();
    refreshForm();
}

} // namespace Mod_LaunchApp
