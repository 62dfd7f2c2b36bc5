#pragma once

// The busy window's behaviour: its comment line, centred in a line of 45
// bytes, and its progress bar, whose maximum is scaled down by tens to fit
// the bar. The control installs the window that shows it (BusyWindowView);
// without one the model still keeps its state.

#include "api/HostObjects.h"

#include <string>

namespace cadcontrol {

class dlgBusy
{
public:
    void setView(cadapi::BusyWindowView* view) { m_view = view; }

    void gsShowWithComent(cadapi::FormHost* owner, const std::string& text);
    void gsShowWithComentAndProgressBar(cadapi::FormHost* owner, const std::string& text, long lngMax);
    bool gfChangeBarValue(long value);
    bool gfChangeComent(const std::string& text);
    bool gfChangeBarValueAndComent(const std::string& text, long value);
    void unload();

    bool shown() const { return m_shown; }
    bool subclassed() const { return m_subclassed; }
    const std::string& commentLine() const { return m_line; }
    long barMax() const { return m_barMax; }
    long barValue() const { return m_barValue; }
    int exponent() const { return m_exponent; }

    // The text preceded by (45 - its CP932 width) / 2 spaces.
    static std::string centred(const std::string& text);

private:
    void show(cadapi::FormHost* owner, const std::string& text, bool withBar);
    void setBarValue(long value);
    void setLine(const std::string& line);

    cadapi::BusyWindowView* m_view = nullptr;
    cadapi::FormHost* m_owner = nullptr;
    std::string m_comment;
    std::string m_line;
    bool m_shown = false;
    bool m_subclassed = false;
    bool m_withBar = false;
    int m_exponent = 0;
    long m_barMax = 0;
    long m_barValue = 0;
};

} // namespace cadcontrol
