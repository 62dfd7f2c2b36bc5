#pragma once

// The dimension attribute window: end marks, where the value stands and
// how far from the line, the overshoot of the extension lines and the
// colour, for the current attributes (mode 0) or the marked dimensions and
// leaders (modes 1 and 2), with a preview.

#include "forms/AttributeWindow.h"

#include <array>

class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;

namespace cadeditforms {

class frmAttributeDimension : public AttributeWindow
{
    Q_OBJECT
public:
    frmAttributeDimension();
    // Always 0; the values are written back only when the window was closed
    // other than with "閉じる" or Escape.
    long gfShowForm(cadapi::CadRoot* root, short mode, short& Dimension_SType, short& Dimension_EType,
                    short& Dimension_dPos, short& Dimension_dOut, short& Dimension_dAway, long& Dimension_dColor);
    void gsChange(cadapi::CadRoot* root, short mode, short Dimension_SType, short Dimension_EType,
                  short Dimension_dPos, short Dimension_dOut, short Dimension_dAway, long Dimension_dColor);

    // The value of a typed distance: its leading number, 0 to 10, rounded
    // (halves to even); a text without a number counts 0.
    static short boxValue(const QString& text);

protected:
    void msApply() override;
    void msSetCurrent() override;
    const char* groupWord() const override { return "Dimension"; }
    long closeFlag() const override { return 1; }

private:
    void msTake(short s, short e, short pos, short out, short away, long colour);
    void msPosition(short pos);
    void msStep(short& value, int by, QLineEdit* box);
    void msPreview();

    short m_sType = 0, m_eType = 0, m_pos = -1, m_out = 0, m_away = 0;
    long m_colour = 0;
    bool m_loading = false;

    std::array<QComboBox*, 2> m_cmbType{};
    std::array<QRadioButton*, 3> m_optPos{};
    QRadioButton* m_optPosNon = nullptr;
    QLineEdit* m_txtAway = nullptr;
    QLineEdit* m_txtOut = nullptr;
    QPushButton* m_cmdDimColor = nullptr;
    QFrame* m_picDimension = nullptr;
};

} // namespace cadeditforms
