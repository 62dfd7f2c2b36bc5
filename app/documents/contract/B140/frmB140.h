#pragma once

// The entry form of the site council and system chart: the orderer, the
// prime contractor's engineers and the council's officers in text boxes,
// the job and the own company shown only, and two grids of eight rows for
// the first-tier and the second-tier subcontractors (periods as
// "yyyy/mm/dd" text). Everything is written when the form closes.

#include "ado/Adodc.h"
#include "documents/contract/DocumentFormFrame.h"

#include <array>

namespace grid {
class Spread;
}

class frmB140 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB140(QWidget* parent = nullptr);
    ~frmB140() override;

    grid::Spread* body(int index) const { return sprBody[index]; }

protected:
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;
    void finishShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid(int index, int top);
    long mfLoadGrid(int index, const std::string& sql);
    long mfSaveGridRows(int index, const char* table);
    void sprBody_KeyDown(int index, int& keyCode, int shift);
    void msSetImeByCol(long col);
    void msScrollToCell(grid::Spread& grid, long col, long row, bool setFocus);

    // The eleven editable boxes in tab order, with their HEAD columns.
    std::array<QLineEdit*, 11> mHeadBoxes{};
    std::array<grid::Spread*, 2> sprBody{};
    MasterBoxes mJobBoxes;
    MasterBoxes mOwnBoxes;

    ado::Adodc adoKouji;
    ado::Adodc adoKaisya;
};
