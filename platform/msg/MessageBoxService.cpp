// The message-box service and its built-in, recording implementation.
#include "platform/msg/MessageBoxService.h"

#include "platform/msg/ScriptedAnswers.h"
#include "platform/msg/WindowApi.h"
#include "platform/msg/Wnd.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace platform::msg {
namespace {

// A function-local static, so the script is built on first use; the recording service and the four
// test hooks below all share this one instance.
ScriptedAnswers<MessageBoxRequest, int>& Script()
{
    static ScriptedAnswers<MessageBoxRequest, int> script;
    return script;
}

// Guards everything below; never held while a service runs.
std::mutex s_lock;
// Empty until the first CurrentService call, and again after SetMessageBoxService(nullptr);
// CurrentService then puts a fresh RecordingService here, while the script in Script() keeps its
// answers and record.
std::shared_ptr<MessageBoxService> s_service;
CString s_defaultCaption;
// A separate flag, so a caption set to "" (or to null) still beats the program name in
// DefaultMessageBoxCaption.
bool s_haveDefaultCaption = false;

class RecordingService : public MessageBoxService
{
public:
    int Show(const MessageBoxRequest& request) override
    {
        // The request and the default button's answer both go to the script, which decides which
        // answer comes back.
        return Script().Next(request, DefaultMessageBoxAnswer(request.type));
    }
};

// Returns a shared_ptr copy taken under the lock, so the service stays alive while Show runs
// outside the lock, even if another thread installs a different one meanwhile.
std::shared_ptr<MessageBoxService> CurrentService()
{
    std::lock_guard lock(s_lock);
    if (!s_service)
        s_service = std::make_shared<RecordingService>();
    return s_service;
}

CString ProgramName()
{
    char path[4096];
    // readlink does not terminate the string, so at most 4095 bytes are read, leaving room for the
    // '\0'. On failure the caption is empty.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return CString();
    path[n] = '\0';
    CString full(path);
    // Keeps what follows the last '/': for /usr/bin/app the caption is "app".
    return full.Mid(full.ReverseFind('/') + 1);
}

} // namespace

// A null service empties s_service, so the next CurrentService call makes a new RecordingService.
void SetMessageBoxService(std::shared_ptr<MessageBoxService> service)
{
    std::lock_guard lock(s_lock);
    s_service = std::move(service);
}

int DefaultMessageBoxAnswer(UINT type)
{
    struct Buttons
    {
        UINT type;
        int answers[3];
    };
    static constexpr Buttons kButtons[] = {
        { MB_OK, { IDOK, IDOK, IDOK } },
        { MB_OKCANCEL, { IDOK, IDCANCEL, IDCANCEL } },
        { MB_ABORTRETRYIGNORE, { IDABORT, IDRETRY, IDIGNORE } },
        { MB_YESNOCANCEL, { IDYES, IDNO, IDCANCEL } },
        { MB_YESNO, { IDYES, IDNO, IDNO } },
        { MB_RETRYCANCEL, { IDRETRY, IDCANCEL, IDCANCEL } },
    };
    // The Win32 MB_DEFBUTTON1..3 values sit in bits 8 to 11, so the shift gives 0..2. Example:
    // MB_YESNOCANCEL | MB_DEFBUTTON2 gives index 1, which answers IDNO.
    UINT defaultIndex = (type & MB_DEFMASK) >> 8;
    // Each row holds three answers; MB_DEFBUTTON4 (index 3) or any higher index falls back to the
    // first button.
    if (defaultIndex > 2)
        defaultIndex = 0;
    for (auto& b : kButtons)
        if (b.type == (type & MB_TYPEMASK))
            return b.answers[defaultIndex];
    // A button type that is not in the table answers IDOK.
    return IDOK;
}

void SetDefaultMessageBoxCaption(const char* caption)
{
    std::lock_guard lock(s_lock);
    // A null caption is stored as "", and it still counts as set.
    s_defaultCaption = caption ? caption : "";
    s_haveDefaultCaption = true;
}

CString DefaultMessageBoxCaption()
{
    {
        // The inner scope releases the lock before ProgramName runs.
        std::lock_guard lock(s_lock);
        if (s_haveDefaultCaption)
            return s_defaultCaption;
    }
    // The result is not cached: while no caption is set, each call reads /proc/self/exe again.
    return ProgramName();
}

// These hooks act on the built-in script even while another service is installed; such a service
// neither consumes the answers nor records the boxes.
void ScriptMessageBoxAnswer(int answer) { Script().Script(answer); }
void ScriptMessageBoxAnswer(std::function<int(const MessageBoxRequest&)> answer) { Script().Script(std::move(answer)); }
std::vector<MessageBoxRequest> TakeShownMessageBoxes() { return Script().TakeShown(); }
void ResetMessageBoxScript() { Script().Reset(); }

} // namespace platform::msg

namespace {

// Notes the box in the file PLATFORM_MESSAGE_BOX_LOG names, when it names one.
void NoteInLog(const platform::msg::MessageBoxRequest& request)
{
    // Static, so the variable is read once, at the first box; later changes to the environment are
    // ignored.
    static const char* const log = std::getenv("PLATFORM_MESSAGE_BOX_LOG");
    if (log == nullptr || *log == '\0')
        return;
    // The file is opened in append mode for each box. If it cannot be opened, the stream is in a
    // failed state and the writes are dropped.
    std::ofstream out(log, std::ios::app);
    out << "---- " << request.caption.GetString() << '\n' << request.text.GetString() << '\n';
}

} // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    platform::msg::MessageBoxRequest request;
    request.owner = owner;
    request.text = text ? text : "";
    // The classic default caption of a message box without one is "Error".
    request.caption = caption ? caption : "Error";
    request.type = type;
    // The box is logged before Show runs, whatever service is installed.
    NoteInLog(request);
    return platform::msg::CurrentService()->Show(request);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    CString caption = platform::msg::DefaultMessageBoxCaption();
    // The caption passed here is never null, so the "Error" fallback in MessageBox does not apply.
    return MessageBox(CWnd::GetSafeOwnerHwnd(), lpszText, caption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, 0);
}
