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

// While one is alive the work area stays where it is: none of the scrolls
// above moves it. The main window holds it while it hands an opening form
// the keyboard, so that the form's first box takes the focus without its
// own focus scroll taking the work area away from the form's top left.
class ViewHold
{
public:
    ViewHold();
    ~ViewHold();
    ViewHold(const ViewHold&) = delete;
    ViewHold& operator=(const ViewHold&) = delete;
};
bool viewHeld();

} // namespace Mod_Scroll
