#pragma once

// Message-box style 6, the Cancel / Try Again / Continue set, and the two
// results of its own, beside the styles and results of MsgBox.h.

namespace forms {

constexpr int vbCancelTryContinue = 6;
constexpr int vbTryAgain = 10;
constexpr int vbContinue = 11;

} // namespace forms
