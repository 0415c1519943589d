// The window table and the window-class registry.
#include "platform/msg/WindowTable.h"

#include "platform/core/CString.h"
#include "platform/msg/WindowApi.h"
#include "platform/msg/WindowInternal.h"
#include "platform/msg/WindowSurfaceHooks.h"

#include <atomic>
#include <cctype>
#include <cstring>

namespace platform::msg {

namespace {
std::atomic<std::uint64_t> s_layoutGeneration { 1 };
} // namespace

void NoteLayoutChange()
{
    // Called only after a change is complete; the acquire-release add pairs with the acquire load
    // in WindowLayoutGeneration, so a reader that sees the new number also sees the change that
    // moved it.
    s_layoutGeneration.fetch_add(1, std::memory_order_acq_rel);
}

std::uint64_t WindowLayoutGeneration()
{
    return s_layoutGeneration.load(std::memory_order_acquire);
}

namespace {
// The low 24 bits of a handle hold the slot index plus one, and the bits above them hold the
// slot's generation.
constexpr unsigned kIndexBits = 24;
constexpr std::uintptr_t kIndexMask = (std::uintptr_t(1) << kIndexBits) - 1;

HWND MakeHandle(std::uint32_t index, std::uint32_t generation)
{
    // Adding one keeps the low bits non-zero, so a null handle never decodes to slot 0. For
    // example, index 0 with generation 1 gives 0x1000001.
    return reinterpret_cast<HWND>((std::uintptr_t(generation) << kIndexBits) | (index + 1));
}
} // namespace

// A null name gives an empty key. "MyClass" and "MYCLASS" both give "myclass", so they name the
// same class.
std::string ClassKey(const char* name)
{
    std::string key = name ? name : "";
    for (auto& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

WindowTable& WindowTable::Instance()
{
    // Never destroyed: threads that end during process exit still free their windows here.
    static WindowTable* table = new WindowTable();
    return *table;
}

WindowTable::WindowTable()
{
    // The desktop is the first record added, so it takes slot 0. It has no windowClass, which is
    // why the class functions below check for one.
    auto desktop = std::make_unique<WindowRecord>();
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->proc = ::DefWindowProc;
    m_desktop = Add(std::move(desktop)).hwnd;
}

WindowRecord* WindowTableLock::FindOrFail(HWND hwnd) const
{
    WindowRecord* record = Find(hwnd);
    if (!record)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return record;
}

WindowRecord* WindowTable::Find(HWND hwnd)
{
    auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    auto low = value & kIndexMask;
    // Low bits of zero can come from no handle made by MakeHandle, null included.
    if (low == 0)
        return nullptr;
    auto index = static_cast<std::uint32_t>(low - 1);
    auto generation = static_cast<std::uint32_t>(value >> kIndexBits);
    // The second test rejects a value whose upper bits do not fit a 32-bit generation, so the
    // truncating cast above cannot make a match.
    if (index >= m_slots.size() || (value >> kIndexBits) > UINT32_MAX)
        return nullptr;
    auto& slot = m_slots[index];
    // A generation mismatch means the handle is stale: the slot was freed, and maybe reused, after
    // this handle was made.
    if (slot.generation != generation || !slot.record)
        return nullptr;
    return slot.record.get();
}

WindowRecord& WindowTable::Add(std::unique_ptr<WindowRecord> record)
{
    std::uint32_t index;
    // Freed slots are reused last-freed first. A new slot starts at generation 1, while a reused
    // one carries the generation that Remove advanced, so the new handle differs from every
    // earlier handle of that slot.
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    auto& slot = m_slots[index];
    record->hwnd = MakeHandle(index, slot.generation);
    slot.record = std::move(record);
    return *slot.record;
}

void WindowTable::Remove(HWND hwnd)
{
    auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    // For a handle with zero low bits this subtraction wraps, but Find rejects such a handle
    // before the index is used.
    auto index = static_cast<std::uint32_t>((value & kIndexMask) - 1);
    if (!Find(hwnd))
        return;
    auto& slot = m_slots[index];
    slot.record.reset();
    // The generation moves on, so the old handle never names a window again.
    ++slot.generation;
    m_free.push_back(index);
}

} // namespace platform::msg

using platform::msg::ClassKey;
using platform::msg::LockedWindow;
using platform::msg::WindowClassData;
using platform::msg::WindowTableLock;

// ---- the class registry ---------------------------------------------------------------------------

namespace {
ATOM RegisterClassData(std::shared_ptr<WindowClassData> data)
{
    // Both an empty name and a missing procedure are refused before the lock is taken.
    if (data->name.empty() || !data->proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowTableLock table;
    auto key = ClassKey(data->name.c_str());
    // Duplicates are found by the lower-cased key, so registering "Button" and then "BUTTON" fails
    // with ERROR_CLASS_ALREADY_EXISTS.
    if (table.Classes().count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // Atoms are handed out under the table lock, counting up from the table's starting value, one
    // per successful registration.
    data->atom = table.NextAtom();
    table.Classes()[key] = data;
    return data->atom;
}
} // namespace

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto data = std::make_shared<WindowClassData>();
    data->name = wc->lpszClassName;
    data->style = wc->style;
    data->proc = wc->lpfnWndProc;
    data->cbClsExtra = wc->cbClsExtra;
    data->cbWndExtra = wc->cbWndExtra;
    data->icon = wc->hIcon;
    data->cursor = wc->hCursor;
    data->background = wc->hbrBackground;
    // A null menu name is stored as empty, and GetClassInfo turns an empty name back into null.
    data->menuName = wc->lpszMenuName ? wc->lpszMenuName : "";
    return RegisterClassData(std::move(data));
}

ATOM RegisterClassEx(const WNDCLASSEX* wc)
{
    if (!wc || !wc->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASS plain;
    plain.style = wc->style;
    plain.lpfnWndProc = wc->lpfnWndProc;
    plain.cbClsExtra = wc->cbClsExtra;
    plain.cbWndExtra = wc->cbWndExtra;
    plain.hInstance = wc->hInstance;
    plain.hIcon = wc->hIcon;
    plain.hCursor = wc->hCursor;
    plain.hbrBackground = wc->hbrBackground;
    plain.lpszMenuName = wc->lpszMenuName;
    plain.lpszClassName = wc->lpszClassName;
    // The small icon is set under a second lock after registration. Between the two locks, the
    // class can already be found with no small icon.
    ATOM atom = RegisterClass(&plain);
    if (atom) {
        WindowTableLock table;
        table.Classes()[ClassKey(wc->lpszClassName)]->smallIcon = wc->hIconSm;
    }
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    WindowTableLock table;
    auto it = table.Classes().find(ClassKey(className));
    if (it == table.Classes().end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    bool inUse = false;
    // A class is in use while any record holds this same shared data, so it cannot be removed
    // under its windows. The instance argument is ignored.
    table.ForEach([&](auto& r) { inUse |= r.windowClass == it->second; });
    if (inUse) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    table.Classes().erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc)
{
    WindowTableLock table;
    auto it = table.Classes().find(ClassKey(className));
    if (it == table.Classes().end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (wc) {
        auto& d = *it->second;
        wc->style = d.style;
        wc->lpfnWndProc = d.proc;
        wc->cbClsExtra = d.cbClsExtra;
        wc->cbWndExtra = d.cbWndExtra;
        // The instance handle is given back as passed; the registry keeps none.
        wc->hInstance = instance;
        wc->hIcon = d.icon;
        wc->hCursor = d.cursor;
        wc->hbrBackground = d.background;
        // Both name pointers point into the registry's own strings, not into copies.
        wc->lpszMenuName = d.menuName.empty() ? nullptr : d.menuName.c_str();
        wc->lpszClassName = d.name.c_str();
    }
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int bufferSize)
{
    LockedWindow window(hwnd);
    if (!window)
        return 0;
    if (!window->windowClass || !buffer || bufferSize <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& name = window->windowClass->name;
    // The name is cut to bufferSize - 1 characters, and the count copied, not counting the
    // terminator, is returned. For example, "Edit" with a buffer of size 3 gives "Ed" and returns
    // 2.
    int n = std::min<int>(static_cast<int>(name.size()), bufferSize - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return n;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    LockedWindow window(hwnd);
    if (!window)
        return 0;
    if (!window->windowClass) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE); // the desktop has no class to read
        return 0;
    }
    auto& c = *window->windowClass;
    // An unknown index and a stored value of zero both return 0; only GetLastError tells them
    // apart.
    switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    LockedWindow window(hwnd);
    if (!window)
        return 0;
    if (!window->windowClass) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE); // the desktop has no class to read
        return 0;
    }
    // The change is made to the class data that every window of the class shares, so all of them
    // see it. The previous value is returned.
    auto& c = *window->windowClass;
    ULONG_PTR old = 0;
    switch (index) {
    case GCLP_HBRBACKGROUND:
        old = reinterpret_cast<ULONG_PTR>(c.background);
        c.background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCLP_HCURSOR:
        old = reinterpret_cast<ULONG_PTR>(c.cursor);
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HICON:
        old = reinterpret_cast<ULONG_PTR>(c.icon);
        c.icon = reinterpret_cast<HICON>(value);
        break;
    case GCL_STYLE:
        old = c.style;
        c.style = static_cast<UINT>(value);
        break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
    return old;
}
