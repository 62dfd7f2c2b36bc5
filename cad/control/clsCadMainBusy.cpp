// The root's busy state: the nesting count of long operations, the pointer,
// the disabled host while busy, and the message and progress shown in the
// status bar or the busy window.

#include "control/clsCadMain.h"

#include <chrono>

#include "api/Input.h"
#include "geometry/mod_Geometry2D.h"
#include "store/clsDataBase.h"
#include "view/mod_IO.h"

namespace cadcontrol {

namespace {

std::string counter(long value, long max)
{
    return "(" + std::to_string(value) + "/" + std::to_string(max) + ")";
}

std::string beforeCounter(const std::string& text)
{
    const auto p = text.find('(');
    return p == std::string::npos ? text : text.substr(0, p);
}

} // namespace

void clsCadMain::gsDuringProcess()
{
    ++m_processCount;
    if (m_input)
        m_input->gsSetMouseBusy();
    m_tick = 0;
    if (m_ownerForm)
        m_ownerForm->setEnabled(false);
    if (m_timer)
        m_timer->setEnabled(false);
}

// The host comes back only when the outermost operation ends: an inner end
// must not re-enable a form while the outer operation still runs.
void clsCadMain::gsProcessEnd()
{
    m_processCount = m_processCount > 0 ? m_processCount - 1 : 0;
    if (m_processCount == 0)
        busyOff();
}

void clsCadMain::busyOff()
{
    if (m_input)
        m_input->gsSetMouseIcon();
    if (m_ownerForm)
        m_ownerForm->setEnabled(true);
    if (m_timer && m_timer->Tag() == "ON")
        m_timer->setEnabled(true);
    if (m_progressBar)
        m_progressBar->setVisible(false);
    m_busy.unload();
}

void clsCadMain::gsProcessReset()
{
    m_processCount = 0;
    m_tick = 0;
    gsProcessEnd();
}

bool clsCadMain::mfCheckProgressBar(bool statusOnly) const
{
    if (!m_statusBar || !m_statusBar->Visible())
        return false;
    return statusOnly || (m_progressBar && m_progressBar->Visible());
}

bool clsCadMain::statusRoute(const std::string& strMes, bool withBar, long lngMax)
{
    if (!mfCheckProgressBar(true))
        return false;
    m_statusBar->setPanelText(1, strMes);
    if (!withBar)
        return true;
    if (!m_progressBar)
        return false;
    m_progressBar->setMax(lngMax);
    m_progressBar->setVisible(true);
    return true;
}

void clsCadMain::gsDuringProcessWithMes(const std::string& strMes)
{
    gsDuringProcess();
    if (!statusRoute(strMes, false, 0) && m_busyProgress && m_ownerForm)
        m_busy.gsShowWithComent(m_ownerForm, strMes);
    ui().doEvents();
}

void clsCadMain::gsDuringProcessWithMesAndBar(const std::string& strMes, long lngMax)
{
    gsDuringProcess();
    m_lastLoadBar = 0;
    m_loadBarMax = lngMax;
    if (!statusRoute(strMes, true, lngMax) && m_busyProgress && m_ownerForm)
        m_busy.gsShowWithComentAndProgressBar(m_ownerForm, strMes, lngMax);
}

void clsCadMain::gsDuringProcessWithMesAndBarAuto(const std::string& strMes, long intType)
{
    const long count = m_db ? m_db->FigureCount() : 0;
    long threshold = -1;
    if (intType == 2)
        threshold = 300000;
    else if (intType == 3)
        threshold = 600;
    const bool bar = threshold >= 0 && (count > threshold || (mfCheckProgressBar(true) && count > 0));
    if (bar)
        gsDuringProcessWithMesAndBar(strMes, count);
    else
        gsDuringProcess();
}

void clsCadMain::gsDuringProcessChangeMes(const std::string& strMes)
{
    m_tick = 0;
    bool taken = false;
    if (mfCheckProgressBar(false)) {
        m_statusBar->setPanelText(1, strMes + counter(m_progressBar->Value(), m_progressBar->Max()));
        ui().doEvents();
        taken = true;
    } else {
        taken = m_busy.gfChangeComent(strMes);
    }
    if (taken)
        ui().doEvents();
}

void clsCadMain::gsDuringProcessChangeBar(long lngValue)
{
    m_tick = 0;
    bool taken = false;
    if (mfCheckProgressBar(false)) {
        if (lngValue <= m_progressBar->Max()) {
            m_progressBar->setValue(lngValue);
            m_statusBar->setPanelText(1, beforeCounter(m_statusBar->panelText(1)) +
                                             counter(lngValue, m_progressBar->Max()));
        }
        taken = true;
    } else {
        taken = m_busy.gfChangeBarValue(lngValue);
    }
    // The bar moves every hundred figures; the window is brought up to date
    // a few times a second. Each run of the events repaints the control, and
    // a thousand of them made the redraw of a large drawing seconds long.
    const auto now = std::chrono::steady_clock::now();
    if (taken && now - m_lastBarEvents >= std::chrono::milliseconds(100)) {
        m_lastBarEvents = now;
        ui().doEvents();
    }
}

void clsCadMain::gsDuringProcessChangeMesAndBar(const std::string& strMes, long lngValue)
{
    m_tick = 0;
    bool taken = false;
    if (mfCheckProgressBar(false)) {
        if (lngValue <= m_progressBar->Max()) {
            m_progressBar->setValue(lngValue);
            m_statusBar->setPanelText(1, strMes + counter(lngValue, m_progressBar->Max()));
            ui().doEvents();
        }
        taken = true;
    } else {
        taken = m_busy.gfChangeBarValueAndComent(strMes, lngValue);
    }
    if (taken)
        ui().doEvents();
}

void clsCadMain::gsCheckProgressForFigureCount(long& lngCount)
{
    if (++m_tick > 99) {
        m_tick = 0;
        gsDuringProcessChangeBar(lngCount);
    }
}

void clsCadMain::gsCheckProgressForFileLoad(long bytePosition)
{
    if (++m_tick <= 99)
        return;
    m_tick = 0;
    // A hundred pairs of a large file are a few hundred bytes of millions:
    // the bar moves when the read has gone a thousandth of the file on, not
    // thousands of times a load for steps nobody can see.
    const long max = m_loadBarMax;
    if (bytePosition > m_lastLoadBar && bytePosition < max && bytePosition - m_lastLoadBar < max / 1000)
        return;
    m_lastLoadBar = bytePosition;
    gsDuringProcessChangeBar(bytePosition);
}

void clsCadMain::gsMoveWindowToCursor(cadapi::FormHost& form)
{
    using mod_Geometry2D::roundHalfEven;
    long px = 0, py = 0;
    ui().cursorPixels(px, py);
    const double cx = mod_IO::gfPixelToTwipsX(px), cy = mod_IO::gfPixelToTwipsX(py);
    double left = roundHalfEven(cx - form.Width() / 2), top = roundHalfEven(cy - form.Height() / 2);
    if (left < 0)
        left = 200;
    if (top < 0)
        top = 200;
    double sw = 0, sh = 0;
    ui().screenTwips(sw, sh);
    if (sw < left + form.Width())
        left = roundHalfEven(sw - form.Width() - 400);
    if (sh < top + form.Height())
        top = roundHalfEven(sh - form.Height() - 400);
    form.move(left, top);
}

} // namespace cadcontrol
