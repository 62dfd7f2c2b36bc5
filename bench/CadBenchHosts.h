#pragma once

// The control's host objects as far as a whole paint of the engine root
// needs them, for the CAD benchmarks: a picture box over its own image,
// scroll bars, an owner form and message boxes that answer OK.

#include "api/HostObjects.h"
#include "api/testing/StandInHosts.h"
#include "gdi/PictureBox.h"

#include <string>

namespace benchhosts {

class Box : public cadapi::PictureBoxHost
{
public:
    Box(int w, int h) : surfaceBox(w, h) {}
    double Left() const override { return 0; }
    double Top() const override { return 0; }
    // Sizes are reported at 15 units a pixel, so a box 1600 pixels wide answers 24000.
    double Width() const override { return surfaceBox.pixelWidth() * 15.0; }
    double Height() const override { return surfaceBox.pixelHeight() * 15.0; }
    long BackColor() const override { return 0xFFFFFF; }
    bool AutoRedraw() const override { return true; }
    void setAutoRedraw(bool) override {}
    void clearPicture() override {}
    int MousePointer() const override { return 0; }
    void setMousePointer(int) override {}
    void xorFrame(double, double, double, double) override {}
    gdi::PictureBox* surface() override { return &surfaceBox; }
    bool setMouseIcon(const std::string&) override { return false; }
    bool cursorInside() const override { return false; }
    void setCursorPosition(double, double) override {}
    void sendMouseEvent(int, double, double) override {}
    // surface() hands out the address of this member, so the Box has to outlive whatever draws
    // through it.
    gdi::PictureBox surfaceBox;
};

class Bar : public cadapi::ScrollBarHost
{
public:
    long Min() const override { return min; }
    void setMin(long v) override { min = v; }
    long Max() const override { return max; }
    void setMax(long v) override { max = v; }
    long SmallChange() const override { return 1; }
    void setSmallChange(long) override {}
    long LargeChange() const override { return 1; }
    void setLargeChange(long) override {}
    long Value() const override { return value; }
    void setValue(long v) override { value = v; }
    std::string Tag() const override { return tag; }
    void setTag(const std::string& t) override { tag = t; }
    // Stored as given: value is not clamped to min and max, and setting it notifies nobody.
    long min = 0, max = 0, value = 0;
    std::string tag;
};

using Form = cadapitest::StandInForm;

class Ui : public cadapitest::StandInUi
{
public:
    int MsgBox(const std::string&, int, const std::string&) override { return 1; }
};

} // namespace benchhosts
