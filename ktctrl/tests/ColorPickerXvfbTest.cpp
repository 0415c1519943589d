// The colour picker under the gtk host on a real X display: a click opens the palette, a click
// on a cell chooses its colour, and a click on the desktop, outside every window of the
// program, closes the palette with cancel. By keys, the arrows move between the cells, Enter
// chooses and Escape puts the colour back.
#include "ktctrl/basic/KTColorPicker.h"
#include "ktctrl/basic/KTColorPopup.h"
#include "testkit/ControlParent.h"
#include "testkit/Golden.h"
#include "testkit/TempFolder.h"
#include "testkit/TestWindow.h"
#include "testkit/Xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

using testkit::PumpDisplayUntil;
using testkit::RecordingWnd;

namespace {

class KTColorPickerOnXvfb : public testkit::XvfbTest
{
protected:
    void SetUp() override
    {
        testkit::XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(frame.CreateTop(CRect(40, 50, 400, 300), WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr, "Colours"));
        ASSERT_TRUE(testkit::DisplayHostRunning());
        ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 20, 120, 40), &frame, 300));
        picker.SetColour(RGB(0, 0, 255));
        ASSERT_TRUE(PumpDisplayUntil([&] { return testkit::IsOnDisplay(frame.m_hWnd); }));
    }

    // Opens the palette with a click at `x` on the picker: it is on the display, and the pointer
    // is grabbed for it. A press at the place of the one before within the double-click time is
    // a double click, which an owner-drawn button does not take as a click: a test that opens the
    // palette twice clicks at two places.
    KTColorPopup* OpenPopup(int x = 10)
    {
        if (!testkit::ClickAt(testkit::ScreenPoint(picker, x, 10)))
            return nullptr;
        KTColorPopup* popup = nullptr;
        const bool open = PumpDisplayUntil([&] {
            popup = dynamic_cast<KTColorPopup*>(CWnd::FromHandlePermanent(GetCapture()));
            return popup && testkit::IsOnDisplay(popup->m_hWnd) && testkit::PointerGrabbed();
        });
        EXPECT_TRUE(open) << (popup == nullptr                           ? "no palette holds the capture"
                              : !testkit::IsOnDisplay(popup->m_hWnd) ? "the palette is not on the display"
                                                                     : "the pointer is not grabbed");
        return open ? popup : nullptr;
    }
    // Pumps until the picker has painted what changed (its focus).
    void Painted()
    {
        EXPECT_TRUE(PumpDisplayUntil([&] { return !GetUpdateRect(picker.m_hWnd, nullptr, FALSE); }))
            << "the picker was not painted";
    }
    bool Heard(UINT message)
    {
        return PumpDisplayUntil([&] { return frame.Count(message) > 0; });
    }

    RecordingWnd frame;
    KTColorPicker picker;
};

TEST_F(KTColorPickerOnXvfb, PopupOpensTakesAClickAndClosesOnAClickOutside)
{
    KTColorPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr) << "the click did not open the palette";
    {
        // For a person to look at: the palette as the X server shows it, under the picker.
        testkit::TempFolder temp;
        CRect shown, pickerRect;
        popup->GetWindowRect(&shown);
        picker.GetWindowRect(&pickerRect);
        shown.UnionRect(&shown, &pickerRect);
        testkit::PresentNow();
        testkit::SaveForReview(testkit::ScreenShot(shown, temp / "palette.png"), "ktctrl_ColorPopupOnX");
    }
    CPoint red = popup->GetCellRect(16).CenterPoint();
    ASSERT_TRUE(testkit::ClickAt(testkit::ScreenPoint(*popup, red.x, red.y)));
    ASSERT_TRUE(Heard(CPM_SELENDOK));
    EXPECT_EQ(picker.GetColour(), RGB(255, 0, 0));
    EXPECT_EQ(frame.Count(CPM_SELENDCANCEL), 0);

    popup = OpenPopup(40);
    ASSERT_NE(popup, nullptr);
    HWND popupWindow = popup->m_hWnd;
    ASSERT_TRUE(testkit::ClickAt(POINT { 900, 650 })); // the desktop
    ASSERT_TRUE(Heard(CPM_SELENDCANCEL)) << "the click outside did not close the palette";
    EXPECT_FALSE(IsWindow(popupWindow));
    EXPECT_EQ(picker.GetColour(), RGB(255, 0, 0));
}

TEST_F(KTColorPickerOnXvfb, PaletteKeysMoveBetweenCellsChooseWithEnterAndCancelWithEscape)
{
    // Up from no cell: "Default"; Down: the first cell; Right: the second ("Brown").
    KTColorPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(testkit::PressKeys({ "Up", "Down", "Right" }));
    ASSERT_TRUE(PumpDisplayUntil([&] { return popup->GetCurrentCell() == 1; }))
        << "the arrows did not reach the second cell, the palette is on cell " << popup->GetCurrentCell();
    ASSERT_TRUE(testkit::PressKeys({ "Return" }));
    ASSERT_TRUE(Heard(CPM_SELENDOK)) << "Enter did not choose";
    EXPECT_EQ(picker.GetColour(), COLORREF(0x002AA5));

    // Escape after a move: the colour the palette opened with, and a cancel.
    popup = OpenPopup(40);
    ASSERT_NE(popup, nullptr);
    HWND popupWindow = popup->m_hWnd;
    ASSERT_TRUE(testkit::PressKeys({ "Up", "Down" }));
    ASSERT_TRUE(PumpDisplayUntil([&] { return popup->GetCurrentCell() == 0; }));
    ASSERT_TRUE(testkit::PressKeys({ "Escape" }));
    ASSERT_TRUE(Heard(CPM_SELENDCANCEL)) << "Escape did not close the palette";
    EXPECT_FALSE(IsWindow(popupWindow));
    EXPECT_EQ(picker.GetColour(), COLORREF(0x002AA5));
    EXPECT_TRUE(IsWindow(frame.m_hWnd));
}

// With the focus, a grey swatch shows its dotted frame as plainly as any other colour.
TEST_F(KTColorPickerOnXvfb, TheFocusShowsOnAGreySwatch)
{
    for (COLORREF grey : { COLORREF(0x7F7F7F), COLORREF(0x808080), COLORREF(0x282828) }) {
        picker.SetColour(grey);
        frame.SetFocus();
        Painted();
        const platform::Image without = testkit::Capture(picker.m_hWnd);
        picker.SetFocus();
        Painted();
        const platform::Image with = testkit::Capture(picker.m_hWnd);
        ASSERT_EQ(with.Width(), without.Width());
        int contrasting = 0;
        for (int y = 0; y < with.Height(); ++y)
            for (int x = 0; x < with.Width(); ++x) {
                const std::uint32_t a = with.Pixel(x, y), b = without.Pixel(x, y);
                contrasting += std::abs(static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF)) > 64;
            }
        EXPECT_GT(contrasting, 20) << "the focus frame does not stand out on grey " << std::hex << grey;
        if (grey == 0x7F7F7F)
            testkit::SaveForReview(with, "ktctrl_ColorPickerGreyFocused");
    }
}

} // namespace
