/*
 * Works out the client width a captioned window needs for its title to show whole.
 * ClientWidthForCaption asks the host's measure first; that measure is kept in a function-local
 * static that SetCaptionWidthMeasure replaces. It falls back to the layer's own measure when none
 * is set or the host answers negative. The layer's measure takes the caption in the system caption
 * font on the screen DC, adds padding and a close box, and subtracts what the frame's borders
 * already give.
 */
#include "platform/ui/dialogs/CaptionWidth.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/SystemParameters.h"
#include "platform/msg/WindowApi.h"

#include <algorithm>

namespace platform::ui {

namespace {

// Where the layer's frame draws the caption: 4 pixels in from the frame, and as much again
// before a close box at the right.
constexpr int kCaptionPadding = 4;

CaptionWidthMeasure& HostMeasure()
{
    static CaptionWidthMeasure measure;
    return measure;
}

int LayerClientWidthForCaption(const CString& caption, DWORD style, DWORD exStyle)
{
    NONCLIENTMETRICS metrics {};
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    CFont font;
    font.CreateFontIndirect(&metrics.lfCaptionFont);
    int text = 0;
    HDC hdc = ::GetDC(nullptr);
    if (CDC* dc = CDC::FromHandle(hdc)) {
        const int saved = dc->SaveDC();
        dc->SelectObject(&font);
        text = dc->GetTextExtent(caption).cx;
        dc->RestoreDC(saved);
    }
    ::ReleaseDC(nullptr, hdc);
    // An empty rectangle grown by the styles leaves only the border widths: with text 100, a close
    // box 18 and borders 8, the width is 8 + 100 + 18 - 8 = 118.
    RECT frame { 0, 0, 0, 0 };
    ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int sides = frame.right - frame.left;
    const int closeBox = (style & WS_SYSMENU) ? GetSystemMetrics(SM_CXSIZE) : 0;
    return std::max(0, 2 * kCaptionPadding + text + closeBox - sides);
}

} // namespace

int ClientWidthForCaption(const CString& caption, DWORD style, DWORD exStyle)
{
    if ((style & WS_CAPTION) != WS_CAPTION || caption.IsEmpty())
        return 0;
    if (const CaptionWidthMeasure& measure = HostMeasure())
        if (const int width = measure(caption, style, exStyle); width >= 0)
            return width;
    return LayerClientWidthForCaption(caption, style, exStyle);
}

void SetCaptionWidthMeasure(CaptionWidthMeasure measure) { HostMeasure() = std::move(measure); }

} // namespace platform::ui
