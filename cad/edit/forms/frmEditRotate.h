#pragma once

// The numeric rotate window: an angle typed, scrolled or picked from fixed
// angles turns the marked figures about the centre of their range; it
// stays open for the next turn until closed.

#include "forms/EditFormKit.h"

#include <array>

class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace cadeditforms {

class frmEditRotate : public EditWindow
{
    Q_OBJECT
public:
    explicit frmEditRotate(QWidget* parent = nullptr);
    short gfShow(cadapi::CadRoot* root);
    short angle() const { return m_angle; }

private:
    void textChanged();
    void scrollChanged();
    void fixClicked(int index);
    void turnOver();
    void cmdOKClick();

    bool m_busy = false;
    short m_angle = 0;
    double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    QLineEdit* m_txtRotate;
    QScrollBar* m_vscroll;
    std::array<QRadioButton*, 9> m_optFix{};
};

} // namespace cadeditforms
