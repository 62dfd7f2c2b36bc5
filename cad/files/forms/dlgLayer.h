#pragma once

// The layer window: which of the 16 layers takes new figures, which are
// shown and searched, and their names. The write boxes act as one choice;
// the write layer is always shown and searched, and a hidden layer is never
// searched.

#include "forms/ToolDialog.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace cadfilesforms {

class dlgLayer : public ToolDialog
{
    Q_OBJECT
public:
    dlgLayer();
    // 1 after the settings were written, -1 when cancelled.
    short gfShow(cadapi::CadRoot& root);

protected:
    void cancel() override { finish(-1); }

private:
    void formLoad();
    void writeClicked(int row);
    void dispClicked(int row);
    void searchClicked(int row);
    using Boxes = std::array<QCheckBox*, 17>;
    // A display or search box clicked: own are its column's boxes, other the
    // partner column, follow the state of own that the partner copies.
    void pairClicked(Boxes& own, Boxes& other, int row, bool follow);
    void setAll(Boxes& own, bool on, void (dlgLayer::*clicked)(int));
    void setAllDisp(bool on);
    void setAllSearch(bool on);
    void ok();

    // Rows 1 to 16 (element 0 unused).
    std::array<QCheckBox*, 17> m_write{}, m_disp{}, m_search{};
    std::array<QLineEdit*, 17> m_name{};
};

} // namespace cadfilesforms
