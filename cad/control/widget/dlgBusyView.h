#pragma once

// The busy window "しばらくお待ちください。" with its comment line and
// progress bar, shown for long operations while the control has no visible
// status bar. The root's busy window model tells it what to show.

#include "api/HostObjects.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace qxcad {

class dlgBusyView : public QWidget, public cadapi::BusyWindowView
{
public:
    // surface: the drawing it is centred on; owner: the form it stays over.
    dlgBusyView(QWidget* surface, std::function<QWidget*()> owner);

    bool show(bool withBar, bool asToolWindow) override;
    void setComment(const std::string& line) override;
    void setBar(long max, long value) override;
    void hide() override;

private:
    QWidget* m_surface;
    std::function<QWidget*()> m_owner;
    QLabel* m_comment = nullptr;
    QProgressBar* m_bar = nullptr;
    bool m_tool = false;
};

} // namespace qxcad
