/*
 * Builds the surroundings of a database-reference test, offers two ways to look at the results and
 * takes everything down again. The constructor creates the databases first, then the root, fetches
 * the reference object from its command slot and hooks in the recording device and the status bar.
 * From then on read() runs one lookup and storedFigures() collects what the root has stored.
 * Device and bar are handed over by address, so the destructor unhooks them while they still
 * exist.
 */
#pragma once

// An engine root with the database-reference object, the reference
// databases of the fixture builder in a private folder, a recording device
// on the screen's place and a status bar that keeps its texts.

#include "RefDbFixture.h"

#include "api/HostObjects.h"
#include "control/clsCadMain.h"
#include "dbref/clsDBRefrence.h"
#include "output/StoredDevices.h"
#include "output/clsOutput.h"
#include "store/CallbackReceiver.h"
#include "store/clsDataBase.h"
#include "widget/UCQXCAD.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace dbreftest {

struct TempDir
{
    std::filesystem::path path;
    TempDir()
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string of its
        // own.
        std::string t = (std::filesystem::temp_directory_path() / "caddbref-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir()
    {
        // The error_code overloads keep a failed removal from throwing out of the destructor.
        std::error_code ec;
        // A test may have taken rights away from the folder; without them its entries could not be
        // removed.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
};

struct StatusBar : cadapi::StatusBarHost
{
    std::map<int, std::string> panels;
    // Keeps each text in order, including those that a later write to the same panel replaced.
    std::vector<std::string> writes;
    bool Visible() const override { return true; }
    std::string panelText(int panel) const override
    {
        auto it = panels.find(panel);
        return it == panels.end() ? std::string() : it->second;
    }
    void setPanelText(int panel, const std::string& text) override
    {
        panels[panel] = text;
        writes.push_back(text);
    }
};

// The stored database-reference figures: six texts and four corners each.
struct FigureList : cadstore::CallbackReceiver
{
    struct Figure
    {
        std::vector<std::string> texts;
        // Corners lie as x, y pairs, so corner k (from 0) is at 2k and 2k + 1.
        double corners[8];
        long layer = 0, address = 0;
    };
    std::vector<Figure> figures;
    void CB_DataBaseFile(bool&, long layer, long, long, long address, short, const std::string& f, const std::string& t,
                         const std::string& c, const std::string& s, const std::string& clm, const std::string& row,
                         double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                         double y4) override
    {
        // The braces fill Figure in declaration order, so reordering its members would mix up
        // layer and address.
        figures.push_back({{f, t, c, s, clm, row}, {x1, y1, x2, y2, x3, y3, x4, y4}, layer, address});
    }
};

struct DbRefFixture
{
    // Members are destroyed in reverse order: the root goes before the folder its databases lie
    // in, but after device and bar, which is why the destructor must unhook those two.
    TempDir dir;
    std::filesystem::path folder = dir.path / "ref";
    std::unique_ptr<cadcontrol::clsCadMain> root;
    cadoutput::RecordingDevice device;
    StatusBar bar;
    // Points at an object reached through the root and is not deleted here.
    caddbref::clsDBRefrence* ref = nullptr;

    DbRefFixture()
    {
        caddbreftest::buildReferenceDatabases(folder);
        root = std::make_unique<cadcontrol::clsCadMain>(qxcad::makeControlObject);
        ref = dynamic_cast<caddbref::clsDBRefrence*>(root->commandOwner(cadapi::SlotDBRefrence));
        out().installDevice(1, &device);
        root->setObjStatusBar(&bar);
        ref->setPathName(folder.string());
        // The record context of job 1, report 10.
        ref->setLngStyleID(3);
        ref->setLngEnterpriseNo(1);
        ref->setLngConstructionNo(1);
        ref->setLngManagementNo(caddbreftest::kManeRoad);
    }
    ~DbRefFixture()
    {
        out().installDevice(1, nullptr);
        root->setObjStatusBar(nullptr);
    }
    // The cast to a reference throws std::bad_cast if the root holds another kind of output.
    cadoutput::clsOutput& out() { return dynamic_cast<cadoutput::clsOutput&>(*root->clsOutput()); }

    // One item figure read as the output object reads it.
    struct Read
    {
        long code = 0;
        std::string text;
    };
    // The comma list in refType becomes the item list; code and text come back through the
    // reference arguments, not through a return value.
    Read read(const std::string& file, const std::string& table, const std::string& field, const std::string& refType,
              const std::string& first = "0", const std::string& second = "0", bool probe = false)
    {
        Read r;
        const std::vector<std::string> items = cadoutput::gsSplitComma(refType);
        ref->gfReadDatabase(probe, file, table, field, items, first, second, r.text, 0, 0, 100, 20, 0, r.code);
        return r;
    }

    std::vector<FigureList::Figure> storedFigures()
    {
        FigureList list;
        root->setSetCallBackClass(&list);
        root->gsRequestFigureAll(cadapi::CbObject);
        // The receiver is a local object, so it must be unhooked before this function returns.
        root->setSetCallBackClass(nullptr);
        return list.figures;
    }
};

} // namespace dbreftest
