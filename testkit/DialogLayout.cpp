// The layout check of a dialog's controls.
#include "testkit/DialogLayout.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/TextRecorder.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/msg/WindowApi.h"
#include "platform/ui/controls/Button.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace testkit {
namespace {

// One shown child of the dialog as LayoutFaults judges it; its group box's caption height is kept
// apart, in a vector of the same order, so an index into one fits the other.
struct Placed
{
    int id;
    CRect rect; // in the dialog's client coordinates
    bool group;
};

// A group box is a "Button" whose style type is BS_GROUPBOX; check boxes and push buttons share
// the class, so the class name alone is not enough.
bool IsGroupBox(HWND control)
{
    char name[32] = {};
    ::GetClassName(control, name, sizeof name);
    return ::strcmp(name, "Button") == 0
        && (static_cast<DWORD>(::GetWindowLong(control, GWL_STYLE)) & BS_TYPEMASK) == BS_GROUPBOX;
}

// The height of a group box's caption in its own font: the frame's top line runs through it.
int CaptionHeight(HWND group)
{
    // Measured in the font the box draws with; when WM_GETFONT gives no font, the device context's
    // own font is measured, and the old font is put back only when one was swapped out.
    CWnd* wnd = CWnd::FromHandle(group);
    CClientDC dc(wnd);
    HGDIOBJ old = nullptr;
    if (const auto font = reinterpret_cast<HGDIOBJ>(wnd->SendMessage(WM_GETFONT)))
        old = dc.SelectObject(font);
    const int height = dc.GetTextExtent(CString("Ag")).cy;
    if (old)
        dc.SelectObject(old);
    return height;
}

// Inside the frame: clear of its lines (two pixels each) and below its caption.
bool InsideFrame(const CRect& inner, const CRect& frame, int caption)
{
    // For a frame (10,10)-(110,60) with a 13-pixel caption, a control passes with left at least
    // 12, right at most 108, bottom at most 58 and top at least 23.
    return inner.left >= frame.left + 2 && inner.right <= frame.right - 2 && inner.bottom <= frame.bottom - 2
        && inner.top >= frame.top + caption;
}

// In the frame's caption (a check box standing for the group's title): between the frame's
// sides, no higher than the frame and no lower than its caption.
bool InCaption(const CRect& inner, const CRect& frame, int caption)
{
    // For the same frame, a caption check box passes when it lies between x 12 and 108 with its
    // top at 10 or below and its bottom at 23 or above.
    return inner.left >= frame.left + 2 && inner.right <= frame.right - 2 && inner.top >= frame.top
        && inner.bottom <= frame.top + caption;
}

std::string Describe(const char* fault, const Placed& a, const Placed& b)
{
    return std::to_string(a.id) + " " + fault + " " + std::to_string(b.id);
}

} // namespace

std::vector<std::string> LayoutFaults(CWnd& dialog)
{
    std::vector<Placed> controls;
    std::vector<int> captions;
    // Only the dialog's direct children are read, in window order; windows inside a child window
    // are not judged here.
    for (HWND child = ::GetWindow(dialog.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!(::GetWindowLong(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        CRect rect;
        ::GetWindowRect(child, &rect);
        // Window rectangles come in screen coordinates; mapped to the dialog's client area so they
        // compare with its client rectangle.
        dialog.ScreenToClient(&rect);
        const bool group = IsGroupBox(child);
        controls.push_back({ ::GetDlgCtrlID(child), rect, group });
        // Non-group controls get 0, so the vector keeps one entry per control.
        captions.push_back(group ? CaptionHeight(child) : 0);
    }
    CRect client;
    dialog.GetClientRect(&client);

    std::vector<std::string> faults;
    for (size_t i = 0; i < controls.size(); ++i) {
        const Placed& a = controls[i];
        // The intersection equals the control's own rectangle only when the control lies wholly
        // inside the client area; a control that sticks out by one pixel gives a smaller rectangle
        // and a fault.
        if ((a.rect & client) != a.rect)
            faults.push_back(std::to_string(a.id) + " reaches out of the dialog");
        // Each pair is judged once, j after i, so a fault is not reported twice.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Placed& b = controls[j];
            CRect common;
            // Rectangles that only share an edge (one's right 50, the other's left 50) have an
            // empty intersection and pass.
            if (!common.IntersectRect(&a.rect, &b.rect))
                continue;
            if (a.group && b.group) {
                // Two overlapping group boxes pass only when one lies inside the other's frame,
                // judged with the outer box's caption.
                if (!InsideFrame(a.rect, b.rect, captions[j]) && !InsideFrame(b.rect, a.rect, captions[i]))
                    faults.push_back(Describe("crosses the frame of group", a, b));
            } else if (a.group || b.group) {
                const bool aIsGroup = a.group;
                const Placed& group = aIsGroup ? a : b;
                const Placed& control = aIsGroup ? b : a;
                // The caption height is the group's, taken from whichever index holds the group
                // box.
                const int caption = captions[aIsGroup ? i : j];
                if (!InsideFrame(control.rect, group.rect, caption) && !InCaption(control.rect, group.rect, caption))
                    faults.push_back(Describe("crosses the frame of group", control, group));
            } else {
                // Two ordinary controls may never share a pixel, whatever their kinds.
                faults.push_back(Describe("overlaps", a, b));
            }
        }
    }
    return faults;
}

std::vector<std::string> PlacedWindows(HWND top)
{
    std::vector<std::string> lines;
    std::function<void(HWND)> walk = [&](HWND parent) {
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child))
                continue;
            char name[64] = {};
            ::GetClassName(child, name, sizeof name);
            CRect rect;
            ::GetWindowRect(child, &rect);
            ::MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&rect), 2);
            std::ostringstream line;
            line << name << " " << ::GetDlgCtrlID(child) << " (" << rect.left << "," << rect.top << ")-(" << rect.right
                 << "," << rect.bottom << ")";
            lines.push_back(line.str());
            walk(child);
        }
    };
    walk(top);
    return lines;
}

std::vector<std::string> DrawnTexts(HWND top, const std::function<bool(const std::string& text)>& keep)
{
    platform::TextRecorder recorder;
    ::RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::vector<std::string> lines;
    for (const platform::DrawnText& text : recorder.Texts()) {
        if (text.printed || !keep(text.text))
            continue;
        std::ostringstream line;
        line << "\"" << text.text << "\" at (" << text.box.left << "," << text.box.top << ")-(" << text.box.right << ","
             << text.box.bottom << ")";
        lines.push_back(line.str());
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

} // namespace testkit
