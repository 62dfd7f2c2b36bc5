#pragma once

// The scale window: one of the usual scales 1/n or a typed denominator
// (1 to 30000).

#include "forms/ToolDialog.h"

#include <array>

class QLineEdit;
class QRadioButton;

namespace cadfilesforms {

class dlgScale : public ToolDialog
{
    Q_OBJECT
public:
    dlgScale();
    // The chosen denominator, 0 when cancelled.
    short gfShow(cadapi::CadRoot& root, short current);

protected:
    void cancel() override { finish(0); }

private:
    void optionClicked(int index);
    void textChanged();

    // The usual scales; 0 is the typed one.
    static constexpr std::array<short, 13> kScales{1, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 0, 0};
    std::array<QRadioButton*, 12> m_opt{};
    QLineEdit* m_txtScale;
    short m_scale = 1;
};

} // namespace cadfilesforms
