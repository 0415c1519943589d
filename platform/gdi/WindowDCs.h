// The DCs a paint handler or a drawing helper opens on a window: CPaintDC (BeginPaint/EndPaint
// around a WM_PAINT), CClientDC (the client area, GetDC/ReleaseDC) and CWindowDC (the whole
// window, GetWindowDC). A null window gives the screen's DC.
#pragma once

#include "platform/gdi/CDC.h"
#include "platform/msg/Messages.h"

#include <cstdint>
#include <memory>

class CWnd;

class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd { nullptr };
};

// A client DC kept by a thread that draws on a window many times a second (a wave painter), so
// that a draw makes no DC: it is made anew only when a window anywhere has been made, destroyed,
// moved, resized, shown, hidden or restyled since (what its position and clipping come from).
// Used by one thread at a time.
class CKeptClientDC
{
public:
    CKeptClientDC() = default;
    ~CKeptClientDC();
    CKeptClientDC(const CKeptClientDC&) = delete;
    CKeptClientDC& operator=(const CKeptClientDC&) = delete;

    // The DC on `wnd`'s client area; null when the window cannot be drawn on now.
    CDC* Get(CWnd* wnd);
    void Release();

private:
    std::unique_ptr<CClientDC> m_dc;
    HWND m_hWnd { nullptr };
    std::uint64_t m_generation { 0 };
};

class CWindowDC : public CDC
{
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd { nullptr };
};

class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps {};

protected:
    HWND m_hWnd { nullptr };
};
