// The text recorder: one store at a time, reached by the drawing code through an atomic pointer
// (no cost while nobody records), filled under its own lock from any thread.
#include "platform/gdi/TextRecorder.h"

#include "platform/gdi/DcInternal.h"

#include <pango/pango.h>

#include <atomic>
#include <cmath>
#include <mutex>

// Shared between the recorder and the drawing threads, so a thread that has already taken the
// store can still append to it after the recorder is destroyed.
struct platform::TextRecorder::Store
{
    mutable std::mutex lock;
    std::vector<DrawnText> texts;
};

namespace {

std::mutex s_installLock;
std::shared_ptr<platform::TextRecorder::Store> s_installed;
// Read without the lock only to skip the work when nobody records; the installed store, read under
// s_installLock, decides.
std::atomic<bool> s_recording { false };

} // namespace

namespace platform {

// Installing replaces whatever store was installed before.
TextRecorder::TextRecorder() : m_store(std::make_shared<Store>())
{
    std::lock_guard lock(s_installLock);
    s_installed = m_store;
    s_recording = true;
}

TextRecorder::~TextRecorder()
{
    std::lock_guard lock(s_installLock);
    // Uninstalls only its own store, so an older recorder's end leaves a newer recorder recording.
    if (s_installed == m_store) {
        s_installed.reset();
        s_recording = false;
    }
}

// A copy taken under the store's lock, so callers read while other threads go on appending.
std::vector<DrawnText> TextRecorder::Texts() const
{
    std::lock_guard lock(m_store->lock);
    return m_store->texts;
}

void TextRecorder::Clear()
{
    std::lock_guard lock(m_store->lock);
    m_store->texts.clear();
}

} // namespace platform

namespace platform::gdi {

void RecordText(const DcData& d, const std::string& text, const CRect& surfaceBox, const CRect* surfaceCell,
                bool clipped, PangoLayout* shaped)
{
    if (!s_recording.load(std::memory_order_relaxed))
        return;
    std::shared_ptr<TextRecorder::Store> store;
    {
        std::lock_guard lock(s_installLock);
        store = s_installed;
    }
    if (!store)
        return;
    // Surface coordinates made relative to the DC's origin, then mapped; corners are reordered
    // because the mapping may reverse an axis.
    const auto logical = [&d](const CRect& r) {
        const POINT a = d.ToLogical(r.left - d.origin.x, r.top - d.origin.y);
        const POINT b = d.ToLogical(r.right - d.origin.x, r.bottom - d.origin.y);
        return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    };
    DrawnText drawn;
    drawn.text = text;
    drawn.box = logical(surfaceBox);
    if (surfaceCell != nullptr)
        drawn.cell = logical(*surfaceCell);
    drawn.clippedToCell = clipped && surfaceCell != nullptr;
    drawn.opaque = d.st.bkMode == OPAQUE;
    // A flipped mapping has a negative scale; only its size is kept.
    drawn.scale = std::abs(d.ScaleY());
    // For example a ratio of 0.7, 20 em pixels and scale 1.0 give 14.
    drawn.capitalHeight = static_cast<int>(std::lround(d.st.font->capitalRatio * d.st.font->emPixels * drawn.scale));
    drawn.color = d.st.textColor;
    // DCs sharing a surface give one target; a DC without a surface is identified by its own
    // address.
    drawn.target = d.surface ? static_cast<const void*>(d.surface.get()) : static_cast<const void*>(&d);
    drawn.printed = d.kind == DcKind::Printer;
    // Characters no font of the system has, which pango draws as boxes of hex digits.
    drawn.missingGlyphs = shaped != nullptr ? pango_layout_get_unknown_glyphs_count(shaped) : 0;
    std::lock_guard lock(store->lock);
    store->texts.push_back(std::move(drawn));
}

} // namespace platform::gdi
