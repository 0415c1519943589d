/*
 * Copies a rectangle of the X screen into a platform::Image, turning each pixel into 0xFFRRGGBB.
 * The Xlib display handle lives in Connection, which keeps Xlib's types out of the header. The
 * display is opened once in the constructor and may be null, in which case every Take fails.
 */
#include "testkit/ScreenSampler.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstddef>
#include <cstdint>

namespace testkit {

struct ScreenSampler::Connection
{
    Display* display { nullptr };
};

ScreenSampler::ScreenSampler() : m_pConnection(std::make_unique<Connection>())
{
    m_pConnection->display = XOpenDisplay(nullptr);
}

ScreenSampler::~ScreenSampler()
{
    if (m_pConnection->display != nullptr)
        XCloseDisplay(m_pConnection->display);
}

bool ScreenSampler::IsOpen() const { return m_pConnection->display != nullptr; }

bool ScreenSampler::Take(const CRect& onScreen, Sample& sample)
{
    Display* display = m_pConnection->display;
    if (display == nullptr || onScreen.IsRectEmpty())
        return false;
    // The two clock readings bracket XGetImage, which waits for the server's answer, so the moment
    // the server copied the screen lies between them.
    const Clock::time_point before = Clock::now();
    XImage* image = XGetImage(display, DefaultRootWindow(display), onScreen.left, onScreen.top,
                              unsigned(onScreen.Width()), unsigned(onScreen.Height()), AllPlanes, ZPixmap);
    const Clock::time_point after = Clock::now();
    if (image == nullptr)
        return false;
    platform::Image picture(onScreen.Width(), onScreen.Height());
    // A 24-bit screen comes as 32-bit pixels, read directly when they are in this machine's
    // byte order (the common case, and fast); XGetPixel reads any other.
    const int nativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0x00FF00
                        && image->blue_mask == 0x0000FF && image->byte_order == nativeOrder;
    for (int y = 0; y < picture.Height(); ++y) {
        std::uint32_t* row = picture.Row(y);
        // Rows are stepped by bytes_per_line, since the server may pad each row beyond Width()
        // pixels.
        const auto* from = reinterpret_cast<const std::uint32_t*>(image->data + std::ptrdiff_t(y) * image->bytes_per_line);
        // Alpha is forced opaque and only the low 24 bits are kept: 0x00336699 becomes 0xFF336699.
        for (int x = 0; x < picture.Width(); ++x)
            row[x] = 0xFF000000u | ((direct ? from[x] : std::uint32_t(XGetPixel(image, x, y))) & 0xFFFFFFu);
    }
    XDestroyImage(image);
    sample.picture = std::move(picture);
    sample.before = before;
    sample.after = after;
    return true;
}

} // namespace testkit
