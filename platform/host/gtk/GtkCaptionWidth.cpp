// The room a caption needs in the title bar the window manager draws. The host knows the frame
// the manager drew around the windows it showed (the title bar's height among it), not the
// manager's own title font or buttons: the title is measured in the desktop's font (GTK's
// "gtk-font-name") in bold, which title bars use and which is no smaller than the managers'
// usual title fonts, and room is left for a window icon and three buttons beside it, each a
// square of the title bar's height, and for the margins around the title as much again as two
// of them (openbox with its usual theme shows "Tarvic II" whole from about 160 pixels of
// client width; this leaves it 174).
#include "platform/host/gtk/GtkHostInternal.h"
#include "platform/msg/NonClientMetrics.h"
#include "platform/ui/dialogs/CaptionWidth.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform::host::gtk {

namespace {

constexpr int kTitleBarSquares = 6;

int TitleTextWidth(const CString& caption)
{
    gchar* fontName = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-font-name", &fontName, nullptr);
    PangoFontDescription* font = pango_font_description_from_string(fontName != nullptr ? fontName : "Sans 10");
    g_free(fontName);
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    PangoContext* context = gdk_pango_context_get();
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    // A title bar shows one line: what would break it shows as a space.
    CString oneLine = caption;
    oneLine.Replace('\n', ' ');
    pango_layout_set_text(layout, g_utf8_validate(oneLine.GetString(), -1, nullptr) ? oneLine.GetString() : "", -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    g_object_unref(context);
    pango_font_description_free(font);
    return width;
}

int CaptionClientWidth(const CString& caption, DWORD, DWORD)
{
    if (!IsHostThread() || DisplayGone())
        return -1; // GTK is the host thread's alone, and only while the display is there
    RECT frame {};
    int titleBar = msg::kNonClientMetrics.caption;
    if (KnownFrameExtents(frame))
        titleBar = std::max<int>(titleBar, frame.top - frame.bottom);
    return TitleTextWidth(caption) + kTitleBarSquares * titleBar;
}

} // namespace

void InstallCaptionWidthMeasure() { platform::ui::SetCaptionWidthMeasure(CaptionClientWidth); }

} // namespace platform::host::gtk
