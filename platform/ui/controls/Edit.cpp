// The "Edit" window class and CEdit.
#include "platform/ui/controls/Edit.h"

#include "platform/core/Utf8Text.h"
#include "platform/gdi/SysColors.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Clipboard.h"
#include "platform/ui/controls/ControlWindow.h"
#include "platform/ui/controls/ScrollBar.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::ui {

namespace {

// Default maximum length of the text, counted in characters rather than bytes; ReplaceSelection
// and WM_SETTEXT apply it until EM_LIMITTEXT changes it.
constexpr UINT kDefaultLimit = 30000;
// Horizontal inset in pixels between the client edge and the text area, applied by TextRect.
constexpr int kMargin = 2;

// A UTF-8 continuation byte has the bit pattern 10xxxxxx. For example, 0xA9 masks to 0x80 and is a
// continuation byte, while 0xC3 masks to 0xC0 and starts a character.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Returns the offset where the character after the one at `i` starts, skipping its continuation
// bytes, or the text size when `i` is at or past the end. For "é!" (bytes C3 A9 21), NextChar(s,
// 0) returns 2.
int NextChar(const std::string& s, int i)
{
    int n = static_cast<int>(s.size());
    if (i >= n)
        return n;
    ++i;
    while (i < n && IsContinuation(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// Returns the start of the character before offset `i` by backing over continuation bytes, or 0
// when `i` is already at the start. For "é!", PrevChar(s, 2) returns 0.
int PrevChar(const std::string& s, int i)
{
    if (i <= 0)
        return 0;
    --i;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i])))
        --i;
    return i;
}

// Counts characters in the byte range [from, to) by counting bytes that start a character. The
// three bytes of "é!" give 2.
int CharCount(const std::string& s, int from, int to)
{
    int count = 0;
    for (int i = from; i < to; ++i)
        if (!IsContinuation(static_cast<unsigned char>(s[i])))
            ++count;
    return count;
}

// Cuts `s` to at most `bytes` bytes without splitting a character.
void CutToBytes(std::string& s, std::size_t bytes)
{
    if (s.size() <= bytes)
        return;
    // s[bytes] is the first byte that would be dropped; while it is a continuation byte, the cut
    // moves back to the start of that character. For "aé" (61 C3 A9) cut to 2 bytes, s[2] is A9,
    // so the cut becomes 1 and the result is "a".
    while (bytes > 0 && IsContinuation(static_cast<unsigned char>(s[bytes])))
        --bytes;
    s.resize(bytes);
}

// Cuts `s` to at most `count` characters.
void CutToCharacters(std::string& s, std::size_t count)
{
    std::size_t end = 0;
    // Advances one whole character per step and stops after `count` characters or at the end. For
    // "é!" with count 1, end becomes 2.
    for (std::size_t kept = 0; end < s.size() && kept < count; ++kept)
        end = static_cast<std::size_t>(NextChar(s, static_cast<int>(end)));
    s.resize(end);
}

// A visual line as byte offsets into the text: `start` is inclusive, and `end` is exclusive. `end`
// falls before "\n" or "\r\n" for a hard line, and at the start of the next part for a wrapped
// line.
struct Line
{
    int start;
    int end; // before the line break
};

// Window procedure of the "Edit" class. It keeps the text as UTF-8 and the selection as two byte
// offsets, each at a character start: m_anchor is the fixed end and m_caret is the end that moves
// and shows the caret.
class EditWindow : public ControlWindow
{
public:
    using ControlWindow::ControlWindow;

    // Dispatches each message to the helpers below; messages it does not handle go to
    // ControlWindow::Handle.
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_CREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            // The initial text is the window name given at creation; a single-line edit keeps only
            // the part before the first line break.
            m_text = cs && cs->lpszName ? cs->lpszName : "";
            if (!Multiline())
                StripBreaks(m_text);
            return 0;
        }
        case WM_SETTEXT: {
            // Setting the text replaces everything at once. It cuts the text to m_limit
            // characters, moves the caret to the start, resets both scroll positions, and clears
            // both the undo step and the modified flag.
            std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            if (!Multiline())
                StripBreaks(text);
            CutToCharacters(text, m_limit);
            m_text = text;
            m_anchor = m_caret = 0;
            m_scrollX = 0;
            m_firstLine = 0;
            m_canUndo = false;
            m_modified = false;
            // Also stores the text through DefWindowProc as the window's default text.
            SyncWindowText();
            Changed();
            return TRUE;
        }
        case WM_GETTEXT: {
            if (!lParam || wParam == 0)
                return 0;
            std::string text = m_text;
            // Copies at most wParam - 1 bytes plus the terminating NUL without splitting a
            // character, and returns the number of bytes copied. For "aé!" with wParam 3, the text
            // is cut to "a" and the result is 1.
            CutToBytes(text, wParam - 1);
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
            return static_cast<LRESULT>(text.size());
        }
        // The length is in bytes, which can exceed the character count for non-ASCII text.
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(m_text.size());
        case WM_GETDLGCODE: {
            UINT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
            // A multi-line edit that takes Enter wants that key (and its character); Tab and
            // Escape still go to the dialog, so that the user can leave the field.
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            // The key being asked about is Enter only when the queued message is a key-down or
            // character message whose wParam is VK_RETURN.
            const bool enter = msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && wParam == VK_RETURN;
            if (Multiline() && (Style() & ES_WANTRETURN) && enter)
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        case EM_GETSEL: {
            // The pointers receive the full byte offsets. The return value packs both offsets into
            // two WORDs, so any offset above 0xFFFF reads as 0xFFFF there.
            auto [from, to] = Selection();
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(from);
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(to);
            return MAKELONG(static_cast<WORD>(std::min(from, 0xFFFF)), static_cast<WORD>(std::min(to, 0xFFFF)));
        }
        case EM_SETSEL: SetSelection(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
        case EM_REPLACESEL: {
            // wParam says whether the change can be undone. userInput is false, so a cut by the
            // limit sends no EN_MAXTEXT and the insertion never joins a typing run.
            ReplaceSelection(lParam ? reinterpret_cast<const char*>(lParam) : "", wParam != 0, false);
            return 0;
        }
        case EM_SCROLLCARET: ScrollCaretIntoView(); Redraw(); return TRUE;
        // Any edit or undo sets this flag; only WM_SETTEXT or EM_SETMODIFY clears it.
        case EM_GETMODIFY: return m_modified;
        case EM_SETMODIFY: m_modified = wParam != 0; return 0;
        case EM_CANUNDO: return m_canUndo;
        case EM_UNDO:
        case WM_UNDO: return UndoLast();
        case EM_EMPTYUNDOBUFFER: m_canUndo = false; return 0;
        case EM_SETREADONLY: {
            DWORD style = Style();
            // Only the style bit changes; ReadOnly() reads the bit again on every edit, paste and
            // paint.
            SetWindowLongPtr(m_hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
            Redraw();
            return TRUE;
        }
        case EM_LIMITTEXT:
            // Zero selects the largest limit, 0x7FFFFFFE characters. The new limit applies to
            // later changes only, and text already present is not cut.
            m_limit = wParam ? static_cast<UINT>(wParam) : 0x7FFFFFFE;
            return 0;
        case EM_GETLIMITTEXT: return m_limit;
        // Password() ignores this character in a multi-line edit.
        case EM_SETPASSWORDCHAR: m_passwordChar = static_cast<char>(wParam); Redraw(); return 0;
        // Counts visual lines, wrapped ones included; an empty text still has one line.
        case EM_GETLINECOUNT: return static_cast<LRESULT>(Lines().size());
        case EM_LINEINDEX: {
            auto lines = Lines();
            // A negative index means the caret's line. An index past the last line returns -1.
            int line = static_cast<int>(wParam) < 0 ? LineOf(m_caret) : static_cast<int>(wParam);
            return line < static_cast<int>(lines.size()) ? lines[line].start : -1;
        }
        case EM_LINELENGTH: {
            auto lines = Lines();
            int offset = static_cast<int>(wParam);
            if (offset < 0) {
                auto [from, to] = Selection();
                // With a selection, the result is the length of the first selected line minus the
                // selection's byte length. For a line "hello" with bytes [1, 3) selected, the
                // result is 5 - 2 = 3.
                if (from != to) // the unselected parts of the selection's lines
                    return lines[LineOf(from)].end - lines[LineOf(from)].start - (to - from);
                offset = m_caret;
            }
            const Line& l = lines[LineOf(offset)];
            return l.end - l.start;
        }
        case EM_LINEFROMCHAR: return LineOf(static_cast<int>(wParam) < 0 ? m_caret : static_cast<int>(wParam));
        case EM_GETLINE: {
            auto lines = Lines();
            auto line = static_cast<std::size_t>(wParam);
            if (line >= lines.size() || !lParam)
                return 0;
            // The first WORD of the buffer holds its size, as callers of the classic message set it.
            auto* buffer = reinterpret_cast<char*>(lParam);
            WORD size = 0;
            // Reads the buffer size from the buffer's first two bytes; memcpy avoids an unaligned
            // WORD read.
            std::memcpy(&size, buffer, sizeof(size));
            std::string text = m_text.substr(lines[line].start, lines[line].end - lines[line].start);
            // Copies at most `size` bytes without splitting a character and adds no terminating
            // NUL; the return value is the number of bytes copied.
            CutToBytes(text, size);
            std::memcpy(buffer, text.data(), text.size());
            return static_cast<LRESULT>(text.size());
        }
        case EM_GETFIRSTVISIBLELINE: return Multiline() ? m_firstLine : 0;
        case EM_LINESCROLL:
            if (Multiline())
                ScrollToLine(m_firstLine + static_cast<int>(lParam));
            return TRUE;
        case EM_GETRECT: *reinterpret_cast<RECT*>(lParam) = TextRect(); return 0;
        case WM_CUT: CopySelection(true); return 0;
        case WM_COPY: CopySelection(false); return 0;
        case WM_PASTE: PasteClipboard(); return 0;
        case WM_CLEAR:
            // Deletes the selection as an undoable user change.
            if (!ReadOnly())
                ReplaceSelection("", true, true);
            return 0;
        case WM_CHAR: Character(static_cast<unsigned>(wParam)); return 0;
        case WM_KEYDOWN: Key(static_cast<int>(wParam)); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!HasFocus())
                SetFocus(m_hwnd);
            // The caret moves to the character boundary nearest the click. Without Shift the
            // anchor follows, so the selection collapses; with Shift the selection extends from
            // the old anchor.
            m_caret = HitTest(CPoint(lParam));
            if (!(wParam & MK_SHIFT))
                m_anchor = m_caret;
            // A double click selects a word and returns before capture, so it starts no drag
            // selection.
            if (message == WM_LBUTTONDBLCLK) {
                SelectWord();
                Redraw();
                return 0;
            }
            // Capturing the mouse keeps WM_MOUSEMOVE coming while a drag selection leaves the
            // window, so the selection can follow and scroll.
            m_selecting = true;
            SetCapture(m_hwnd);
            ScrollCaretIntoView();
            Redraw();
            return 0;
        case WM_MOUSEMOVE:
            if (m_selecting) {
                int caret = HitTest(CPoint(lParam));
                if (caret != m_caret) {
                    m_caret = caret;
                    ScrollCaretIntoView();
                    Redraw();
                }
            }
            return 0;
        case WM_LBUTTONUP:
        // WM_CAPTURECHANGED means the capture has already gone elsewhere, so only a button-up
        // releases it here; both end the drag.
        case WM_CAPTURECHANGED:
            if (m_selecting) {
                m_selecting = false;
                if (message == WM_LBUTTONUP)
                    ReleaseCapture();
            }
            return 0;
        case WM_SETFOCUS:
            Redraw();
            Notify(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            Redraw();
            Notify(EN_KILLFOCUS);
            return 0;
        case WM_VSCROLL: VScroll(LOWORD(wParam)); return 0;
        case WM_NCLBUTTONDOWN: TrackWindowScrollBar(m_hwnd, static_cast<LRESULT>(wParam), CPoint(lParam)); return 0;
        case WM_MOUSEWHEEL:
            if (Multiline()) {
                // Each WHEEL_DELTA step of the wheel scrolls three lines, and a positive delta
                // scrolls up. A delta of 240 gives 2 * 3 = 6 lines; a delta below 120 divides to 0
                // and does not scroll.
                ScrollToLine(m_firstLine - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
                return 0;
            }
            return ControlWindow::Handle(message, wParam, lParam);
        default: return ControlWindow::Handle(message, wParam, lParam);
        }
    }

private:
    bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    // Only a single-line edit can mask its text, through either ES_PASSWORD or a nonzero character
    // set by EM_SETPASSWORDCHAR.
    bool Password() const { return !Multiline() && ((Style() & ES_PASSWORD) || m_passwordChar); }
    // Returns the selection in ascending order, whichever way it was made.
    std::pair<int, int> Selection() const { return { std::min(m_anchor, m_caret), std::max(m_anchor, m_caret) }; }

    static void StripBreaks(std::string& text)
    {
        // Keeps only the text before the first CR or LF: "ab\r\ncd" becomes "ab".
        auto cut = text.find_first_of("\r\n");
        if (cut != std::string::npos)
            text.resize(cut);
    }

    void SyncWindowText() { DefWindowProc(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text.c_str())); }

    // Runs `f` on the window's DC with the control's font selected, then restores the DC state and
    // releases the DC. It returns whatever `f` returns.
    template <class F>
    auto WithDC(F&& f) const
    {
        HDC hdc = GetDC(m_hwnd);
        CDC* dc = CDC::FromHandle(hdc);
        CDC fallback;
        // When no CDC wraps the handle, a memory DC compatible with the screen is used instead.
        if (!dc) {
            fallback.CreateCompatibleDC(nullptr);
            dc = &fallback;
        }
        int saved = dc->SaveDC();
        SelectFont(*dc);
        auto result = f(*dc);
        dc->RestoreDC(saved);
        ReleaseDC(m_hwnd, hdc);
        return result;
    }

    // ---- lines ------------------------------------------------------------------------------------

    std::vector<Line> Lines() const
    {
        std::vector<Line> lines;
        int start = 0, n = static_cast<int>(m_text.size());
        // Splits the text into hard lines at each '\n'. A '\r' right before the '\n' is left out
        // of the line but still lies between that line's end and the next line's start.
        for (int i = 0; i < n; ++i) {
            if (m_text[i] == '\n') {
                int end = (i > start && m_text[i - 1] == '\r') ? i - 1 : i;
                lines.push_back({ start, end });
                start = i + 1;
            }
        }
        // The last line is always added, so "a\r\n" gives {0, 1} and an empty line {3, 3}, and an
        // empty text gives one line.
        lines.push_back({ start, n });
        if (!Multiline() || (Style() & ES_AUTOHSCROLL))
            return lines;
        // Without ES_AUTOHSCROLL a multi-line edit wraps its lines at word ends.
        return WithDC([&](CDC& dc) {
            std::vector<Line> wrapped;
            // The wrap width is the text area's width minus one pixel, but never less than 1.
            int width = std::max(1, TextRect().Width() - 1);
            for (const Line& line : lines)
                Wrap(dc, line, width, wrapped);
            return wrapped;
        });
    }

    // Splits one hard line into the visual lines that fit `width`: after the last space that
    // fits, or inside a word too long for a line.
    void Wrap(CDC& dc, const Line& line, int width, std::vector<Line>& out) const
    {
        int start = line.start;
        while (true) {
            // Measures the line one character at a time, adding each character's width to x.
            // fitEnd marks the end of the characters that fit; lastSpaceEnd marks the end of the
            // last space.
            int x = 0, lastSpaceEnd = -1, i = start, fitEnd = start;
            for (; i < line.end; i = NextChar(m_text, i)) {
                int next = NextChar(m_text, i);
                x += dc.GetTextExtent(m_text.c_str() + i, next - i).cx;
                if (m_text[i] == ' ') {
                    // A space is always taken, even past the width, so a wrapped line ends after
                    // its spaces instead of starting the next line with them.
                    lastSpaceEnd = next; // spaces may hang past the edge
                    fitEnd = next;
                    continue;
                }
                if (x > width)
                    break;
                fitEnd = next;
            }
            if (i >= line.end) {
                out.push_back({ start, line.end });
                return;
            }
            // Breaks after the last space when the part has one; otherwise it breaks at fitEnd,
            // but after at least one character so that the loop always advances. For "ab cd" with
            // 10-pixel characters and width 30, the break falls at 3, giving "ab " and "cd".
            int end = lastSpaceEnd > start ? lastSpaceEnd : std::max(fitEnd, NextChar(m_text, start));
            out.push_back({ start, end });
            start = end;
        }
    }

    int LineOf(int offset) const
    {
        auto lines = Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (offset <= lines[i].end || i + 1 == lines.size() || offset < lines[i + 1].start)
                return static_cast<int>(i);
        return static_cast<int>(lines.size()) - 1;
    }

    // ---- measuring --------------------------------------------------------------------------------

    CRect TextRect() const
    {
        CRect r = Client();
        // A multi-line edit also keeps one pixel free at the top and bottom.
        r.DeflateRect(kMargin, Multiline() ? 1 : 0);
        return r;
    }

    std::string Display(const Line& line) const
    {
        if (!Password())
            return m_text.substr(line.start, line.end - line.start);
        // A masked line shows one mask character per UTF-8 character, '*' when only ES_PASSWORD is
        // set. Measuring therefore uses the displayed string, not the bytes.
        return std::string(CharCount(m_text, line.start, line.end), m_passwordChar ? m_passwordChar : '*');
    }

    // Width of the line's text up to `offset`.
    int XOf(CDC& dc, const Line& line, int offset) const
    {
        // Clamps the offset into the line, then measures the displayed prefix, masked when the
        // text is a password. This keeps caret and selection positions in line with what Paint
        // draws.
        offset = std::clamp(offset, line.start, line.end);
        CString prefix = Password() ? CString(std::string(CharCount(m_text, line.start, offset), m_passwordChar ? m_passwordChar : '*'))
                                    : CString(m_text.substr(line.start, offset - line.start));
        return prefix.IsEmpty() ? 0 : dc.GetTextExtent(prefix).cx;
    }

    int LineHeight(CDC& dc) const
    {
        TEXTMETRIC tm {};
        dc.GetTextMetrics(&tm);
        // Never below 1, because VisibleLines, HitTest and Paint divide by this height.
        return std::max<int>(tm.tmHeight, 1);
    }

    // Left edge of a line's text in client coordinates (alignment and horizontal scroll).
    int LineLeft(CDC& dc, const Line& line) const
    {
        CRect area = TextRect();
        int width = XOf(dc, line, line.end);
        switch (Style() & (ES_CENTER | ES_RIGHT)) {
        // A centered line starts at half the spare width. For area.left 2, a width of 100 and text
        // 40 wide, the line starts at 2 + 30 = 32 before scrolling.
        case ES_CENTER: return area.left + (area.Width() - width) / 2 - m_scrollX;
        // The extra pixel keeps the caret at the end of a right-aligned line, drawn at left plus
        // the text width, inside the text area.
        case ES_RIGHT: return area.right - width - 1 - m_scrollX;
        default: return area.left - m_scrollX;
        }
    }

    int LineTop(CDC& dc, int lineIndex) const
    {
        CRect area = TextRect();
        int height = LineHeight(dc);
        if (!Multiline())
            return area.top + (area.Height() - height) / 2;
        // Multi-line rows count from the first visible line, so a line above it gets a top above
        // the text area.
        return area.top + (lineIndex - m_firstLine) * height;
    }

    int HitTest(CPoint point) const
    {
        return WithDC([&](CDC& dc) {
            auto lines = Lines();
            int index = 0;
            if (Multiline()) {
                int dy = point.y - TextRect().top, height = LineHeight(dc);
                // Integer division rounds toward zero, so negative offsets are rounded down by
                // hand. With height 16, dy -1 gives row -1 rather than 0.
                int rows = dy >= 0 ? dy / height : -((-dy + height - 1) / height); // rounded down
                // The row is clamped to an existing line, so a click above or below the text picks
                // the first or last line.
                index = std::clamp(m_firstLine + rows, 0, static_cast<int>(lines.size()) - 1);
            }
            const Line& line = lines[index];
            int x = point.x - LineLeft(dc, line);
            // Starts with the line start as the best boundary, then tries each later character
            // boundary. The strict comparison keeps the earlier boundary when two are equally
            // near.
            int best = line.start, bestDistance = std::abs(x);
            for (int i = NextChar(m_text, line.start); i <= line.end; i = NextChar(m_text, i)) {
                int distance = std::abs(XOf(dc, line, i) - x);
                if (distance < bestDistance)
                    best = i, bestDistance = distance;
                // Stops at the line end so that the break characters after it are never measured.
                if (i == line.end)
                    break;
            }
            return best;
        });
    }

    int VisibleLines() const
    {
        return WithDC([&](CDC& dc) { return std::max(1, TextRect().Height() / LineHeight(dc)); });
    }

    void ScrollCaretIntoView()
    {
        WithDC([&](CDC& dc) {
            auto lines = Lines();
            int lineIndex = LineOf(m_caret);
            if (Multiline()) {
                // Scrolls as little as possible, so the caret's line becomes the first or the last
                // visible line.
                int visible = std::max(1, TextRect().Height() / LineHeight(dc));
                if (lineIndex < m_firstLine)
                    m_firstLine = lineIndex;
                else if (lineIndex >= m_firstLine + visible)
                    m_firstLine = lineIndex - visible + 1;
            }
            const Line& line = lines[lineIndex];
            CRect area = TextRect();
            int x = LineLeft(dc, line) + XOf(dc, line, m_caret);
            // Horizontal scrolling passes the caret by a quarter of the area's width, so short
            // moves do not scroll again at once. For area.right 102, width 100 and caret x 110,
            // m_scrollX grows by 110 - 102 + 1 + 25 = 34.
            if (x < area.left)
                m_scrollX -= area.left - x + area.Width() / 4;
            else if (x >= area.right)
                m_scrollX += x - area.right + 1 + area.Width() / 4;
            m_scrollX = std::max(0, m_scrollX);
            return 0;
        });
        UpdateScrollBar();
    }

    // ---- vertical scrolling of a multi-line edit -----------------------------------------------------

    void UpdateScrollBar()
    {
        if (!Multiline() || !(Style() & WS_VSCROLL))
            return;
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        // The range covers every visual line and the page is the number of visible lines, so the
        // thumb shows how much of the text fits.
        info.nMax = static_cast<int>(Lines().size()) - 1;
        info.nPage = static_cast<UINT>(VisibleLines());
        info.nPos = m_firstLine;
        SetScrollInfo(m_hwnd, SB_VERT, &info, TRUE);
    }

    void ScrollToLine(int line)
    {
        // Clamps so that the last page stays full. With 50 lines and 20 visible, the first visible
        // line can be at most 30. EN_VSCROLL is sent only when the position actually changes.
        int last = std::max(0, static_cast<int>(Lines().size()) - VisibleLines());
        line = std::clamp(line, 0, last);
        if (line == m_firstLine)
            return;
        m_firstLine = line;
        UpdateScrollBar();
        Redraw();
        Notify(EN_VSCROLL);
    }

    void VScroll(UINT code)
    {
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        // SIF_TRACKPOS gives the thumb's position while it is being dragged.
        GetScrollInfo(m_hwnd, SB_VERT, &info);
        int page = VisibleLines();
        switch (code) {
        case SB_LINEUP: ScrollToLine(m_firstLine - 1); break;
        case SB_LINEDOWN: ScrollToLine(m_firstLine + 1); break;
        case SB_PAGEUP: ScrollToLine(m_firstLine - page); break;
        case SB_PAGEDOWN: ScrollToLine(m_firstLine + page); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollToLine(info.nTrackPos); break;
        case SB_TOP: ScrollToLine(0); break;
        // Passes the line count and lets ScrollToLine clamp it to the last full page.
        case SB_BOTTOM: ScrollToLine(static_cast<int>(Lines().size())); break;
        default: break;
        }
    }

    // A double click selects the word under the caret (a run of characters other than spaces).
    void SelectWord()
    {
        // A word is any run of characters other than space, tab, CR and LF. In "ab cd" with the
        // caret at 4, the selection becomes [3, 5).
        auto isSpace = [&](int i) { return m_text[i] == ' ' || m_text[i] == '\t' || m_text[i] == '\r' || m_text[i] == '\n'; };
        int n = static_cast<int>(m_text.size());
        int from = m_caret, to = m_caret;
        while (from > 0 && !isSpace(PrevChar(m_text, from)))
            from = PrevChar(m_text, from);
        while (to < n && !isSpace(to))
            to = NextChar(m_text, to);
        m_anchor = from;
        m_caret = to;
        ScrollCaretIntoView();
    }

    // ---- changing the text ------------------------------------------------------------------------------

    void SetSelection(int from, int to)
    {
        int n = static_cast<int>(m_text.size());
        if (from == -1) { // classic: -1 as start removes the selection
            m_anchor = m_caret;
        } else {
            // A negative end, or one past the text, means the end of the text. The start is
            // clamped into the text.
            if (to < 0 || to > n)
                to = n;
            from = std::clamp(from, 0, n);
            // Both ends move back to the start of their character, so a selection never splits a
            // UTF-8 sequence. In "é" (C3 A9), a start of 1 becomes 0.
            while (from > 0 && from < n && IsContinuation(static_cast<unsigned char>(m_text[from])))
                --from;
            while (to > 0 && to < n && IsContinuation(static_cast<unsigned char>(m_text[to])))
                --to;
            // The caret takes the second offset, so the scrolling that follows brings that end of
            // the selection into view.
            m_anchor = from;
            m_caret = to;
        }
        ScrollCaretIntoView();
        Redraw();
    }

    // Replaces the selection with `insert` after filtering it for the style; user input sends
    // EN_MAXTEXT when the limit cut it. Returns whether the text changed.
    bool ReplaceSelection(std::string insert, bool canUndo, bool userInput)
    {
        // A line takes no control characters: a tab or a \x01 pasted into an id or a name would
        // be stored and shown as a box in every list.
        if (!Multiline()) {
            StripBreaks(insert);
            insert = platform::utf8::WithoutControlCharacters(insert);
        }
        DWORD style = Style();
        if (style & ES_UPPERCASE)
            insert = platform::utf8::UpperCase(insert);
        if (style & ES_LOWERCASE)
            insert = platform::utf8::LowerCase(insert);
        // The limit counts characters, whatever their length in bytes.
        auto [from, to] = Selection();
        // The room left is the limit minus the characters that stay after the selection is
        // removed. With limit 5, "abcd" and "b" selected, 3 characters stay and the room is 2, so
        // an insert of "xyz" becomes "xy" and sets `cut`.
        const std::size_t kept = static_cast<std::size_t>(CharCount(m_text, 0, static_cast<int>(m_text.size())) -
                                                          CharCount(m_text, from, to));
        std::size_t room = m_limit > kept ? m_limit - kept : 0;
        const std::size_t before = insert.size();
        CutToCharacters(insert, room);
        bool cut = insert.size() < before;
        if (cut && userInput)
            Notify(EN_MAXTEXT);
        // Inserting nothing over an empty selection changes nothing: no undo step is taken and no
        // notification is sent.
        if (insert.empty() && from == to)
            return false;
        if (canUndo)
            RememberForUndo(userInput && insert.size() == 1 && from == to);
        m_text.replace(from, to - from, insert);
        // The selection collapses to a caret right after the inserted text.
        m_anchor = m_caret = from + static_cast<int>(insert.size());
        m_modified = true;
        SyncWindowText();
        ScrollCaretIntoView();
        Changed();
        return true;
    }

    // Consecutive typed characters make one undo step, as users expect.
    void RememberForUndo(bool typing)
    {
        // A typed character at the position where the last typed character ended keeps the saved
        // state from before the run. Typing "abc" into an empty edit saves the empty text once,
        // and one undo removes all three characters.
        if (typing && m_typingRun && m_canUndo && m_caret == m_typingEnd)
            return;
        m_undoText = m_text;
        m_undoAnchor = m_anchor;
        m_undoCaret = m_caret;
        m_canUndo = true;
        m_typingRun = typing;
    }

    BOOL UndoLast()
    {
        if (!m_canUndo || ReadOnly())
            return FALSE;
        // Swapping rather than copying keeps the replaced state, so a second undo redoes the
        // change.
        std::swap(m_text, m_undoText);
        std::swap(m_anchor, m_undoAnchor);
        std::swap(m_caret, m_undoCaret);
        // Ends the typing run, so the next typed character takes a new undo snapshot.
        m_typingRun = false;
        m_modified = true;
        SyncWindowText();
        ScrollCaretIntoView();
        Changed();
        return TRUE;
    }

    void Changed()
    {
        // Outside a typing run, no typed character's end is kept for RememberForUndo to match.
        if (!m_typingRun)
            m_typingEnd = -1;
        // EN_UPDATE goes out before the repaint and EN_CHANGE after the scroll bar is updated.
        Notify(EN_UPDATE);
        Redraw();
        UpdateScrollBar();
        Notify(EN_CHANGE);
    }

    void CopySelection(bool cut)
    {
        auto [from, to] = Selection();
        if (from == to || Password())
            return; // a password never leaves the control
        // Cut and copy both put the selected bytes on the clipboard as text.
        SetClipboardText(CString(m_text.substr(from, to - from)));
        if (cut && !ReadOnly()) {
            m_typingRun = false;
            // The cut deletes the selection as undoable user input, through the same path as the
            // Delete key.
            ReplaceSelection("", true, true);
        }
    }

    void PasteClipboard()
    {
        if (ReadOnly() || !ClipboardHasText())
            return;
        std::string text = GetClipboardText().str();
        if (Style() & ES_NUMBER)
            std::erase_if(text, [](char c) { return c < '0' || c > '9'; });
        m_typingRun = false;
        ReplaceSelection(text, true, true);
    }

    // ---- keyboard ---------------------------------------------------------------------------------

    void Character(unsigned ch)
    {
        switch (ch) {
        // Control characters from Ctrl shortcuts are handled before the read-only check. Ctrl+A
        // selects everything, because SetSelection turns an end of -1 into the end of the text.
        case 0x01: SetSelection(0, -1); return; // Ctrl+A
        case 0x03: CopySelection(false); return; // Ctrl+C
        case 0x16: PasteClipboard(); return;    // Ctrl+V
        case 0x18: CopySelection(true); return; // Ctrl+X
        case 0x1A: UndoLast(); return;          // Ctrl+Z
        default: break;
        }
        if (ReadOnly())
            return;
        if (ch == '\b') {
            auto [from, to] = Selection();
            if (from == to) {
                if (from == 0)
                    return;
                m_anchor = PrevChar(m_text, from);
                // In a multi-line edit, Backspace after "\r\n" removes both bytes as one line
                // break.
                if (Multiline() && m_anchor > 0 && m_text[m_anchor] == '\n' && m_text[m_anchor - 1] == '\r')
                    --m_anchor;
            }
            m_typingRun = false;
            ReplaceSelection("", true, true);
            return;
        }
        // Enter inserts a line break only in a multi-line edit; a single-line edit ignores it.
        if (ch == '\r') {
            if (Multiline()) {
                m_typingRun = false;
                ReplaceSelection("\r\n", true, true);
            }
            return;
        }
        // The other control characters and DEL are ignored.
        if (ch < 0x20 || ch == 0x7F)
            return;
        // Characters the keyboard lacks arrive as their UTF-8 bytes, one message each.
        auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x80) {
            if (!IsContinuation(byte)) {
                m_pending.assign(1, static_cast<char>(byte));
                // The lead byte gives the sequence length: 0xC3 needs 2 bytes, 0xE2 needs 3 and
                // 0xF0 needs 4. A new lead byte discards any unfinished sequence.
                m_pendingLength = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
                return;
            }
            // A continuation byte with no pending lead byte is dropped.
            if (m_pending.empty())
                return;
            m_pending.push_back(static_cast<char>(byte));
            if (static_cast<int>(m_pending.size()) < m_pendingLength)
                return;
            std::string character = std::move(m_pending);
            m_pending.clear();
            // A finished sequence is a non-ASCII character, so a number-only edit refuses it.
            if (!(Style() & ES_NUMBER))
                TypeCharacter(character);
            return;
        }
        if ((Style() & ES_NUMBER) && (ch < '0' || ch > '9'))
            return; // a number-only edit refuses other characters
        TypeCharacter(std::string(1, static_cast<char>(ch)));
    }

    void TypeCharacter(const std::string& character)
    {
        bool typed = ReplaceSelection(character, true, true);
        if (typed) {
            // Marks the run and where it ends, so that the next typed character at that position
            // joins the same undo step.
            m_typingRun = true;
            m_typingEnd = m_caret;
        }
    }

    void Key(int vk)
    {
        // GetKeyState sets the high bit, which makes the value negative, while the key is down.
        bool shift = GetKeyState(VK_SHIFT) < 0;
        bool control = GetKeyState(VK_CONTROL) < 0;
        auto lines = Lines();
        int caret = m_caret;
        switch (vk) {
        // Without Shift, Left and Right on a selection only collapse it to its left or right end;
        // otherwise the caret moves one whole character.
        case VK_LEFT: caret = (!shift && m_anchor != m_caret) ? Selection().first : PrevChar(m_text, m_caret); break;
        case VK_RIGHT: caret = (!shift && m_anchor != m_caret) ? Selection().second : NextChar(m_text, m_caret); break;
        // Home and End go to the visual line's ends, and with Ctrl to the ends of the whole text.
        case VK_HOME: caret = control ? 0 : lines[LineOf(m_caret)].start; break;
        case VK_END: caret = control ? static_cast<int>(m_text.size()) : lines[LineOf(m_caret)].end; break;
        case VK_UP:
        case VK_DOWN: {
            if (!Multiline())
                return;
            int line = LineOf(m_caret) + (vk == VK_UP ? -1 : 1);
            if (line < 0 || line >= static_cast<int>(lines.size()))
                return;
            // Up and Down keep the caret's pixel position and hit-test one pixel below the top of
            // the neighboring line.
            caret = WithDC([&](CDC& dc) {
                const Line& from = lines[LineOf(m_caret)];
                int x = LineLeft(dc, from) + XOf(dc, from, m_caret);
                return HitTest(CPoint(x, LineTop(dc, line) + 1));
            });
            break;
        }
        case VK_DELETE:
            if (ReadOnly())
                return;
            // Shift+Delete cuts the selection to the clipboard.
            if (shift) {
                CopySelection(true);
                return;
            }
            if (m_anchor == m_caret) {
                int next = NextChar(m_text, m_caret);
                // A "\r\n" pair in a multi-line edit is deleted as one line break.
                if (Multiline() && m_text.compare(m_caret, 2, "\r\n") == 0)
                    next = m_caret + 2;
                m_anchor = next;
            }
            m_typingRun = false;
            ReplaceSelection("", true, true);
            return;
        case VK_INSERT:
            if (control)
                CopySelection(false);
            else if (shift)
                PasteClipboard();
            return;
        default: return;
        }
        // Any caret move ends the typing run. Without Shift the selection collapses to the new
        // caret; with Shift it extends from the anchor.
        m_typingRun = false;
        m_caret = caret;
        if (!shift)
            m_anchor = caret;
        ScrollCaretIntoView();
        Redraw();
    }

    // ---- painting ----------------------------------------------------------------------------------------

    void Paint(CDC& dc) override
    {
        bool grey = ReadOnly() || !Enabled();
        // A read-only or disabled edit asks its parent for static-control colors on a button-face
        // background; an editable one asks for edit colors on a window background.
        HBRUSH background = AskColors(dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, grey ? COLOR_BTNFACE : COLOR_WINDOW);
        if (!Enabled())
            dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        CRect client = Client();
        dc.FillRect(&client, CBrush::FromHandle(background));
        SelectFont(dc);
        CRect area = TextRect();
        // All text drawing is clipped to the text area, so scrolled text stays out of the margins.
        dc.IntersectClipRect(&area);
        dc.SetBkMode(TRANSPARENT);
        auto lines = Lines();
        auto [selFrom, selTo] = Selection();
        bool showSelection = HasFocus() || (Style() & ES_NOHIDESEL);
        int height = LineHeight(dc);
        int first = Multiline() ? m_firstLine : 0;
        // Draws the lines that fit in the area plus one partly visible line below them, and never
        // past the last line.
        int last = Multiline() ? std::min<int>(static_cast<int>(lines.size()), first + area.Height() / height + 1) : 1;
        for (int i = first; i < last; ++i) {
            const Line& line = lines[i];
            int left = LineLeft(dc, line), top = LineTop(dc, i);
            CString display(Display(line));
            dc.TextOut(left, top, display);
            int from = std::max(selFrom, line.start), to = std::min(selTo, line.end);
            if (showSelection && from < to) {
                // The selected part is drawn a second time in highlight colors, clipped to its
                // band, so a character can change color partway through its width.
                CRect band(left + XOf(dc, line, from), top, left + XOf(dc, line, to), top + height);
                dc.FillSolidRect(&band, GetSysColor(COLOR_HIGHLIGHT));
                COLORREF old = dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
                int saved = dc.SaveDC();
                dc.IntersectClipRect(&band);
                dc.TextOut(left, top, display);
                dc.RestoreDC(saved);
                dc.SetTextColor(old);
            }
            // The caret is a one-pixel bar drawn only while the edit has the focus.
            if (HasFocus() && LineOf(m_caret) == i) {
                int x = left + XOf(dc, line, m_caret);
                dc.FillSolidRect(x, top, 1, height, GetSysColor(COLOR_WINDOWTEXT));
            }
        }
    }

    std::string m_text;
    // Byte offset of the selection's fixed end, always at a character start.
    int m_anchor { 0 };
    int m_caret { 0 };
    UINT m_limit { kDefaultLimit };
    bool m_modified { false };
    char m_passwordChar { 0 };
    // Horizontal scroll in pixels, never negative.
    int m_scrollX { 0 };
    // Index of the first visible line in a multi-line edit.
    int m_firstLine { 0 };
    bool m_selecting { false };
    // Bytes of a UTF-8 sequence received so far from WM_CHAR, and the length its lead byte
    // announced.
    std::string m_pending;
    int m_pendingLength { 0 };
    // The state before the last change, for a one-step undo.
    std::string m_undoText;
    int m_undoAnchor { 0 };
    int m_undoCaret { 0 };
    bool m_canUndo { false };
    bool m_typingRun { false };
    // Caret position right after the last typed character, or -1 outside a typing run.
    int m_typingEnd { -1 };
};

} // namespace

// Registers the window class "Edit" with EditWindow as its procedure.
void RegisterEditClass() { RegisterControlClass<EditWindow>("Edit"); }

} // namespace platform::ui

// ---- CEdit -------------------------------------------------------------------------------------------------

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Registers the standard classes first, so that the "Edit" class exists when the window is
    // created.
    platform::ui::RegisterStandardControls();
    return CWnd::Create("Edit", "", dwStyle, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD from = 0, to = 0;
    // The pointer form of EM_GETSEL gives full offsets, unlike the packed return value.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    nStartChar = static_cast<int>(from);
    nEndChar = static_cast<int>(to);
}

DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    if (!bNoScroll)
        SendMessage(EM_SCROLLCARET);
}
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    // Casting each WORD to short turns 0xFFFF into -1. As a start, -1 removes the selection; as an
    // end, -1 means the end of the text.
    SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)), bNoScroll);
}
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}
void CEdit::Clear() { SendMessage(WM_CLEAR); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
BOOL CEdit::Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
void CEdit::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly))); }
void CEdit::SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(bModified)); }
int CEdit::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
int CEdit::LineIndex(int nLine) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(nLine))); }
int CEdit::LineLength(int nLine) const { return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(nLine))); }
int CEdit::LineFromChar(int nIndex) const { return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex))); }
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    if (!lpszBuffer || nMaxLength < static_cast<int>(sizeof(WORD)))
        return 0;
    // EM_GETLINE reads the buffer size from the buffer's first WORD, so the size is written there,
    // capped at 0xFFFF. The copied line has no terminating NUL.
    WORD size = static_cast<WORD>(std::min(nMaxLength, 0xFFFF));
    std::memcpy(lpszBuffer, &size, sizeof(size));
    return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}
int CEdit::GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
// The line count travels in lParam and the character count in wParam.
void CEdit::LineScroll(int nLines, int nChars) { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
// Goes through unsigned char, so a TCHAR above 0x7F is not sign-extended into wParam.
void CEdit::SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch)); }
void CEdit::GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
