#pragma once

// Screen measures of forms: positions and sizes in the program's forms are
// given in twips, 15 to a pixel at every resolution.

class QWidget;

namespace forms {

constexpr int TwipsPerPixelX = 15;
constexpr int TwipsPerPixelY = 15;

constexpr int twipsToPixels(int twips)
{
    return twips / TwipsPerPixelX;
}
constexpr int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixelX;
}

// Twips of a layout to the nearest pixel, and a child placed by twips.
int pixelsOfTwips(double twips);
void placeInTwips(QWidget* widget, int left, int top, int width, int height);

// Places a top-level window in the middle of the screen it is on (the
// forms' "centred on the screen when it loads").
void centreOnScreen(QWidget* window);

// Moves a top-level window back inside the work area of the screen it lies
// on (the nearest one when it lies on none), its frame whole: title bar
// and buttons in reach.
void keepOnScreen(QWidget& window);
// The same once the window is shown and framed by the window system: a
// window placed before it is shown may grow when its layout takes its final
// size, and its frame is known only then.
void keepOnScreenWhenShown(QWidget& window);

} // namespace forms
