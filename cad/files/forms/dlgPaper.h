#pragma once

// The paper window: A0 to A7 or B0 to B6, landscape or portrait (code plus
// 200).

#include "forms/ToolDialog.h"

#include <array>

class QRadioButton;

namespace cadfilesforms {

class dlgPaper : public ToolDialog
{
    Q_OBJECT
public:
    dlgPaper();
    // The chosen paper code, -1 when cancelled.
    short gfShow(cadapi::CadRoot& root, short current);

protected:
    void cancel() override { finish(-1); }

private:
    std::array<QRadioButton*, 2> m_side{};
    std::array<QRadioButton*, 8> m_optA{};
    std::array<QRadioButton*, 7> m_optB{};
    short m_code = 0;
};

} // namespace cadfilesforms
