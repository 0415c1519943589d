// CClientDC, CWindowDC and CPaintDC over the window layer's DC functions.
#include "platform/gdi/WindowDCs.h"

#include "platform/msg/WindowSurfaceHooks.h"
#include "platform/msg/Wnd.h"

namespace {

HWND HandleOf(CWnd* wnd)
{
    return wnd ? wnd->GetSafeHwnd() : nullptr;
}

} // namespace

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(HandleOf(wnd))
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CKeptClientDC::~CKeptClientDC()
{
    Release();
}

CDC* CKeptClientDC::Get(CWnd* wnd)
{
    const HWND hwnd = HandleOf(wnd);
    // Read before the DC is made: a change while it is made moves it on again.
    const std::uint64_t generation = platform::msg::WindowLayoutGeneration();
    if (m_dc && hwnd == m_hWnd && generation == m_generation)
        return m_dc.get();
    Release();
    if (hwnd == nullptr)
        return nullptr;
    m_dc = std::make_unique<CClientDC>(wnd);
    if (m_dc->GetSafeHdc() == nullptr) {
        m_dc.reset();
        return nullptr;
    }
    m_hWnd = hwnd;
    m_generation = generation;
    return m_dc.get();
}

void CKeptClientDC::Release()
{
    m_dc.reset();
    m_hWnd = nullptr;
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(HandleOf(wnd))
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(HandleOf(wnd))
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
