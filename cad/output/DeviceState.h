#pragma once

// The attributes every output device remembers, with their values when the
// device is made.

#include "api/OutputDevice.h"

#include <string>

namespace cadapi {
class OutputRoot;
}

namespace cadoutput {

struct DeviceState
{
    long lineStyle = 0;
    long lineWidth = 1;
    long lineColor = 0;
    long paintStyle = 0;
    long paintForeColor = 0;
    long paintBackColor = 16777215;
    long fontColor = 0;
    std::string fontName;
    short fontBold = 0, fontItalic = 0, fontStrikethru = 0, fontSize = 0, fontUnderLine = 0;
};

// What every device of the engine has: its root, its tag and the
// attributes it remembers.
class AttributeDevice : public cadapi::OutputDevice
{
public:
    explicit AttributeDevice(const char* tag) : m_tag(tag) {}
    void clsRoot(cadapi::OutputRoot* root) { m_root = root; }
    const DeviceState& state() const { return m_state; }

    std::string Tag() const override { return m_tag; }
    long lineStyle() const override { return m_state.lineStyle; }
    void setLineStyle(long style) override { m_state.lineStyle = style; }
    long LineWidth() const override { return m_state.lineWidth; }
    long LineColor() const override { return m_state.lineColor; }

protected:
    cadapi::OutputRoot* m_root = nullptr;
    DeviceState m_state;

private:
    std::string m_tag;
};

} // namespace cadoutput
