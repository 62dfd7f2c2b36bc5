#pragma once

// Host stand-ins for the engine's tests and benchmarks: every member the
// host interfaces ask for is answered from a field the test sets, so a test
// says what screen, cursor and answers its root meets. Message boxes stay
// the test's own.

#include "api/HostObjects.h"

#include <optional>
#include <string>
#include <vector>

namespace cadapitest {

// An owner form at a rectangle in twips, with no menus.
class StandInForm : public cadapi::FormHost
{
public:
    bool Enabled() const override { return enabled; }
    void setEnabled(bool v) override { enabled = v; }
    double Left() const override { return left; }
    double Top() const override { return top; }
    double Width() const override { return width; }
    double Height() const override { return height; }
    void move(double l, double t) override { left = l, top = t; }
    long ControlCount() const override { return 0; }
    std::string ControlTypeName(long) const override { return {}; }
    std::string ControlCaption(long) const override { return {}; }
    void setControlChecked(long, bool) override {}
    void callMember(const std::string& name, const std::vector<short*>&) override { called.push_back(name); }

    bool enabled = true;
    double left = 0, top = 0, width = 0, height = 0;
    std::vector<std::string> called;
};

// The modal services but the message box: every dialog cancelled, the cursor
// and the screen where the test puts them, the about box recorded.
class StandInUi : public cadapi::UiServices
{
public:
    void doEvents() override { ++turns; }
    void showAbout(const std::string& appName) override { abouts.push_back(appName); }
    std::string fileDialog(short, const std::string&, const std::string&, const std::string&) override { return {}; }
    void cursorPixels(long& x, long& y) const override { x = cursorX, y = cursorY; }
    void screenTwips(double& w, double& h) const override { w = screenWidth, h = screenHeight; }
    std::optional<std::string> inputText(const std::string&, const std::string&, int, int, int, int) override
    {
        return std::nullopt;
    }
    bool capsLock() const override { return caps; }
    long printDialog(cadapi::PrintDialogValues&) override { return -1; }
    std::optional<std::string> openFile(const std::string&, const std::string&) override { return std::nullopt; }

    int turns = 0;
    long cursorX = 0, cursorY = 0;
    double screenWidth = 1280 * 15.0, screenHeight = 1024 * 15.0;
    bool caps = false;
    std::vector<std::string> abouts;
};

// A pop-up menu of a caption.
class StandInMenu : public cadapi::HostMenu
{
public:
    std::string Caption() const override { return caption; }
    std::string caption;
};

} // namespace cadapitest
