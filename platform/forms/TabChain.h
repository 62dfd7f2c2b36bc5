#pragma once

// The order in which Tab visits a form's controls, given in one list.

#include <vector>

class QWidget;

namespace forms {

// Tab goes from each control of `order` to the one after it (Shift+Tab
// back); controls not listed keep their places in the form's chain.
void setTabChain(const std::vector<QWidget*>& order);

} // namespace forms
