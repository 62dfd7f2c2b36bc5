#pragma once

// A Qt window as the engine root sees it when it places the window at the
// mouse pointer: position and size in twips (15 to a pixel). Header only,
// for the engine's Qt windows.

#include "api/HostObjects.h"
#include "forms/Twips.h"

#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

namespace cadapi {

class WindowHost : public FormHost
{
public:
    explicit WindowHost(QWidget& w) : m_w(w) {}
    bool Enabled() const override { return m_w.isEnabled(); }
    void setEnabled(bool v) override { m_w.setEnabled(v); }
    double Left() const override { return m_w.x() * 15.0; }
    double Top() const override { return m_w.y() * 15.0; }
    double Width() const override { return m_w.width() * 15.0; }
    double Height() const override { return m_w.height() * 15.0; }
    void move(double left, double top) override
    {
        m_w.move(static_cast<int>(std::lround(left / 15)), static_cast<int>(std::lround(top / 15)));
        // The window's final size and frame come with its showing.
        forms::keepOnScreenWhenShown(m_w);
    }
    // Only placed: the engine walks no menu of it and calls no member.
    long ControlCount() const override { return 0; }
    std::string ControlTypeName(long) const override { return {}; }
    std::string ControlCaption(long) const override { return {}; }
    void setControlChecked(long, bool) override {}
    void callMember(const std::string&, const std::vector<short*>&) override {}

private:
    QWidget& m_w;
};

} // namespace cadapi
