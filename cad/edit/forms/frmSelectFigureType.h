#pragma once

// The select-by-type window: the region rule (full or part inclusion), the
// kinds of figure a selection may take, and an optional figure key. OK
// writes them into the Select group and the root's select sub mode; closing
// applies nothing.

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace cadapi {
class CadRoot;
}

namespace cadeditforms {

class frmSelectFigureType : public QDialog
{
public:
    explicit frmSelectFigureType(cadapi::CadRoot& root, QWidget* parent = nullptr);
    // Shows the window modally: 0 when OK applied the settings, 1 otherwise.
    static long gfShow(cadapi::CadRoot& root);
    long result16() const { return m_result; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void formLoad();
    void optFigTypeClick(int index);
    void optKeyClick(int index);
    void msEnableKindChecks(bool on);
    void msCheckAllKinds();
    void msClearAllKinds();
    void cmdOKClick();
    // Every handler runs through this: an error is shown, never passed on.
    template <class F> void guarded(F&& work);

    cadapi::CadRoot& m_root;
    long m_result = 1;
    bool m_guard = false;
    std::array<QRadioButton*, 2> m_optRange{};
    std::array<QRadioButton*, 2> m_optFigType{};
    std::array<QRadioButton*, 2> m_optKey{};
    std::array<QCheckBox*, 15> m_chkFigure{};
    QGroupBox* m_frmSetFigure = nullptr;
    QPushButton* m_cmdAllSel = nullptr;
    QPushButton* m_cmdAllReset = nullptr;
    QLineEdit* m_txtKey = nullptr;
};

} // namespace cadeditforms
