#pragma once

// The numeric move window: the distance typed in millimetres, or the one
// that puts a reference point of the marked range on the grid, checked
// against the drawing's extent and run as one move of the marked figures.
// It stays open for the next move until closed.

#include "forms/EditFormKit.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace cadeditforms {

class frmEditMove : public EditWindow
{
    Q_OBJECT
public:
    explicit frmEditMove(QWidget* parent = nullptr);
    // -1 when nothing is marked (not shown) or when closed.
    short gfShow(cadapi::CadRoot* root);

private:
    void formLoad();
    void writeBoxes(const QLineEdit* except = nullptr);
    void typed(QLineEdit* box, double& value);
    void chkGridClick();
    void optRoundClick(int index);
    void cmdOKClick();
    void tick();
    void readRange();

    bool m_guard = false;
    double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
    double m_moveX = 0, m_moveY = 0;
    short m_round = 0;
    QLineEdit* m_txtMoveX;
    QLineEdit* m_txtMoveY;
    QCheckBox* m_chkGrid;
    std::array<QRadioButton*, 10> m_optRound{};
    QTimer* m_timer;
};

} // namespace cadeditforms
