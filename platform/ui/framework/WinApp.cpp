// CWinApp: the application object, its message loop with idle command-UI updates, its document
// templates and the start-up command line.
#include "platform/ui/framework/WinApp.h"

#include "platform/core/FileModes.h"
#include "platform/core/HeapPolicy.h"
#include "platform/core/ResourceModule.h"
#include "platform/core/ThreadEnd.h"
#include "platform/msg/CommonDialogService.h"
#include "platform/msg/MessageQueue.h"
#include "platform/ui/framework/DocTemplate.h"
#include "platform/ui/framework/Document.h"
#include "platform/ui/framework/FrameWnd.h"
#include "platform/ui/printing/PrintDialog.h"

#include <filesystem>

namespace {
// The one application object; the constructor sets it and the destructor clears it only if it
// still points there.
CWinApp* g_app = nullptr;
} // namespace

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    // The main window is the current thread object's, which for the user-interface thread is the
    // app itself.
    return thread ? thread->m_pMainWnd : nullptr;
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    if (lpszAppName)
        m_appName = lpszAppName;
    // m_pszAppName points into m_appName, so it stays valid for the app's life.
    m_pszAppName = m_appName;
    g_app = this;
    m_bAutoDelete = FALSE;
    // Registering the app as the current thread object is what lets AfxGetThread, and so
    // AfxGetMainWnd, find it.
    platform::SetCurrentThreadObject(this);
}

CWinApp::~CWinApp()
{
    // Templates are released first, while the app is still reachable through AfxGetApp.
    m_templates.clear();
    if (g_app == this)
        g_app = nullptr;
    if (AfxGetThread() == this)
        platform::SetCurrentThreadObject(nullptr);
}

const platform::MessageMap* CWinApp::GetThisMessageMap()
{
    using namespace platform::msgmap;
    static constexpr platform::MessageMapEntry kEntries[] = {
        Command<&CWinApp::OnFileNew>(ID_FILE_NEW),
        Command<&CWinApp::OnAppExit>(ID_APP_EXIT),
        Command<&CWinApp::OnFileOpen>(ID_FILE_OPEN),
        Command<&CWinApp::OnFilePrintSetup>(ID_FILE_PRINT_SETUP),
    };
    static constexpr platform::MessageMap kMap { &CCmdTarget::GetThisMessageMap, kEntries };
    return &kMap;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run()
{
    // Without a main window there is nothing to run a loop for.
    if (!m_pMainWnd || !::IsWindow(m_pMainWnd->GetSafeHwnd()))
        return ExitInstance();
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    CWinThread::OnIdle(lCount);
    // Command UI is refreshed only on the first idle pass, and only for a visible main frame.
    if (lCount <= 0) {
        CWnd* main = m_pMainWnd;
        if (main && ::IsWindow(main->GetSafeHwnd()) && main->IsWindowVisible()) {
            if (auto* frame = dynamic_cast<CFrameWnd*>(main))
                frame->OnIdleUpdateCmdUI();
        }
    }
    // TRUE for lCount 0 asks for one more idle call; from 1 on, FALSE lets the loop wait for
    // messages.
    return lCount < 1;
}

// ---- documents ----

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate)
        m_templates.emplace_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    // A POSITION is the next template's 1-based index, so null can stand for the end.
    return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    auto index = static_cast<size_t>(reinterpret_cast<INT_PTR>(pos)) - 1;
    if (index >= m_templates.size()) {
        pos = nullptr;
        return nullptr;
    }
    // With three templates: 1 gives [0] and 2, 2 gives [1] and 3, 3 gives [2] and null.
    pos = index + 1 < m_templates.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(index + 2)) : nullptr;
    return m_templates[index].get();
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    // Only the first template opens files and, in OnFileNew, makes new documents.
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (auto& t : m_templates)
        t->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    platform::msg::CommonDialogRequest request;
    request.kind = platform::msg::CommonDialogKind::OpenFile;
    request.owner = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    platform::msg::CommonDialogAnswer answer = platform::msg::RunCommonDialog(request);
    // Only the first chosen file is opened; a cancel opens nothing.
    if (answer.accepted && !answer.paths.empty())
        OpenDocumentFile(answer.paths.front());
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dialog(TRUE);
    *dialog.GetDevMode() = m_printerMode;
    // The dialog starts from the saved mode, and printer and mode are kept only when the user
    // confirms.
    if (dialog.DoModal() != IDOK)
        return;
    m_printerName = dialog.GetPrinterName();
    m_printerMode = *dialog.GetDevMode();
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    // A null key is stored as empty; m_pszRegistryKey points into the owned copy.
    m_registryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszRegistryKey = m_registryKey;
}

void CWinApp::OnAppExit()
{
    // Closing goes through the main window's WM_CLOSE handling rather than destroying it directly.
    if (m_pMainWnd && ::IsWindow(m_pMainWnd->GetSafeHwnd()))
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---- command line ----

void CWinApp::SetCommandLineArguments(std::vector<std::string> arguments)
{
    m_arguments = std::move(arguments);
    m_commandLine.Empty();
    // Arguments join with single spaces: {"a.txt", "/p"} gives "a.txt /p"; m_lpCmdLine points into
    // that buffer.
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        if (i)
            m_commandLine += " ";
        m_commandLine += m_arguments[i].c_str();
    }
    m_lpCmdLine = m_commandLine.GetBuffer(m_commandLine.GetLength());
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        const std::string& arg = m_arguments[i];
        // A leading / or - marks a flag and is stripped; a bare "-" is a plain parameter. The last
        // argument is passed as last.
        bool flag = arg.size() > 1 && (arg[0] == '/' || arg[0] == '-');
        rCmdInfo.ParseParam(flag ? arg.c_str() + 1 : arg.c_str(), flag, i + 1 == m_arguments.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // A handler for ID_FILE_NEW in the app's map runs first; only if none takes it does the
        // default make a document.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr && m_pMainWnd != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        if (!OpenDocumentFile(rCmdInfo.m_strFileName) || !m_pMainWnd)
            return FALSE;
        // The print-direct command prints the open document without a dialog; returning FALSE then
        // ends the program.
        m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        return FALSE; // printed; the program ends
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
        return FALSE; // nothing to register here
    // Other commands need nothing done and let start-up go on.
    default: return TRUE;
    }
}

// ---- entry ----

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    platform::UseProgramHeapPolicy();
    platform::CreateFilesForOwnerOnly();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    app->SetCommandLineArguments(std::move(arguments));
    // Static so the name outlives this function, since m_pszExeName may point into it.
    static CString exeName;
    if (argc > 0 && argv[0])
        exeName = std::filesystem::path(argv[0]).stem().string().c_str();
    if (!app->m_pszExeName)
        app->m_pszExeName = exeName;
    if (!app->m_pszAppName || !*app->m_pszAppName)
        app->m_pszAppName = app->m_pszExeName;
    // A failed InitInstance skips the loop but still runs ExitInstance for its exit code.
    const int exitCode = app->InitInstance() ? app->Run() : app->ExitInstance();
    // The user-interface thread ends here: what it drew with goes before the program's statics,
    // with the library threads that still work for it.
    platform::RunThreadEndHooks();
    return exitCode;
}
