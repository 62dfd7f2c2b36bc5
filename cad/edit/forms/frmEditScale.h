#pragma once

// The numeric scale window: the marked range's new width and height, typed
// as sizes or percentages (optionally keeping the aspect ratio), about one
// of nine base points of the range. Sizes below the drawing scale are
// refused. It stays open for the next scale until closed.

#include "forms/EditFormKit.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace cadeditforms {

class frmEditScale : public EditWindow
{
    Q_OBJECT
public:
    explicit frmEditScale(QWidget* parent = nullptr);
    short gfShow(cadapi::CadRoot* root);

private:
    void initValues();
    void writeControls(const QWidget* except = nullptr);
    void sizeTyped(bool width, bool typedNow);
    void zoomTyped(bool width, bool typedNow);
    void minimumCheck();
    void cmdOKClick();
    void tick();

    bool m_guard = false;
    double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0, m_w = 0, m_h = 0, m_ratio = 1;
    double m_sizeW = 0, m_sizeH = 0, m_zoomW = 100, m_zoomH = 100;
    int m_base = 4;
    std::array<QRadioButton*, 9> m_optBasicPoint{};
    QLineEdit* m_txtSizeW;
    QLineEdit* m_txtSizeH;
    QLineEdit* m_txtZoomW;
    QLineEdit* m_txtZoomH;
    QCheckBox* m_chkXYFix;
    QLabel* m_lblErr1;
    QTimer* m_timer;
};

} // namespace cadeditforms
