// The size and place of both stations' main windows as normal windows on the desktop: never
// smaller than 1280 x 768 nor larger than the monitor's work area (the screen less the
// desktop's panels), and as large as that area where it is smaller than 1280 x 768. Each size is
// the whole window as the window manager frames it (its title bar and borders, however wide it
// draws them), so that a small screen shows the whole frame, the title bar's buttons included.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

namespace appcommon {

constexpr int kMainWindowMinWidth = 1280;
constexpr int kMainWindowMinHeight = 768;

// The work area of the window's monitor.
CRect MainWindowWorkArea(HWND hwnd);
// The whole window as the desktop shows it, frame included, in screen coordinates.
CRect MainWindowShown(HWND hwnd);
// The smallest window rectangle of the window: 1280 x 768, or the work area where that is
// smaller, with the desktop's frame.
CSize SmallestMainWindow(HWND hwnd);

// Places a main window in its work area. The window manager says how it frames a window only
// once the window is shown, and may frame it otherwise later (it leaves the sizing handle off a
// window that cannot be sized): a window still where it was placed is placed again whenever its
// frame changes (Refit). One the user moved or sized is left where it is.
class MainWindowFit
{
public:
    // Gives the window the whole size `whole` (kept between its smallest size and the work
    // area), centred in the work area.
    void Place(HWND hwnd, CSize whole);
    // The same at the whole size it has.
    void Place(HWND hwnd) { Place(hwnd, MainWindowShown(hwnd).Size()); }
    // The desktop's frame of the window became known or changed.
    void Refit(HWND hwnd);

private:
    CRect m_placed; // the window rectangle Place gave the window
    CSize m_whole;  // the whole size it gave it
};

} // namespace appcommon
