#pragma once

// The line and paint attribute window: line colour, style and width, and
// the fill's fore colour, pattern and back colour, for the current
// attributes (mode 0) or the marked figures (modes 1 and 2).

#include "forms/AttributeWindow.h"

#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace cadeditforms {

class frmAttributeLine : public AttributeWindow
{
    Q_OBJECT
public:
    frmAttributeLine();
    // -1 when closed with "閉じる" or Escape, the six values written back;
    // 0 when closed otherwise, the values untouched.
    long gfShowForm(cadapi::CadRoot* root, short mode, long& LineColor, short& lineStyle, short& LineWidth,
                    long& PaintForeColor, long& PaintBackColor, short& PaintStyle);
    // Applies the values to the marked figures as "変更" does, unseen.
    void gsChange(cadapi::CadRoot* root, short mode, long LineColor, short lineStyle, short LineWidth,
                  long PaintForeColor, long PaintBackColor, short PaintStyle);

protected:
    void msApply() override;
    void msSetCurrent() override;
    const char* groupWord() const override { return "Vector"; }
    long closeFlag() const override { return -1; }

private:
    void msLoad();
    void msTake(long LineColor, short lineStyle, short LineWidth, long PaintForeColor, long PaintBackColor,
                short PaintStyle);
    void msStyle(int i);
    void msWidth(int i);
    void msForeCheck();
    void msBackCheck();
    void msPattern(int i);
    void msForeColour();
    void msBackColour();
    void msLineColour();
    void msEnable();
    void msBackButton();
    void msSetCheck(QCheckBox* box, bool ticked);
    void msPreviews();
    void msLinePreview();

    long m_lineColor = 0;
    short m_lineStyle = 0, m_lineWidth = 1;
    long m_foreColor = 0, m_backColor = 0;
    short m_paintStyle = 0;
    bool m_loading = false;

    QGroupBox* m_fraPaint = nullptr;
    std::array<QRadioButton*, 5> m_optStyle{};
    std::array<QFrame*, 5> m_picStyle{};
    std::array<QRadioButton*, 3> m_optWidth{};
    std::array<QFrame*, 3> m_picWidth{};
    std::array<QRadioButton*, 8> m_optHatch{};
    std::array<QFrame*, 8> m_picPatern{};
    std::array<QFrame*, 2> m_picSample{};
    QPushButton* m_cmdColor = nullptr;
    QPushButton* m_cmdForeColor = nullptr;
    QPushButton* m_cmdBackColor = nullptr;
    QCheckBox* m_chkForeColor = nullptr;
    QCheckBox* m_chkBackColor = nullptr;
    QGroupBox* m_frmStyle = nullptr;
    QGroupBox* m_frmBackColor = nullptr;
};

} // namespace cadeditforms
