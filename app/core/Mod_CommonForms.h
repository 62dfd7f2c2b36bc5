#pragma once

// The form-side services of the common module: the limits of the focused
// value in the main window's status bar, and the binding of the history
// combo boxes to their lists.

#include "ado/Adodc.h"
#include "input/DataCombo.h"
#include "vb/Variant.h"

#include <functional>
#include <string>

namespace Mod_Common {

// Panels 1 to 3 of the main window's status bar; the main window installs
// the writer when it creates its status bar (nullptr: nothing is shown).
void setStatusPanels(std::function<void(int panel, const std::string& text)> writer);

void gsDispKijunti(const std::string& unitName, const vb::Variant& upper, const vb::Variant& lower);
void gsClearStatusBar();

long gfBindSokuteisyaList(input::DataCombo& combo, ado::Adodc& head, ado::Adodc& list);
long gfBindKousyuList(input::DataCombo& combo, ado::Adodc& head, ado::Adodc& list);
long gfBindSyubetuList(input::DataCombo& combo, ado::Adodc& head, ado::Adodc& list);
long gfBindTitleList(input::DataCombo& combo, ado::Adodc& head, ado::Adodc& list);

} // namespace Mod_Common
