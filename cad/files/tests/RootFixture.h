#pragma once

// An engine root for the file tests: message boxes recorded and answered from
// a script, a private temporary folder, and a drawing to save.

#include "QxcFixture.h"

#include "api/Convert.h"
#include "api/HostObjects.h"
#include "api/testing/StandInHosts.h"
#include "control/clsCadMain.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace qxctest {

// Message boxes: each one recorded as "title|text"; answers taken from the
// front of `answers`, else 6 (Yes) for a Yes/No box and 1 (OK) otherwise.
class ScriptUi : public cadapitest::StandInUi
{
public:
    int MsgBox(const std::string& text, int style, const std::string& title) override
    {
        shown.push_back(title + "|" + text);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        return (style & 7) == 4 || (style & 7) == 3 ? 6 : 1;
    }
    // File dialogs: each recorded as "title|filter|name"; answered from
    // the front of `files`, else cancelled.
    std::string fileDialog(short, const std::string& title, const std::string& filter,
                           const std::string& fileName) override
    {
        dialogs.push_back(title + "|" + filter + "|" + fileName);
        if (files.empty())
            return {};
        std::string f = files.front();
        files.pop_front();
        return f;
    }
    // Print dialogs: each recorded as it was given; `onPrint` plays the
    // user (the default cancels).
    long printDialog(cadapi::PrintDialogValues& v) override
    {
        printCalls.push_back(v);
        return onPrint ? onPrint(v) : -1;
    }
    std::vector<cadapi::PrintDialogValues> printCalls;
    std::function<long(cadapi::PrintDialogValues&)> onPrint;
    std::vector<std::string> shown;
    std::deque<int> answers;
    std::vector<std::string> dialogs;
    std::deque<std::string> files;
};

struct TempDir
{
    std::filesystem::path path;
    TempDir()
    {
        std::string t = (std::filesystem::temp_directory_path() / "cadfiles-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    // Names of the files in the folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(path))
            n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
};

struct RootFixture
{
    ScriptUi ui;
    std::unique_ptr<cadcontrol::clsCadMain> root;

    explicit RootFixture(cadcontrol::SlotMaker maker = {})
        : root(std::make_unique<cadcontrol::clsCadMain>(std::move(maker)))
    {
        setUp();
    }

    void setUp()
    {
        root->setUi(&ui);
        cadfiles::setVersionTextForTests("1.2.1");
        root->clsConvert()->setPaperType(4);
        root->clsConvert()->setIntScaleRate(100);
    }
    cadstore::clsDataBase& db() { return root->dataBase(); }
    // A text on layer 1 and a line on layer 3 named "道路", made in file
    // order so a load numbers them as they were.
    void draw()
    {
        root->setStrLayerName(3, "道路");
        onLayer(db(), 1, 1, 0, root->strLayerName(1));
        db().gfSetText(FidText, "測点", 3002, P(0, 0), P(8, 0), P(8, 5), P(0, 5));
        onLayer(db(), 3, 1, 0, "道路");
        db().gfSetLine(FidLine, P(0, 0, 1), P(100, 50, 2));
    }
};

} // namespace qxctest
