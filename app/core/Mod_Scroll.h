#pragma once

// Scrolling of the shown entry form inside the main window's work area: the
// remembered sizes of the work area and of the form, the set-up of the main
// window's two scroll bars, and scrolling a focused control into view with
// 80 twips to spare. Sizes and positions are twips in form coordinates.

class QScrollBar;

namespace Mod_Scroll {

// The main window hands over its scroll bars (hsbForm, vsbForm) once.
void setScrollBars(QScrollBar* hsbForm, QScrollBar* vsbForm);

void gsSetScrollClient(long width, long height);
void gsSetScrollForm(long width, long height);
void gsShowScrollBars();
void gsScrollTo(long vertical, long horizontal);
void gsScrollToRect(long top, long height, long left, long width);
void gsScrollToControl(long top, long height, long& vMode, long left, long width, long& hMode);

} // namespace Mod_Scroll
