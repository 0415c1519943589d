// CDC: life of device contexts, selected objects, attributes, mapping and clipping.
#include "platform/gdi/DcInternal.h"

#include "platform/core/Check.h"
#include "platform/gdi/SysColors.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace platform::gdi {

// ---- the table of live device contexts --------------------------------------------------
namespace {

// The set of every live DC handle. It is allocated once and never deleted, so lookups stay usable
// even from code that runs during static destruction.
LiveSet& DcTable()
{
    static auto* t = new LiveSet;
    return *t;
}

} // namespace

// An HDC is the DcData pointer itself. Only handles still in the table are turned back into data,
// so a freed or foreign handle gives null instead of a dangling pointer.
DcData* DcOf(HDC dc)
{
    return DcTable().Contains(dc) ? static_cast<DcData*>(static_cast<void*>(dc)) : nullptr;
}

// Takes ownership of the data. It fills any empty pen, brush or font slot with the stock black
// pen, white brush and system font, so drawing never meets a missing object. It then registers the
// data and returns its address as the handle.
HDC NewDc(std::unique_ptr<DcData> data)
{
    DcData* d = data.release();
    if (!d->st.pen)
        d->st.pen = Ref<PenData>::Share(static_cast<PenData*>(Stock(BLACK_PEN)));
    if (!d->st.brush)
        d->st.brush = Ref<BrushData>::Share(static_cast<BrushData*>(Stock(WHITE_BRUSH)));
    if (!d->st.font)
        d->st.font = Ref<FontData>::Share(static_cast<FontData*>(Stock(SYSTEM_FONT)));
    DcTable().Insert(d);
    return static_cast<HDC>(static_cast<void*>(d));
}

void FreeDc(HDC dc)
{
    // Erasing first makes a second free of the same handle do nothing. onDelete runs before the
    // delete so it can still read the DcData.
    if (!DcTable().Erase(dc))
        return;
    DcData* d = static_cast<DcData*>(static_cast<void*>(dc));
    if (d->onDelete)
        d->onDelete(*d);
    delete d;
}

DcData* Data(const CDC* dc)
{
    // Null for a null CDC, for a CDC without a handle, and for one whose handle has already been
    // freed.
    return dc ? DcOf(dc->m_hDC) : nullptr;
}

std::shared_ptr<cairo_region_t> MakeRegion(cairo_region_t* adopt)
{
    // The last shared owner destroys the region with cairo_region_destroy.
    return std::shared_ptr<cairo_region_t>(adopt, cairo_region_destroy);
}

std::shared_ptr<cairo_region_t> CopyRegion(const cairo_region_t* r)
{
    // A deep copy; a null region stays null, which means no clip.
    return r ? MakeRegion(cairo_region_copy(r)) : nullptr;
}

// ---- coordinates --------------------------------------------------------------------
POINT DcData::ToDevice(int x, int y) const
{
    // Without scaling only the origins shift. With window origin (10,0) and viewport origin (0,5),
    // logical (10,0) becomes device (0,5). With scaling, the floating-point transform is rounded
    // to the nearest pixel.
    if (!Scaled())
        return POINT { x - st.windowOrg.x + st.viewportOrg.x, y - st.windowOrg.y + st.viewportOrg.y };
    return POINT { static_cast<LONG>(std::lround(ToDeviceXf(x))), static_cast<LONG>(std::lround(ToDeviceYf(y))) };
}

POINT DcData::ToLogical(int x, int y) const
{
    if (!Scaled())
        return POINT { x - st.viewportOrg.x + st.windowOrg.x, y - st.viewportOrg.y + st.windowOrg.y };
    // The inverse of ToDevice: (device - viewport origin) / scale + window origin. A zero scale is
    // treated as 1 so the division stays defined.
    double sx = ScaleX(), sy = ScaleY();
    return POINT { static_cast<LONG>(std::lround((x - st.viewportOrg.x) / (sx ? sx : 1) + st.windowOrg.x)),
                   static_cast<LONG>(std::lround((y - st.viewportOrg.y) / (sy ? sy : 1) + st.windowOrg.y)) };
}

CRect DcData::ToSurface(const RECT& logical) const
{
    POINT a = ToSurfacePoint(logical.left, logical.top);
    POINT b = ToSurfacePoint(logical.right, logical.bottom);
    CRect r(a.x, a.y, b.x, b.y);
    // Both corners are mapped separately, and a negative scale can put the right edge left of the
    // left one, so the rectangle is normalized.
    r.NormalizeRect();
    return r;
}

// ---- clipping ----------------------------------------------------------------------
const std::vector<CRect>& DcData::Clip()
{
    // Rebuilt only after InvalidateClip sets clipDirty. clipRects and clipBox are caches in
    // surface coordinates, shared by Touch, Cairo, PtVisible, RectVisible and GetClipBox.
    if (!clipDirty)
        return clipRects;
    clipDirty = false;
    clipRects.clear();
    // Starts from the device size. A non-printer DC with a surface uses the surface size instead,
    // so a window DC is bounded by its surface rather than by the screen size that DeviceWidth
    // reports.
    cairo_rectangle_int_t whole { 0, 0, DeviceWidth(), DeviceHeight() };
    if (surface && kind != DcKind::Printer)
        whole = { 0, 0, surface->Width(), surface->Height() };
    if (kind == DcKind::Printer) // the printable area, the only part of the paper a printer inks
        whole = { origin.x, origin.y, DeviceWidth(), DeviceHeight() };
    cairo_region_t* r = cairo_region_create_rectangle(&whole);
    // The system clip and the application clip are both kept without origin. Each is shifted by
    // origin into surface coordinates and intersected, so drawing must lie inside both.
    for (const auto& extra : { systemClip, st.clip }) {
        if (!extra)
            continue;
        cairo_region_t* moved = cairo_region_copy(extra.get());
        cairo_region_translate(moved, origin.x, origin.y);
        cairo_region_intersect(r, moved);
        cairo_region_destroy(moved);
    }
    // The region is flattened into rectangles for the quick tests elsewhere. An empty region gives
    // no rectangles and an empty clipBox.
    int n = cairo_region_num_rectangles(r);
    clipRects.reserve(n);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t c;
        cairo_region_get_rectangle(r, i, &c);
        clipRects.emplace_back(c.x, c.y, c.x + c.width, c.y + c.height);
    }
    cairo_rectangle_int_t e;
    cairo_region_get_extents(r, &e);
    clipBox = CRect(e.x, e.y, e.x + e.width, e.y + e.height);
    cairo_region_destroy(r);
    return clipRects;
}

// Records that drawing reached surfaceRect, trimmed to the clip box. On a window surface it marks
// that area dirty. While accumulation is on, origin is removed, the area is mapped back to logical
// coordinates and joined into bounds.
void DcData::Touch(const CRect& surfaceRect)
{
    Clip();
    CRect r = surfaceRect & clipBox;
    if (r.IsRectEmpty())
        return;
    if (surface && kind == DcKind::Window)
        surface->MarkDirty(r);
    if (accumulate) {
        r.OffsetRect(-origin.x, -origin.y);
        POINT a = ToLogical(r.left, r.top), b = ToLogical(r.right, r.bottom);
        CRect l(a.x, a.y, b.x, b.y);
        l.NormalizeRect();
        bounds |= l;
    }
}

// Returns a cairo context for the DC's target, or null when there is nothing to draw on. The
// cached context is reused while the target and its generation stay the same. Clip, matrix and
// operator are reset on every call, so no earlier caller's settings leak into the next drawing.
cairo_t* DcData::Cairo()
{
    void* target = nullptr;
    unsigned generation = 0;
    if (kind == DcKind::Printer) {
        target = PrinterCairoSurface(*this);
    } else if (surface) {
        // The caller must already hold the surface's mutex.
        WARD_CHECK(surface->Mutex().IsHeldByThisThread());
        target = surface->CairoSurface();
        generation = surface->Generation();
    }
    if (!target)
        return nullptr;
    // A changed target or generation makes the cached context stale, so it is destroyed and
    // recreated.
    if (!cr || crSurface != target || crGeneration != generation) {
        if (cr)
            cairo_destroy(cr);
        cr = cairo_create(static_cast<cairo_surface_t*>(target));
        crSurface = target;
        crGeneration = generation;
    }
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    if (kind == DcKind::Printer) {
        // Printer coordinates are in dots, while the printing surface works in points. At 600 dpi,
        // each dot is scaled by 72/600 = 0.12.
        const double points = 72.0 / PrinterDotsPerInch(*this);
        cairo_scale(cr, points, points);
    }
    const auto& rects = Clip();
    // A single rectangle covering the whole device needs no clip. Otherwise every clip rectangle
    // is added to the path. An empty list adds a zero-size rectangle, so the clip lets nothing
    // through.
    if (rects.size() != 1 || rects[0] != CRect(0, 0, DeviceWidth(), DeviceHeight())) {
        for (const CRect& c : rects)
            cairo_rectangle(cr, c.left, c.top, c.Width(), c.Height());
        if (rects.empty())
            cairo_rectangle(cr, 0, 0, 0, 0);
        cairo_clip(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    return cr;
}

void CairoSetColor(cairo_t* cr, COLORREF color, bool mono)
{
    // The color goes through the pixel conversion, plus MonoPixel for one-bit targets, so cairo
    // draws the same value a pixel write would store. The channels are then read from p as
    // 0xRRGGBB.
    std::uint32_t p = mono ? MonoPixel(PixelFromColor(color)) : PixelFromColor(color);
    cairo_set_source_rgb(cr, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0);
}

// ---- stock one-pixel bitmap of a new memory DC ---------------------------------------
namespace {

BitmapData* DefaultBitmap()
{
    // The one-pixel, one-bit bitmap that every new memory DC starts with. It is built once, marked
    // stock, registered like other objects and never freed.
    static BitmapData* const bitmap = [] {
        auto* b = new BitmapData;
        b->stock = true;
        b->bitsPixel = 1;
        b->surface = std::make_shared<Surface>(1, 1, true);
        Register(b);
        return b;
    }();
    return bitmap;
}

} // namespace

} // namespace platform::gdi

using namespace platform::gdi;

// ---- life ------------------------------------------------------------------------------
CDC::~CDC()
{
    // Only a CDC that still holds a handle frees it; detaching first keeps the DC alive.
    if (m_hDC)
        DeleteDC();
}

HDC CDC::GetSafeHdc() const
{
    const CDC* self = this;
    // The empty asm makes self opaque, so the null test on this stays in place. A call through a
    // null CDC pointer therefore returns null.
    asm("" : "+r"(self));
    return self ? self->m_hDC : nullptr;
}

HDC CreateCompatibleDC(HDC)
{
    // The argument is ignored. Every memory DC draws on the stock one-pixel bitmap until another
    // bitmap is selected.
    auto d = std::make_unique<DcData>();
    d->kind = DcKind::Memory;
    d->st.bitmap = Ref<BitmapData>::Share(DefaultBitmap());
    d->surface = d->st.bitmap->surface;
    return NewDc(std::move(d));
}

BOOL DeleteDC(HDC dc)
{
    if (!DcOf(dc))
        return FALSE;
    FreeDc(dc);
    return TRUE;
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // Any DC this object already held is freed first, so Attach never leaves it orphaned.
    if (m_hDC)
        DeleteDC();
    return Attach(::CreateCompatibleDC(nullptr));
}

BOOL CDC::DeleteDC()
{
    HDC dc = Detach();
    return dc ? ::DeleteDC(dc) : FALSE;
}

// The first CDC attached becomes the owner that FromHandle returns. A later Attach of the same
// handle shares it without taking ownership. Attaching a printer DC turns m_bPrinting on.
BOOL CDC::Attach(HDC dc)
{
    DcData* d = DcOf(dc);
    if (!d)
        return FALSE;
    m_hDC = m_hAttribDC = dc;
    if (!d->owner)
        d->owner = this;
    if (d->kind == DcKind::Printer)
        m_bPrinting = TRUE;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    // Ownership is cleared only when this CDC is the owner, so detaching a second wrapper leaves
    // the first one's link intact.
    if (DcData* d = DcOf(dc); d && d->owner == this)
        d->owner = nullptr;
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

// Returns the owning CDC when there is one. Otherwise it returns a wrapper cached per thread and
// per handle, reused across calls and refreshed with the handle and printing flag on each call.
CDC* CDC::FromHandle(HDC dc)
{
    DcData* d = DcOf(dc);
    if (!d)
        return nullptr;
    if (d->owner)
        return d->owner;
    // A wrapper per thread that never deletes the handle.
    struct Wrapper
    {
        std::unique_ptr<CDC> dc;
        ~Wrapper()
        {
            if (dc)
                dc->m_hDC = dc->m_hAttribDC = nullptr;
        }
        Wrapper() = default;
        Wrapper(Wrapper&&) = default;
    };
    thread_local std::unordered_map<HDC, Wrapper> wrappers;
    auto& w = wrappers[dc];
    if (!w.dc)
        w.dc = std::make_unique<CDC>();
    w.dc->m_hDC = w.dc->m_hAttribDC = dc;
    w.dc->m_bPrinting = d->kind == DcKind::Printer;
    // Beyond 256 cached wrappers, those whose handles are no longer live are pruned. The wrapper
    // about to be returned is always kept.
    if (wrappers.size() > 256)
        std::erase_if(wrappers, [dc](const auto& e) { return e.first != dc && !DcOf(e.first); });
    return w.dc.get();
}

int CDC::SaveDC()
{
    DcData* d = Data(this);
    if (!d)
        return 0;
    // Pushes a copy of the state and returns its 1-based level. The clip region is deep-copied, so
    // the saved state does not share it with the live one.
    d->saved.push_back(d->st);
    d->saved.back().clip = CopyRegion(d->st.clip.get());
    return static_cast<int>(d->saved.size());
}

BOOL CDC::RestoreDC(int savedDC)
{
    DcData* d = Data(this);
    if (!d || d->saved.empty())
        return FALSE;
    int n = static_cast<int>(d->saved.size());
    // A positive savedDC is a 1-based level; a negative one counts back from the top. With 3
    // saves, 2 restores saved[1] and keeps only saved[0], while -1 restores saved[2]. The restored
    // entry and all entries above it are dropped.
    int index = savedDC < 0 ? n + savedDC : savedDC - 1;
    if (index < 0 || index >= n)
        return FALSE;
    d->st = std::move(d->saved[index]);
    d->saved.resize(index);
    // A memory DC's surface follows its selected bitmap, and the cached clip depends on the
    // surface size, so both are refreshed.
    if (d->kind == DcKind::Memory && d->st.bitmap)
        d->surface = d->st.bitmap->surface;
    d->InvalidateClip();
    return TRUE;
}

// ---- objects ------------------------------------------------------------------------------
namespace {

HGDIOBJ HandleOf(const ObjectData* d)
{
    // An object's handle is its data pointer, just as with DCs.
    return static_cast<HGDIOBJ>(static_cast<void*>(const_cast<ObjectData*>(d)));
}

} // namespace

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    DcData* d = Data(this);
    if (!d || !object)
        return nullptr;
    bool ok = false;
    Kind kind = KindOf(object, &ok);
    if (!ok)
        return nullptr;
    // Holds a reference so the object stays alive while it is selected. An unknown or unacquirable
    // handle selects nothing and returns null.
    Ref<ObjectData> ref(Acquire(object, kind));
    if (!ref)
        return nullptr;
    HGDIOBJ previous = nullptr;
    auto swapIn = [&](auto& slot, auto* typed) {
        // The old handle is taken before the slot's reference is replaced.
        previous = HandleOf(slot.get());
        slot = std::remove_reference_t<decltype(slot)>::Share(typed);
    };
    switch (kind) {
    case Kind::Pen: swapIn(d->st.pen, static_cast<PenData*>(ref.get())); break;
    case Kind::Brush: swapIn(d->st.brush, static_cast<BrushData*>(ref.get())); break;
    case Kind::Font: swapIn(d->st.font, static_cast<FontData*>(ref.get())); break;
    case Kind::Bitmap:
        // Bitmaps can be selected only into memory DCs. The DC then draws on the bitmap's surface
        // and recomputes its clip.
        if (d->kind != DcKind::Memory)
            return nullptr;
        swapIn(d->st.bitmap, static_cast<BitmapData*>(ref.get()));
        d->surface = d->st.bitmap->surface;
        d->InvalidateClip();
        break;
    case Kind::Region: {
        // A region becomes the clip through an RGN_COPY copy. SIMPLEREGION is returned whatever
        // type the resulting clip has.
        SelectClipRgn(CRgn::FromHandle(reinterpret_cast<HRGN>(object)));
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SIMPLEREGION));
    }
    // Palettes are not stored; the handle passed in is returned.
    case Kind::Palette: return object;
    }
    return previous;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    // Goes through FromHandle, so a handle without an owning CDC is served by the thread's
    // wrapper.
    CDC* c = CDC::FromHandle(dc);
    return c ? c->SelectObject(object) : nullptr;
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(SelectObject(object ? object->m_hObject : nullptr));
}

CPen* CDC::SelectObject(CPen* pen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(SelectObject(pen ? pen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(SelectObject(brush ? brush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* font)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(SelectObject(font ? font->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(SelectObject(bitmap ? bitmap->m_hObject : nullptr)));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(SelectObject(GetStockObject(index)));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL)
{
    // Palettes have no effect; the argument is returned unchanged.
    return palette;
}

CPen* CDC::GetCurrentPen() const
{
    DcData* d = Data(this);
    return d ? static_cast<CPen*>(CGdiObject::FromHandle(HandleOf(d->st.pen.get()))) : nullptr;
}

CBrush* CDC::GetCurrentBrush() const
{
    DcData* d = Data(this);
    return d ? static_cast<CBrush*>(CGdiObject::FromHandle(HandleOf(d->st.brush.get()))) : nullptr;
}

CFont* CDC::GetCurrentFont() const
{
    DcData* d = Data(this);
    return d ? static_cast<CFont*>(CGdiObject::FromHandle(HandleOf(d->st.font.get()))) : nullptr;
}

CBitmap* CDC::GetCurrentBitmap() const
{
    DcData* d = Data(this);
    return d && d->st.bitmap ? static_cast<CBitmap*>(CGdiObject::FromHandle(HandleOf(d->st.bitmap.get()))) : nullptr;
}

// ---- attributes -------------------------------------------------------------------------
namespace {

template <typename T, typename Member>
T Exchange(const CDC* dc, Member member, T value)
{
    // Stores value in the state member and returns the old one. Without a live DC nothing is
    // stored, and a value-initialized T, such as 0, is returned.
    DcData* d = Data(dc);
    if (!d)
        return T {};
    return std::exchange(d->st.*member, value);
}

template <typename T, typename Member>
T Read(const CDC* dc, Member member)
{
    DcData* d = Data(dc);
    return d ? d->st.*member : T {};
}

} // namespace

// Colors keep only their low 24 bits, so any high byte is dropped before storing and never comes
// back from the getter.
COLORREF CDC::SetTextColor(COLORREF c) { return Exchange<COLORREF>(this, &DcState::textColor, c & 0xFFFFFF); }
COLORREF CDC::GetTextColor() const { return Read<COLORREF>(this, &DcState::textColor); }
COLORREF CDC::SetBkColor(COLORREF c) { return Exchange<COLORREF>(this, &DcState::bkColor, c & 0xFFFFFF); }
COLORREF CDC::GetBkColor() const { return Read<COLORREF>(this, &DcState::bkColor); }
int CDC::SetBkMode(int mode) { return Exchange<int>(this, &DcState::bkMode, mode); }
int CDC::GetBkMode() const { return Read<int>(this, &DcState::bkMode); }
int CDC::SetROP2(int mode) { return Exchange<int>(this, &DcState::rop2, mode); }
int CDC::GetROP2() const { return Read<int>(this, &DcState::rop2); }
int CDC::SetPolyFillMode(int mode) { return Exchange<int>(this, &DcState::polyFill, mode); }
int CDC::GetPolyFillMode() const { return Read<int>(this, &DcState::polyFill); }
int CDC::SetStretchBltMode(int mode) { return Exchange<int>(this, &DcState::stretchMode, mode); }
int CDC::GetStretchBltMode() const { return Read<int>(this, &DcState::stretchMode); }
UINT CDC::SetTextAlign(UINT flags) { return Exchange<UINT>(this, &DcState::textAlign, flags); }
UINT CDC::GetTextAlign() const { return Read<UINT>(this, &DcState::textAlign); }

CPoint CDC::SetBrushOrg(int x, int y)
{
    return Exchange<POINT>(this, &DcState::brushOrg, POINT { x, y });
}

CPoint CDC::GetBrushOrg() const
{
    return Read<POINT>(this, &DcState::brushOrg);
}

int SetStretchBltMode(HDC dc, int mode)
{
    CDC* c = CDC::FromHandle(dc);
    return c ? c->SetStretchBltMode(mode) : 0;
}

int DcData::DeviceWidth() const
{
    // A printer reports its page size, a window DC the screen size, and a memory DC its surface
    // size, or 0 without a surface.
    if (kind == DcKind::Printer) {
        return PrinterPageSize(*this).cx;
    }
    if (kind == DcKind::Window)
        return GetSystemMetrics(SM_CXSCREEN);
    return surface ? surface->Width() : 0;
}

int DcData::DeviceHeight() const
{
    if (kind == DcKind::Printer) {
        return PrinterPageSize(*this).cy;
    }
    if (kind == DcKind::Window)
        return GetSystemMetrics(SM_CYSCREEN);
    return surface ? surface->Height() : 0;
}

int CDC::GetDeviceCaps(int index) const
{
    DcData* d = Data(this);
    if (!d)
        return 0;
    bool printer = d->kind == DcKind::Printer;
    // Displays are taken as 96 dpi, while printers report their own resolution. Millimetres follow
    // from pixels: 1920 pixels at 96 dpi gives 1920 * 25.4 / 96 = 508 mm.
    int dpi = printer ? PrinterDotsPerInch(*d) : 96;
    switch (index) {
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES: return d->DeviceWidth();
    case VERTRES: return d->DeviceHeight();
    case PHYSICALWIDTH: return printer ? PrinterPaperSize(*d).cx : d->DeviceWidth();
    case PHYSICALHEIGHT: return printer ? PrinterPaperSize(*d).cy : d->DeviceHeight();
    case HORZSIZE: return static_cast<int>(std::lround(d->DeviceWidth() * 25.4 / dpi));
    case VERTSIZE: return static_cast<int>(std::lround(d->DeviceHeight() * 25.4 / dpi));
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    // 32 bits per pixel, except on a mono target.
    case BITSPIXEL: return d->Mono() ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case PHYSICALOFFSETX: return printer ? PrinterPrintableOrigin(*d).x : 0;
    case PHYSICALOFFSETY: return printer ? PrinterPrintableOrigin(*d).y : 0;
    default: return 0;
    }
}

int GetDeviceCaps(HDC dc, int index)
{
    CDC* c = CDC::FromHandle(dc);
    return c ? c->GetDeviceCaps(index) : 0;
}

// ---- mapping --------------------------------------------------------------------------
int CDC::SetMapMode(int mode)
{
    DcData* d = Data(this);
    // Only MM_TEXT and MM_ANISOTROPIC are accepted; any other mode returns 0 and changes nothing.
    // Switching to MM_TEXT resets both extents to 1:1, so scaling stops.
    if (!d || (mode != MM_TEXT && mode != MM_ANISOTROPIC))
        return 0;
    int old = std::exchange(d->st.mapMode, mode);
    if (mode == MM_TEXT)
        d->st.windowExt = d->st.viewportExt = SIZE { 1, 1 };
    return old;
}

int CDC::GetMapMode() const { return Read<int>(this, &DcState::mapMode); }
CPoint CDC::SetWindowOrg(int x, int y) { return Exchange<POINT>(this, &DcState::windowOrg, POINT { x, y }); }
CPoint CDC::GetWindowOrg() const { return Read<POINT>(this, &DcState::windowOrg); }
CPoint CDC::SetViewportOrg(int x, int y) { return Exchange<POINT>(this, &DcState::viewportOrg, POINT { x, y }); }
CPoint CDC::GetViewportOrg() const { return Read<POINT>(this, &DcState::viewportOrg); }

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    CPoint p = GetWindowOrg();
    return SetWindowOrg(p.x + dx, p.y + dy);
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    CPoint p = GetViewportOrg();
    return SetViewportOrg(p.x + dx, p.y + dy);
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    DcData* d = Data(this);
    // Extents change only in MM_ANISOTROPIC and never to zero, which keeps the scale finite. A
    // refused call returns the current extent, or an empty size without a DC.
    if (!d || d->st.mapMode != MM_ANISOTROPIC || cx == 0 || cy == 0)
        return d ? CSize(d->st.windowExt) : CSize();
    return std::exchange(d->st.windowExt, SIZE { cx, cy });
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    DcData* d = Data(this);
    if (!d || d->st.mapMode != MM_ANISOTROPIC || cx == 0 || cy == 0)
        return d ? CSize(d->st.viewportExt) : CSize();
    return std::exchange(d->st.viewportExt, SIZE { cx, cy });
}

CSize CDC::GetWindowExt() const { return Read<SIZE>(this, &DcState::windowExt); }
CSize CDC::GetViewportExt() const { return Read<SIZE>(this, &DcState::viewportExt); }

void CDC::LPtoDP(LPPOINT points, int count) const
{
    DcData* d = Data(this);
    for (int i = 0; d && points && i < count; ++i)
        points[i] = d->ToDevice(points[i].x, points[i].y);
}

void CDC::LPtoDP(LPRECT rect) const
{
    // A RECT is treated as two POINTs, top-left and bottom-right, mapped in place without
    // normalizing.
    LPtoDP(reinterpret_cast<LPPOINT>(rect), 2);
}

void CDC::LPtoDP(SIZE* size) const
{
    DcData* d = Data(this);
    // Sizes are scaled by the magnitude of the scale, so a flipped axis still gives positive
    // lengths; origins do not apply.
    if (d && size)
        size->cx = static_cast<LONG>(std::lround(size->cx * std::abs(d->ScaleX()))),
        size->cy = static_cast<LONG>(std::lround(size->cy * std::abs(d->ScaleY())));
}

void CDC::DPtoLP(LPPOINT points, int count) const
{
    DcData* d = Data(this);
    for (int i = 0; d && points && i < count; ++i)
        points[i] = d->ToLogical(points[i].x, points[i].y);
}

void CDC::DPtoLP(LPRECT rect) const
{
    DPtoLP(reinterpret_cast<LPPOINT>(rect), 2);
}

void CDC::DPtoLP(SIZE* size) const
{
    DcData* d = Data(this);
    // Left unchanged when either scale is zero, so nothing is divided by zero.
    if (d && size && d->ScaleX() && d->ScaleY())
        size->cx = static_cast<LONG>(std::lround(size->cx / std::abs(d->ScaleX()))),
        size->cy = static_cast<LONG>(std::lround(size->cy / std::abs(d->ScaleY())));
}

// ---- clipping -------------------------------------------------------------------------------
namespace {

int ClipType(DcData& d)
{
    size_t n = d.Clip().size();
    // Derived from the number of clip rectangles: none is NULLREGION, one is SIMPLEREGION, and
    // more is COMPLEXREGION.
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The application clip, or (when there is none) the whole device as a region to narrow.
cairo_region_t* CurrentClipOrWhole(DcData& d)
{
    if (d.st.clip)
        return cairo_region_copy(d.st.clip.get());
    // With no application clip, a square of side 2^29 centred on 0 stands in for the whole plane,
    // so intersecting, subtracting and XOR have something to work on.
    cairo_rectangle_int_t whole { -(1 << 28), -(1 << 28), 1 << 29, 1 << 29 };
    return cairo_region_create_rectangle(&whole);
}

} // namespace

int CDC::SelectClipRgn(CRgn* rgn)
{
    return SelectClipRgn(rgn, RGN_COPY);
}

int CDC::SelectClipRgn(CRgn* rgn, int mode)
{
    DcData* d = Data(this);
    if (!d)
        return ERROR;
    // RGN_COPY with a null region removes the application clip. The other modes combine the region
    // with the current clip, or with the whole plane, and require a region. The new clip's type is
    // returned.
    cairo_region_t* source = rgn ? RegionOf(*rgn) : nullptr;
    if (mode == RGN_COPY) {
        d->st.clip = CopyRegion(source);
    } else {
        if (!source)
            return ERROR;
        cairo_region_t* r = CurrentClipOrWhole(*d);
        switch (mode) {
        case RGN_AND: cairo_region_intersect(r, source); break;
        case RGN_OR: cairo_region_union(r, source); break;
        case RGN_XOR: cairo_region_xor(r, source); break;
        case RGN_DIFF: cairo_region_subtract(r, source); break;
        // An unknown mode frees the working copy and leaves the clip unchanged.
        default: cairo_region_destroy(r); return ERROR;
        }
        d->st.clip = MakeRegion(r);
    }
    d->InvalidateClip();
    return ClipType(*d);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    DcData* d = Data(this);
    if (!d)
        return ERROR;
    // The rectangle is mapped to surface coordinates and then origin is removed, because st.clip
    // is stored without origin and Clip adds it back.
    CRect r = d->ToSurface(CRect(left, top, right, bottom));
    r.OffsetRect(-d->origin.x, -d->origin.y);
    cairo_region_t* clip = CurrentClipOrWhole(*d);
    cairo_rectangle_int_t c { r.left, r.top, r.Width(), r.Height() };
    cairo_region_intersect_rectangle(clip, &c);
    d->st.clip = MakeRegion(clip);
    d->InvalidateClip();
    return ClipType(*d);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    DcData* d = Data(this);
    if (!d)
        return ERROR;
    CRect r = d->ToSurface(CRect(left, top, right, bottom));
    r.OffsetRect(-d->origin.x, -d->origin.y);
    cairo_region_t* clip = CurrentClipOrWhole(*d);
    cairo_rectangle_int_t c { r.left, r.top, r.Width(), r.Height() };
    cairo_region_t* hole = cairo_region_create_rectangle(&c);
    cairo_region_subtract(clip, hole);
    cairo_region_destroy(hole);
    d->st.clip = MakeRegion(clip);
    d->InvalidateClip();
    return ClipType(*d);
}

int CDC::OffsetClipRgn(int dx, int dy)
{
    DcData* d = Data(this);
    if (!d)
        return ERROR;
    if (d->st.clip) {
        // The logical offset is scaled into device units. A translated copy replaces st.clip,
        // leaving the old region untouched. Without an application clip nothing moves, but the
        // type is still returned.
        auto moved = CopyRegion(d->st.clip.get());
        cairo_region_translate(moved.get(), static_cast<int>(std::lround(dx * d->ScaleX())),
                               static_cast<int>(std::lround(dy * d->ScaleY())));
        d->st.clip = moved;
        d->InvalidateClip();
    }
    return ClipType(*d);
}

int CDC::GetClipBox(LPRECT rect) const
{
    DcData* d = Data(this);
    if (!d || !rect)
        return ERROR;
    // ClipType refreshes clipBox before it is read. The box is then taken from surface back to
    // logical coordinates, and a null clip reports an empty rectangle.
    int type = ClipType(*d);
    CRect box = d->clipBox;
    if (type == NULLREGION)
        box.SetRectEmpty();
    box.OffsetRect(-d->origin.x, -d->origin.y);
    POINT a = d->ToLogical(box.left, box.top), b = d->ToLogical(box.right, box.bottom);
    CRect l(a.x, a.y, b.x, b.y);
    l.NormalizeRect();
    *rect = l;
    return type;
}

BOOL CDC::PtVisible(int x, int y) const
{
    DcData* d = Data(this);
    if (!d)
        return FALSE;
    // The point is tested in surface coordinates against each clip rectangle; TRUE on the first
    // hit.
    POINT p = d->ToSurfacePoint(x, y);
    for (const CRect& c : d->Clip())
        if (c.PtInRect(p))
            return TRUE;
    return FALSE;
}

BOOL CDC::RectVisible(LPCRECT rect) const
{
    DcData* d = Data(this);
    if (!d || !rect)
        return FALSE;
    // TRUE as soon as any clip rectangle overlaps the mapped rectangle; an empty clip gives FALSE.
    CRect r = d->ToSurface(*rect);
    for (const CRect& c : d->Clip())
        if (!(c & r).IsRectEmpty())
            return TRUE;
    return FALSE;
}

UINT CDC::SetBoundsRect(LPCRECT bounds, UINT flags)
{
    DcData* d = Data(this);
    if (!d)
        return 0;
    // Returns the previous state: enabled or disabled, and whether bounds were empty (DCB_RESET)
    // or set (DCB_SET). RESET empties first, so RESET|ACCUMULATE replaces the bounds with the
    // given rectangle.
    UINT old = (d->accumulate ? DCB_ENABLE : DCB_DISABLE) | (d->bounds.IsRectEmpty() ? DCB_RESET : DCB_SET);
    if (flags & DCB_RESET)
        d->bounds.SetRectEmpty();
    if ((flags & DCB_ACCUMULATE) && bounds)
        d->bounds |= CRect(bounds);
    // DCB_ACCUMULATE also switches accumulation on, as the off-screen painters expect.
    if (flags & (DCB_ENABLE | DCB_ACCUMULATE))
        d->accumulate = true;
    // DISABLE is applied last, so it wins when ENABLE or ACCUMULATE is also given.
    if (flags & DCB_DISABLE)
        d->accumulate = false;
    return old;
}

UINT CDC::GetBoundsRect(LPRECT bounds, UINT flags)
{
    DcData* d = Data(this);
    if (!d || !bounds)
        return 0;
    *bounds = d->bounds;
    // The state is read before any reset, so the caller learns whether the copied bounds were
    // empty.
    UINT state = (d->accumulate ? DCB_ENABLE : DCB_DISABLE) | (d->bounds.IsRectEmpty() ? DCB_RESET : DCB_SET);
    if (flags & DCB_RESET)
        d->bounds.SetRectEmpty();
    return state;
}

// ---- snapshots ---------------------------------------------------------------------------
BOOL CDC::SaveSnapshot(LPCSTR path) const
{
    DcData* d = Data(this);
    if (!d || !d->HasPixels() || !path)
        return FALSE;
    // A memory DC saves its whole bitmap. A window DC saves only the clip box of its surface,
    // copied row by row at 4 bytes per pixel while the surface is locked.
    if (d->kind == DcKind::Memory)
        return d->surface->SavePng(path);
    // A window DC: its visible part of the top-level's surface.
    SurfaceLock lock(*d);
    // Clip refreshes clipBox. A fully clipped window has nothing to save, so the call fails.
    CRect box = d->Clip().empty() ? CRect() : d->clipBox;
    if (box.IsRectEmpty())
        return FALSE;
    platform::Surface copy(box.Width(), box.Height());
    for (int y = 0; y < box.Height(); ++y)
        std::memcpy(copy.Row(y), d->surface->Row(box.top + y) + box.left, static_cast<size_t>(box.Width()) * 4);
    return copy.SavePng(path);
}
