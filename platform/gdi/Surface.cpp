// Surface: pixel storage shared with cairo. See Surface.h.
#include "platform/gdi/Surface.h"

#include "platform/gdi/Image.h"

#include <cairo.h>

#include <cstring>
#include <sys/mman.h>

namespace platform {

namespace {

// The pixels of a large surface lie in pages of 2 MB where the kernel has them to give: a painter
// that draws a narrow column (a wave strip, its erase bar) touches rows a whole stride apart, in
// ordinary pages each row in a page of its own, and every page a walk of the page tables.
constexpr size_t kLargePage = size_t(2) << 20;
constexpr size_t kLargePagesFrom = kLargePage / 2;

// `bytes` of pixel storage; `mapped` is how much was mapped for it (0: taken from the heap).
unsigned char* TakePixels(size_t bytes, size_t& mapped)
{
    mapped = 0;
    if (bytes >= kLargePagesFrom) {
        const size_t size = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        void* area = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area != MAP_FAILED) {
            // Aligned on a large page; what lies before and after goes back at once.
            auto* start = static_cast<unsigned char*>(area);
            const size_t head = (kLargePage - reinterpret_cast<uintptr_t>(start) % kLargePage) % kLargePage;
            if (head > 0)
                munmap(start, head);
            munmap(start + head + size, kLargePage - head);
            madvise(start + head, size, MADV_HUGEPAGE);
            mapped = size;
            return start + head;
        }
    }
    return new unsigned char[bytes];
}

void GiveBackPixels(unsigned char* data, size_t mapped)
{
    if (mapped > 0)
        munmap(data, mapped);
    else
        delete[] data;
}

} // namespace

Surface::Surface(int width, int height, bool monochrome) : m_monochrome(monochrome)
{
    Allocate(width, height);
}

Surface::~Surface()
{
    if (m_cairo)
        cairo_surface_destroy(static_cast<cairo_surface_t*>(m_cairo));
    GiveBackPixels(m_data, m_mapped);
}

void Surface::Allocate(int width, int height)
{
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    m_stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, m_width);
    m_data = TakePixels(static_cast<size_t>(m_stride) * m_height, m_mapped);
    for (int y = 0; y < m_height; ++y)
        std::fill_n(Row(y), m_width, 0xFF000000u);
    m_cairo = cairo_image_surface_create_for_data(m_data, CAIRO_FORMAT_ARGB32, m_width, m_height, m_stride);
}

void Surface::Resize(int width, int height)
{
    std::lock_guard lock(m_mutex);
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == m_width && height == m_height)
        return;
    unsigned char* oldData = m_data;
    const size_t oldMapped = m_mapped;
    auto* oldCairo = static_cast<cairo_surface_t*>(m_cairo);
    int oldW = m_width, oldH = m_height, oldStride = m_stride;
    Allocate(width, height);
    for (int y = 0; y < std::min(oldH, m_height); ++y)
        std::memcpy(Row(y), oldData + static_cast<size_t>(y) * oldStride,
                    static_cast<size_t>(std::min(oldW, m_width)) * 4);
    cairo_surface_destroy(oldCairo);
    GiveBackPixels(oldData, oldMapped);
    ++m_generation;
    m_dirty = Bounds();
}

void Surface::MarkDirty(const RECT& area)
{
    std::lock_guard lock(m_mutex);
    CRect r = CRect(area) & Bounds();
    if (!r.IsRectEmpty())
        m_dirty |= r;
}

CRect Surface::TakeDirty()
{
    std::lock_guard lock(m_mutex);
    CRect r = m_dirty;
    m_dirty.SetRectEmpty();
    return r;
}

CRect Surface::PeekDirty() const
{
    std::lock_guard lock(m_mutex);
    return m_dirty;
}

bool Surface::SavePng(const char* path) const
{
    std::lock_guard lock(m_mutex);
    Image image(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        std::memcpy(image.Row(y), Row(y), static_cast<size_t>(m_width) * 4);
    return image.SavePng(path);
}

} // namespace platform
