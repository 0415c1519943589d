// The common dialogs (open and save file, choose folder, choose colour, print) as a
// replaceable service, like message boxes (MessageBoxService.h).
//
// The framework's dialog classes build a request and run it here. A host with native dialogs
// installs its service; the built-in one, used under the null host, shows nothing: it answers
// with the next scripted answer, or "cancelled" when none is scripted, and records the request.
#pragma once

#include "platform/core/CString.h"
#include "platform/msg/Messages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::msg {

enum class CommonDialogKind { OpenFile, SaveFile, Folder, Colour, Print };

struct CommonDialogRequest
{
    CommonDialogKind kind { CommonDialogKind::OpenFile };
    HWND owner { nullptr };
    CString title;
    CString initialFolder;
    CString fileName;         // proposed file name (file dialogs)
    CString filter;           // classic "Text files (*.txt)|*.txt|All files|*.*||"
    CString defaultExtension; // without the dot
    DWORD flags { 0 };        // the dialog's classic flags, passed through
    COLORREF colour { 0 };    // the initial colour (colour dialog)
    // Print: the paper and the way it is turned that the dialog shows first (DMPAPER_A4,
    // DMPAPER_LETTER, or DMPAPER_USER with its portrait size in tenths of a millimetre;
    // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE).
    short paperSize { 0 };
    short paperWidth { 0 };
    short paperLength { 0 };
    short orientation { 0 };
};

// A run of pages to print, from 1, both ends included.
struct PrintPageRange
{
    int first { 1 };
    int last { 1 };
};

struct CommonDialogAnswer
{
    bool accepted { false };      // false: the user cancelled
    std::vector<CString> paths;   // chosen files (several with multiple selection) or the folder
    int filterIndex { 1 };        // 1-based, as the classic dialogs count
    COLORREF colour { 0 };
    CString printer;              // chosen printer, or empty for printing to a file
    CString outputFile;           // print to file: the path
    // Print: what the user chose. The paper (as the request names it; 0 as set up), the way it
    // is turned (0 as set up) and the resolution (0 the printer's own).
    short paperSize { 0 };
    short paperWidth { 0 };
    short paperLength { 0 };
    short orientation { 0 };
    short dotsPerInch { 0 };
    // The pages (empty: all of them), the copies and how they are put together, and which of
    // the pages go on paper (DMPAGES_ALL, DMPAGES_ODD, DMPAGES_EVEN).
    std::vector<PrintPageRange> pageRanges;
    short copies { 1 };
    bool collate { true };
    bool reverse { false };
    short pageSet { 0 };
    // Where the chosen printer cannot print, from each edge of the upright paper, in hundredths
    // of a millimetre; -1 where it reports nothing.
    short hardMarginLeft { -1 };
    short hardMarginTop { -1 };
    short hardMarginRight { -1 };
    short hardMarginBottom { -1 };
    // The printer's own choices, "name=value", for its queue.
    std::vector<std::string> queueOptions;
};

class CommonDialogService
{
public:
    virtual ~CommonDialogService() = default;
    virtual CommonDialogAnswer Show(const CommonDialogRequest& request) = 0;
};

// Installs a service; null puts the built-in one back.
void SetCommonDialogService(std::shared_ptr<CommonDialogService> service);
// Runs a common dialog on the calling thread; a request without an owner gets the safe owner
// (CWnd::GetSafeOwner).
CommonDialogAnswer RunCommonDialog(const CommonDialogRequest& request);

// ---- the test hook of the built-in service ----------------------------------------------------
void ScriptCommonDialogAnswer(CommonDialogAnswer answer);
void ScriptCommonDialogAnswer(std::function<CommonDialogAnswer(const CommonDialogRequest&)> answer);
std::vector<CommonDialogRequest> TakeShownCommonDialogs();
void ResetCommonDialogScript();

} // namespace platform::msg
