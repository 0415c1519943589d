// Where things are on the screen of the full-screen station (1024x768) for the end-to-end tests
// that click: the few fixed points of the main window, dialog controls from their templates
// (dialog units of the template's font) at the dialog's place on the screen, the dialogs the
// station opens, and the picture of the screen a person looks at.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/gdi/CDC.h"
#include "platform/msg/WindowApi.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"
#include "support/StationProcess.h"
#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/Xvfb.h"

#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

namespace stationtest {

// ==== the full-screen station's fixed places on the 1024x768 screen ==============================

// The toolbar's "Patient Manager" and "Configuration" buttons (the spacer pictures between the
// groups give way on this narrow screen).
constexpr POINT kToolbarPatientManager{571, 32};
constexpr POINT kToolbarConfiguration{637, 32};
constexpr POINT kToolbarExit{769, 32};
// The caption buttons of the one bed's tile (the grid shows one tile).
constexpr POINT kBedRecord{872, 76}; // start, or stop while recording
constexpr POINT kBedAdmit{894, 76};
constexpr POINT kBedCapture{938, 76};
constexpr POINT kBedTrendPrint{960, 76};
constexpr POINT kBedSettings{982, 76};
// The caption bar of that tile, where an alarm text blinks.
inline const CRect kBedCaption{0, 66, 1024, 87};

// ==== where a dialog's controls are ===============================================================

// The pixel size of the dialog units of a template (its font's average character width, height).
inline SIZE TemplateUnits(const platform::DialogTemplate& dialog)
{
    CFont font;
    font.CreatePointFont((dialog.pointSize > 0 ? dialog.pointSize : 8) * 10,
                         dialog.fontFace ? dialog.fontFace : "MS Sans Serif");
    return platform::ui::DialogBaseUnits(static_cast<HFONT>(font));
}

// A control of dialog template `dialogId`, in pixels of the dialog's client area.
inline CRect ControlRect(UINT dialogId, int controlId)
{
    const platform::DialogTemplate* dialog = platform::FindDialogTemplate(dialogId);
    if (dialog == nullptr)
        return CRect();
    const SIZE units = TemplateUnits(*dialog);
    for (const platform::DialogItem& item : dialog->items)
        if (item.id == controlId)
            return CRect(item.x * units.cx / 4, item.y * units.cy / 8, (item.x + item.cx) * units.cx / 4,
                         (item.y + item.cy) * units.cy / 8);
    return CRect();
}

// A page of a tab sheet sits in the sheet's tab control at (1, 22).
inline CPoint PageOrigin(UINT sheetId, const CRect& sheetOnScreen)
{
    const CRect tab = ControlRect(sheetId, 1399);
    return sheetOnScreen.TopLeft() + tab.TopLeft() + CPoint(1, 22);
}

// The centre of tab `index` of a sheet's tab control: the tabs stand side by side from 2 pixels
// in, each as wide as its text in the dialog font and 6 pixels either side.
inline CPoint TabCentre(UINT sheetId, const CRect& sheetOnScreen, const std::vector<const char*>& texts, size_t index)
{
    const platform::DialogTemplate* sheet = platform::FindDialogTemplate(sheetId);
    CFont font;
    font.CreatePointFont((sheet->pointSize > 0 ? sheet->pointSize : 8) * 10, sheet->fontFace ? sheet->fontFace : "MS Sans Serif");
    HDC hdc = ::GetDC(nullptr);
    CDC* dc = CDC::FromHandle(hdc);
    const int saved = dc->SaveDC();
    dc->SelectObject(&font);
    int left = 2;
    for (size_t i = 0; i < index; ++i)
        left += dc->GetTextExtent(texts[i]).cx + 12;
    const int width = dc->GetTextExtent(texts[index]).cx + 12;
    dc->RestoreDC(saved);
    ::ReleaseDC(nullptr, hdc);
    const CRect tab = ControlRect(sheetId, 1399);
    return sheetOnScreen.TopLeft() + tab.TopLeft() + CPoint(left + width / 2, 12);
}

inline CPoint Centre(const CRect& rect) { return rect.CenterPoint(); }

// The "Yes" button of a Yes/No message box: the buttons (75 x 23, 6 apart) stand centred 11
// pixels above its bottom edge.
inline CPoint YesOfQuestion(const CRect& box) { return CPoint(box.left + (box.Width() - 156) / 2 + 37, box.bottom - 22); }

// ==== the station's windows =======================================================================

// Waits for the place of `window` on the screen to settle (the window manager may still move
// it); the place, empty when the window is gone.
inline CRect SettledPlace(testkit::XWindow window)
{
    CRect place = testkit::WindowOnScreen(window);
    WaitUntil(
        [&] {
            const CRect again = testkit::WindowOnScreen(window);
            const bool settled = again == place && !again.IsRectEmpty();
            place = again;
            return settled;
        },
        std::chrono::seconds(10));
    return place;
}

// Waits for a box or dialog titled `title` (other than `other`) and for its place on the screen
// to settle; the window in `window`.
inline CRect Dialog(const std::string& title, testkit::XWindow* window = nullptr, testkit::XWindow other = 0)
{
    testkit::XWindow found = 0;
    WaitUntil(
        [&] {
            found = testkit::WaitForBox("^" + title + "$", std::chrono::seconds(1));
            return found != 0 && found != other;
        },
        testkit::kWindowDeadline);
    if (window != nullptr)
        *window = found;
    if (found == 0 || found == other)
        return CRect();
    return SettledPlace(found);
}

// The box as the station shows it with `text`: a message box of this program's own, shown on the
// display and taken from the screen once it looks like `like` (or when the wait ends); empty when
// it did not show.
inline platform::Image BoxShowing(const std::string& text, UINT type, const platform::Image& like)
{
    platform::msg::MessageBoxRequest request;
    request.caption = "Tarvic II";
    request.text = text.c_str();
    request.type = type;
    CMessageBoxDialog box(request);
    if (!box.CreateModeless(nullptr))
        return {};
    box.ShowWindow(SW_SHOW);
    testkit::PumpDisplayUntil([&] { return testkit::IsOnDisplay(box.m_hWnd); });
    const testkit::XWindow window = testkit::WaitForWindowOf(getpid(), testkit::kWindowDeadline, "^Tarvic II$");
    testkit::TempFolder temp;
    platform::Image shown;
    // The window manager places it and the host paints it meanwhile.
    testkit::PumpDisplayUntil([&] {
        testkit::PresentNow();
        const CRect place = testkit::WindowOnScreen(window);
        shown = place.IsRectEmpty() ? platform::Image() : testkit::ScreenShot(place, temp / "box.png");
        return testkit::DifferingPixels(shown, like) == 0;
    });
    box.DestroyWindow();
    testkit::PresentNow(); // gone from the screen too
    return shown;
}

// Whether two pictures of the screen are the same, pixel for pixel.
inline bool SamePixels(const platform::Image& a, const platform::Image& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y)))
            return false;
    return true;
}

// Whether the clock in the full-screen station's top right corner comes to show a new picture
// (it ticks every second): the station runs, and a second has passed. A station slowed down (a
// sanitizer's build on a loaded machine, the toolkit's own dialog just built) ticks late; one
// that stands still never does, and only it reaches the deadline.
inline bool ClockTicks()
{
    testkit::TempFolder temp;
    const CRect clock(1024 - 134, 0, 1024, 50);
    const platform::Image before = testkit::ScreenShot(clock, temp / "before.png");
    return WaitUntil([&] { return !SamePixels(before, testkit::ScreenShot(clock, temp / "now.png")); },
                     testkit::kStateDeadline);
}

// The whole screen, kept in build/pictures/ under `name`.
inline void Picture(const std::string& name)
{
    testkit::TempFolder temp;
    testkit::SaveForReview(testkit::ScreenShot(CRect(0, 0, 1024, 768), temp / "screen.png"), name);
}

} // namespace stationtest
