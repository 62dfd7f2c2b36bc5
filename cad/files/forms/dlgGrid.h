#pragma once

// The grid window: grid display and spacing, and the rounding of input to a
// number of divisions of the grid.

#include "forms/ToolDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace cadfilesforms {

class dlgGrid : public ToolDialog
{
    Q_OBJECT
public:
    dlgGrid();
    // 1 after the settings were written, -1 when cancelled.
    short gfShow(cadapi::CadRoot& root);

protected:
    void cancel() override { finish(-1); }

private:
    void formLoad();
    void checkRules();
    void textChanged();
    void ok();

    QCheckBox* m_chkGrid;
    QLineEdit* m_txtGridX;
    QCheckBox* m_chkRound;
    QLabel* m_lblSnap;
    QLineEdit* m_txtDivX;
};

} // namespace cadfilesforms
