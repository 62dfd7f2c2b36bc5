/*
 * Keeps the state of a busy window and passes each change on to the view when one is installed.
 * Showing the window resets the bar and the comment line. A maximum too large for the bar is
 * divided by tens, and later values are divided by the same power. The change calls answer false
 * before the window is shown and after it is unloaded.
 */
#include "control/dlgBusy.h"

#include "geometry/mod_Geometry2D.h"
#include "text/Cp932.h"

#include <algorithm>
#include <cmath>

namespace cadcontrol {

namespace {

using mod_Geometry2D::roundHalfEven;

std::string counter(long value, long max)
{
    return "(" + std::to_string(value) + "/" + std::to_string(max) + ")";
}

} // namespace

std::string dlgBusy::centred(const std::string& text)
{
    // Half of the free bytes go in front: a text of 10 bytes gives 17.5, rounded half to even to
    // 18 spaces. A text of 45 bytes or more gets none.
    const double n = roundHalfEven((45.0 - static_cast<double>(text::lenB(text))) / 2);
    return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ') + text;
}

void dlgBusy::show(cadapi::FormHost* owner, const std::string& text, bool withBar)
{
    m_exponent = 0;
    m_withBar = withBar;
    m_comment = text;
    m_owner = owner;
    m_shown = true;
    m_barMax = 0;
    m_barValue = 0;
    m_subclassed = false;
    // A view that answers false is asked once more with the second flag set, and only then is the
    // window marked as subclassed.
    if (m_view && !m_view->show(withBar, false)) {
        m_view->show(withBar, true);
        m_subclassed = true;
    }
    setLine(centred(text));
}

void dlgBusy::gsShowWithComent(cadapi::FormHost* owner, const std::string& text) { show(owner, text, false); }

void dlgBusy::gsShowWithComentAndProgressBar(cadapi::FormHost* owner, const std::string& text, long lngMax)
{
    show(owner, text, true);
    double max = static_cast<double>(lngMax);
    // A maximum of 250000 becomes 25000 with an exponent of 1, so a later value of 100000 sets the
    // bar to 10000.
    for (int i = 0; i < 100 && std::fabs(max) > 31999; ++i) {
        max = roundHalfEven(max / 10);
        ++m_exponent;
    }
    m_barMax = static_cast<long>(max);
    if (m_view)
        m_view->setBar(m_barMax, m_barValue);
}

void dlgBusy::setBarValue(long value)
{
    if (value > 32000 && m_exponent == 0)
        value = 32000;
    const double scaled = roundHalfEven(value / std::pow(10.0, m_exponent));
    m_barValue = static_cast<long>(std::min<double>(scaled, static_cast<double>(m_barMax)));
    if (m_view)
        m_view->setBar(m_barMax, m_barValue);
}

bool dlgBusy::gfChangeBarValue(long value)
{
    if (!m_shown)
        return false;
    if (m_withBar) {
        setBarValue(value);
        setLine(centred(m_comment + counter(value, m_barMax)));
    }
    return true;
}

bool dlgBusy::gfChangeComent(const std::string& text)
{
    if (!m_shown)
        return false;
    m_comment = text;
    setLine(centred(text));
    return true;
}

bool dlgBusy::gfChangeBarValueAndComent(const std::string& text, long value)
{
    if (!m_shown)
        return false;
    m_comment = text;
    if (m_withBar) {
        setBarValue(value);
        setLine(centred(text + counter(value, m_barMax)));
    }
    return true;
}

void dlgBusy::unload()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_subclassed = false;
    if (m_view)
        m_view->hide();
}

void dlgBusy::setLine(const std::string& line)
{
    m_line = line;
    if (m_view)
        m_view->setComment(line);
}

} // namespace cadcontrol
