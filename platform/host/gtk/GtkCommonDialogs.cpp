// The common dialogs as GTK dialogs: open and save file (with the classic filters and the
// programs pattern), choose folder, choose colour, print (printer or file, its paper and resolution,
// the pages and copies).
//
// A dialog runs modal to its owner like the layer's own dialogs: it is transient for the owner's
// window (so it shows above it, also above a full-screen station), the owner is disabled, and the
// calling thread pumps its own message loop until the user answers, so timers, sockets and
// messages from other threads keep arriving while the dialog is open. A WM_QUIT that arrives
// meanwhile cancels the dialog and is posted again for the outer loop; so does the thread's
// request to end its modal loops (CancelModalLoops). Such a cancel may come while GTK still asks
// a question of the dialog in a loop of its own (GtkWaitBackend.cpp); the dialog is hidden or
// answered only once the loop here has the stack again, never under GTK's callback.
#include "platform/gdi/GdiTypes.h"
#include "platform/host/gtk/GtkHost.h"
#include "platform/host/gtk/GtkHostInternal.h"
#include "platform/msg/CommonDialogService.h"
#include "platform/msg/MessageQueue.h"
#include "platform/msg/WindowApi.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "platform/ui/printing/PrintDialog.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace platform::host::gtk {

namespace {

// Classic flags the dialogs honour.
constexpr DWORD kOpenAllowMultiSelect = 0x00000200; // open file: several files
constexpr DWORD kOpenOverwritePrompt = 0x00000002;  // save file: ask before replacing
constexpr DWORD kColourFullOpen = 0x00000002;       // colour: the custom-colour editor open

struct DialogRun
{
    bool done { false };
    int response { GTK_RESPONSE_CANCEL };
};

// The desktop dialogs running now (besides the print dialog, which only the layer shows).
std::vector<GtkWidget*> s_running;

// The desktop's dialogs, and the questions GTK asks of them, form a window group of their own: a
// window made transient for another joins its group, and the layer's windows have theirs, which
// GTK's modal grabs must not reach (see LayerWindowGroup).
void JoinDesktopDialogs(GtkWindow* dialog)
{
    static GtkWindowGroup* const group = gtk_window_group_new(); // kept for the program's life
    gtk_window_group_add_window(group, dialog);
}

class RunningDialog
{
public:
    explicit RunningDialog(GtkWidget* dialog) : m_dialog(dialog) { s_running.push_back(dialog); }
    ~RunningDialog() { std::erase(s_running, m_dialog); }
    RunningDialog(const RunningDialog&) = delete;
    RunningDialog& operator=(const RunningDialog&) = delete;

private:
    GtkWidget* m_dialog;
};

// Pumps the thread's messages until `done`, which is looked at before each message: a cancel
// that comes while a message is handled (a close request ends every modal loop) ends the loop
// before it takes another. False when WM_QUIT came (it is posted again for the outer loop).
bool PumpUntil(const bool& done)
{
    auto queue = msg::MessageQueue::Current();
    while (!done) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            queue->WaitForWork();
            continue;
        }
        if (!msg::PumpMessage())
            return false;
    }
    return true;
}

void OnResponse(GtkDialog*, gint response, gpointer data)
{
    auto* run = static_cast<DialogRun*>(data);
    run->done = true;
    run->response = response;
    // Wakes the loop below, which waits for messages.
    msg::MessageQueue::Current()->Wake();
}

// The window a dialog is modal to, for the dialog's life: it is disabled (with the owner's own
// top-level, when that is a pop-up such as a colour palette) and enabled again afterwards; the
// dialog is transient for it, so it shows above it.
class ModalOwner
{
public:
    explicit ModalOwner(HWND owner)
    {
        HWND ownerRoot = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
        m_window = TransientOwnerOf(owner);
        for (HWND hwnd : { ownerRoot, m_window })
            if (hwnd && IsWindowEnabled(hwnd)) {
                EnableWindow(hwnd, FALSE);
                m_disabled.push_back(hwnd);
            }
    }
    ~ModalOwner()
    {
        for (HWND hwnd : m_disabled)
            if (IsWindow(hwnd))
                EnableWindow(hwnd, TRUE);
        // The window the user worked in takes the desktop's focus back (its control still has
        // the layer's focus), also where no window manager hands it back by itself.
        HWND active = GetActiveWindow();
        GtkWidget* window = active && IsWindowEnabled(active) && !DisplayGone() ? NativeWindowOf(active) : nullptr;
        if (window && gtk_widget_get_visible(window) && gtk_window_get_window_type(GTK_WINDOW(window)) == GTK_WINDOW_TOPLEVEL)
            gtk_window_present(GTK_WINDOW(window));
    }
    ModalOwner(const ModalOwner&) = delete;
    ModalOwner& operator=(const ModalOwner&) = delete;

    // The GTK window to be transient for; null when there is none.
    GtkWindow* Parent() const
    {
        GtkWidget* widget = m_window ? NativeWindowOf(m_window) : nullptr;
        return widget ? GTK_WINDOW(widget) : nullptr;
    }

private:
    HWND m_window { nullptr };
    std::vector<HWND> m_disabled;
};

// Shows the dialog modal to the owner and pumps until it is answered; the GTK response.
int RunDialog(GtkWidget* dialog, HWND owner)
{
    ModalOwner modalOwner(owner);
    if (GtkWindow* parent = modalOwner.Parent())
        gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    JoinDesktopDialogs(GTK_WINDOW(dialog));
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);

    DialogRun run;
    const RunningDialog running(dialog);
    gulong handler = g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &run);
    // Escape and the window manager's close answer "deleted" and would then destroy the dialog
    // under the caller, which still reads it: the dialog stays until the caller destroys it.
    gulong keep = g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_true), nullptr);
    StackOwnerPopupBelow(dialog, owner);
    gtk_widget_show(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
    const auto cancel = [&run] {
        run.response = GTK_RESPONSE_CANCEL;
        run.done = true;
    };
    {
        const msg::ModalLoopScope scope(cancel);
        if (!PumpUntil(run.done))
            cancel(); // WM_QUIT: posted again
    }
    g_signal_handler_disconnect(dialog, handler);
    g_signal_handler_disconnect(dialog, keep);
    if (!DisplayGone())
        gtk_widget_hide(dialog);
    return run.response;
}

// A dialog whose display has gone (a cancel of the program's end took it down) is left as it
// is: destroying its windows would speak to a display that is no more, and the program ends.
void DestroyDialog(GtkWidget* dialog)
{
    if (!DisplayGone())
        gtk_widget_destroy(dialog);
}

std::string Text(const CString& text) { return std::string(static_cast<const char*>(text)); }

// ---- files and folders ---------------------------------------------------------------------------

// Files the user may run: what the programs pattern lets through.
gboolean IsProgramFile(const GtkFileFilterInfo* info, gpointer)
{
    return info->filename && g_file_test(info->filename, G_FILE_TEST_IS_EXECUTABLE)
        && !g_file_test(info->filename, G_FILE_TEST_IS_DIR);
}

// The classic filter text "Name|*.a;*.b|Name2|*.*||" as GTK filters, in order.
std::vector<GtkFileFilter*> MakeFilters(const std::string& classic)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < classic.size()) {
        size_t bar = classic.find('|', start);
        if (bar == std::string::npos)
            bar = classic.size();
        parts.push_back(classic.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<GtkFileFilter*> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty())
            break; // the closing "||"
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, parts[i].c_str());
        size_t from = 0;
        const std::string& patterns = parts[i + 1];
        while (from <= patterns.size()) {
            size_t semicolon = patterns.find(';', from);
            if (semicolon == std::string::npos)
                semicolon = patterns.size();
            std::string pattern = patterns.substr(from, semicolon - from);
            if (pattern == "*.*")
                pattern = "*"; // "all files" includes names without a dot
            if (pattern == kProgramFilesPattern)
                gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_FILENAME, IsProgramFile, nullptr, nullptr);
            else if (!pattern.empty())
                gtk_file_filter_add_pattern(filter, pattern.c_str());
            from = semicolon + 1;
        }
        filters.push_back(filter);
    }
    return filters;
}

std::string WithDefaultExtension(std::string path, const std::string& extension)
{
    if (extension.empty())
        return path;
    size_t slash = path.rfind('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.find('.') == std::string::npos)
        path += "." + extension;
    return path;
}

msg::CommonDialogAnswer ShowFileDialog(const msg::CommonDialogRequest& request)
{
    msg::CommonDialogAnswer answer;
    GtkFileChooserAction action = request.kind == msg::CommonDialogKind::SaveFile ? GTK_FILE_CHOOSER_ACTION_SAVE
                                  : request.kind == msg::CommonDialogKind::Folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                                  : GTK_FILE_CHOOSER_ACTION_OPEN;
    const char* accept = action == GTK_FILE_CHOOSER_ACTION_SAVE ? "_Save" : action == GTK_FILE_CHOOSER_ACTION_OPEN ? "_Open" : "_Select";
    std::string title = Text(request.title);
    if (title.empty())
        title = action == GTK_FILE_CHOOSER_ACTION_SAVE ? "Save As" : action == GTK_FILE_CHOOSER_ACTION_OPEN ? "Open" : "Select Folder";
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), nullptr, action, "_Cancel", GTK_RESPONSE_CANCEL, accept,
                                                    GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (!request.initialFolder.IsEmpty())
        gtk_file_chooser_set_current_folder(chooser, request.initialFolder);
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, (request.flags & kOpenOverwritePrompt) != 0);
        if (!request.fileName.IsEmpty())
            gtk_file_chooser_set_current_name(chooser, request.fileName);
    } else if (action == GTK_FILE_CHOOSER_ACTION_OPEN) {
        gtk_file_chooser_set_select_multiple(chooser, (request.flags & kOpenAllowMultiSelect) != 0);
        if (!request.fileName.IsEmpty() && g_file_test(request.fileName, G_FILE_TEST_EXISTS))
            gtk_file_chooser_set_filename(chooser, request.fileName);
    }
    std::vector<GtkFileFilter*> filters;
    if (action != GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER)
        filters = MakeFilters(Text(request.filter));
    for (GtkFileFilter* f : filters)
        gtk_file_chooser_add_filter(chooser, f); // the chooser owns them from here
    if (!filters.empty())
        gtk_file_chooser_set_filter(chooser, filters.front());

    if (RunDialog(dialog, request.owner) == GTK_RESPONSE_ACCEPT) {
        GSList* names = gtk_file_chooser_get_filenames(chooser);
        for (GSList* n = names; n; n = n->next) {
            std::string path = static_cast<const char*>(n->data);
            if (action == GTK_FILE_CHOOSER_ACTION_SAVE)
                path = WithDefaultExtension(path, Text(request.defaultExtension));
            answer.paths.emplace_back(path.c_str());
        }
        g_slist_free_full(names, g_free);
        answer.accepted = !answer.paths.empty();
        GtkFileFilter* chosen = gtk_file_chooser_get_filter(chooser);
        for (size_t i = 0; i < filters.size(); ++i)
            if (filters[i] == chosen)
                answer.filterIndex = static_cast<int>(i) + 1;
    }
    DestroyDialog(dialog);
    return answer;
}

// ---- colour ----------------------------------------------------------------------------------------

msg::CommonDialogAnswer ShowColourDialog(const msg::CommonDialogRequest& request)
{
    msg::CommonDialogAnswer answer;
    std::string title = request.title.IsEmpty() ? std::string("Color") : Text(request.title);
    GtkWidget* dialog = gtk_color_chooser_dialog_new(title.c_str(), nullptr);
    GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
    gtk_color_chooser_set_use_alpha(chooser, FALSE);
    GdkRGBA start { GetRValue(request.colour) / 255.0, GetGValue(request.colour) / 255.0,
                    GetBValue(request.colour) / 255.0, 1.0 };
    gtk_color_chooser_set_rgba(chooser, &start);
    if (request.flags & kColourFullOpen)
        g_object_set(dialog, "show-editor", TRUE, nullptr);
    if (RunDialog(dialog, request.owner) == GTK_RESPONSE_OK) {
        GdkRGBA chosen;
        gtk_color_chooser_get_rgba(chooser, &chosen);
        auto channel = [](double v) { return static_cast<BYTE>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0 + 0.5); };
        answer.colour = RGB(channel(chosen.red), channel(chosen.green), channel(chosen.blue));
        answer.accepted = true;
    }
    DestroyDialog(dialog);
    return answer;
}

// ---- print -------------------------------------------------------------------------------------------

// GTK's print dialog through a print operation that stops once the user has chosen: the
// choice (a printer or a file, the paper and the way it is turned, the pages, the copies, the
// printer's margins and own options) is what the printer DC needs; the pages are rendered by
// the drawing module.
//
// The dialog offers what the printer DC does and nothing else: the paper and its orientation
// (its own page setup, embedded), the pages, copies, collating, reversing and odd or even pages,
// and a printer's own options (two-sided, tray ...), which go to its queue. A scale and several
// pages on a sheet would change the paper's scale that the trend pages state, and a file is
// always a PDF: those choices are taken out of the dialog.
struct PrintChoice
{
    DialogRun run;
    msg::CommonDialogAnswer answer;
    bool preview { false };
};

constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;

short TenthsOfMm(double mm) { return static_cast<short>(std::lround(std::clamp(mm, 0.0, 3000.0) * 10)); }
short HundredthsOfMmFromPoints(double points)
{
    return static_cast<short>(std::lround(std::clamp(points, 0.0, 300.0) * kMmPerInch / kPointsPerInch * 100));
}

// The page setup the dialog opens with: the paper and the way it is turned that the request
// names (A4 upright when it names none).
GtkPageSetup* RequestedPageSetup(const msg::CommonDialogRequest& request)
{
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* paper = nullptr;
    if (request.paperSize == DMPAPER_LETTER)
        paper = gtk_paper_size_new(GTK_PAPER_NAME_LETTER);
    else if (request.paperSize == DMPAPER_USER && request.paperWidth > 0 && request.paperLength > 0)
        paper = gtk_paper_size_new_custom("custom", "Custom", request.paperWidth / 10.0, request.paperLength / 10.0,
                                          GTK_UNIT_MM);
    else
        paper = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size(setup, paper);
    gtk_paper_size_free(paper);
    gtk_page_setup_set_orientation(setup, request.orientation == DMORIENT_LANDSCAPE ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                                                     : GTK_PAGE_ORIENTATION_PORTRAIT);
    return setup;
}

// The paper and its orientation of the dialog's page setup, as the printer's mode names them.
void TakePaper(GtkPrintContext* context, msg::CommonDialogAnswer& answer)
{
    GtkPageSetup* setup = context ? gtk_print_context_get_page_setup(context) : nullptr;
    GtkPaperSize* paper = setup ? gtk_page_setup_get_paper_size(setup) : nullptr;
    if (!paper)
        return;
    const gchar* name = gtk_paper_size_get_name(paper);
    if (name && g_str_equal(name, GTK_PAPER_NAME_A4)) {
        answer.paperSize = DMPAPER_A4;
    } else if (name && g_str_equal(name, GTK_PAPER_NAME_LETTER)) {
        answer.paperSize = DMPAPER_LETTER;
    } else {
        answer.paperSize = DMPAPER_USER;
        answer.paperWidth = TenthsOfMm(gtk_paper_size_get_width(paper, GTK_UNIT_MM));
        answer.paperLength = TenthsOfMm(gtk_paper_size_get_height(paper, GTK_UNIT_MM));
    }
    const GtkPageOrientation orientation = gtk_page_setup_get_orientation(setup);
    answer.orientation = orientation == GTK_PAGE_ORIENTATION_LANDSCAPE || orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE
                             ? DMORIENT_LANDSCAPE
                             : DMORIENT_PORTRAIT;
}

// Where the chosen printer cannot print; nothing for a printer (a file) that reports none.
void TakeHardMargins(GtkPrintContext* context, msg::CommonDialogAnswer& answer)
{
    // In the context's units: points, as the printer reports them to a print operation.
    double top = 0, bottom = 0, left = 0, right = 0;
    if (!context || !gtk_print_context_get_hard_margins(context, &top, &bottom, &left, &right))
        return;
    answer.hardMarginLeft = HundredthsOfMmFromPoints(left);
    answer.hardMarginTop = HundredthsOfMmFromPoints(top);
    answer.hardMarginRight = HundredthsOfMmFromPoints(right);
    answer.hardMarginBottom = HundredthsOfMmFromPoints(bottom);
}

// The pages, copies and order the dialog's settings ask for.
void TakePages(GtkPrintSettings* settings, msg::CommonDialogAnswer& answer)
{
    if (gtk_print_settings_get_print_pages(settings) == GTK_PRINT_PAGES_RANGES) {
        gint count = 0;
        GtkPageRange* ranges = gtk_print_settings_get_page_ranges(settings, &count);
        for (gint i = 0; i < count; ++i)
            answer.pageRanges.push_back({ ranges[i].start + 1, ranges[i].end + 1 });
        g_free(ranges);
    }
    answer.copies = static_cast<short>(std::clamp(gtk_print_settings_get_n_copies(settings), 1, 999));
    answer.collate = gtk_print_settings_get_collate(settings);
    answer.reverse = gtk_print_settings_get_reverse(settings);
    const GtkPageSet set = gtk_print_settings_get_page_set(settings);
    answer.pageSet = set == GTK_PAGE_SET_ODD ? DMPAGES_ODD : set == GTK_PAGE_SET_EVEN ? DMPAGES_EVEN : DMPAGES_ALL;
}

// The printer's own choices ("cups-" settings, as its queue names them) for its queue; the
// ones the printer DC makes itself (pages, copies, order) or that would change the paper's
// scale or turn the page again are left out.
void TakeQueueOptions(GtkPrintSettings* settings, msg::CommonDialogAnswer& answer)
{
    struct Collect
    {
        static void One(const gchar* key, const gchar* value, gpointer data)
        {
            static const char* const kMadeHere[] = {
                "number-up", "number-up-layout", "page-set", "page-ranges", "reverse", "outputorder",
                "scale", "scaling", "print-scaling", "fit-to-page", "orientation-requested", "landscape",
                "collate", "copies",
            };
            if (!key || !value || !g_str_has_prefix(key, "cups-"))
                return;
            const gchar* name = key + 5;
            for (const char* made : kMadeHere)
                if (g_ascii_strcasecmp(name, made) == 0)
                    return;
            static_cast<msg::CommonDialogAnswer*>(data)->queueOptions.push_back(std::string(name) + "=" + value);
        }
    };
    gtk_print_settings_foreach(settings, &Collect::One, &answer);
}

// The dialog's own Preview would run GTK's previewer on pages this operation never draws, and its
// end would read as a choice to print: the programs' previews are their own, so the button is
// taken out of the dialog, and a preview that still starts is a cancel.
gboolean OnPreview(GtkPrintOperation*, GtkPrintOperationPreview*, GtkPrintContext*, GtkWindow*, gpointer data)
{
    static_cast<PrintChoice*>(data)->preview = true;
    return FALSE;
}

// A widget of the dialog by the name its template gives it; null when there is none.
GtkWidget* FindNamed(GtkWidget* widget, const char* name)
{
    if (GTK_IS_BUILDABLE(widget)) {
        const gchar* own = gtk_buildable_get_name(GTK_BUILDABLE(widget));
        if (own && g_str_equal(own, name))
            return widget;
    }
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    struct Search
    {
        const char* name;
        GtkWidget* found;
    } search { name, nullptr };
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
            auto* s = static_cast<Search*>(data);
            if (!s->found)
                s->found = FindNamed(child, s->name);
        },
        &search);
    return search.found;
}

// Hides a widget for good: the dialog shows and hides its rows as printers come and go.
void KeepHidden(GtkWidget* widget)
{
    gtk_widget_set_no_show_all(widget, TRUE);
    gtk_widget_hide(widget);
    g_signal_connect(widget, "notify::visible", G_CALLBACK(+[](GObject* object, GParamSpec*, gpointer) {
                         if (gtk_widget_get_visible(GTK_WIDGET(object)))
                             gtk_widget_hide(GTK_WIDGET(object));
                     }),
                     nullptr);
}

// Takes the row of the dialog's grid that holds the widget named `name` (its label with it)
// out of the dialog.
void TakeOutRow(GtkWidget* dialog, const char* name)
{
    GtkWidget* widget = FindNamed(dialog, name);
    GtkWidget* cell = widget;
    while (cell && gtk_widget_get_parent(cell) && !GTK_IS_GRID(gtk_widget_get_parent(cell)))
        cell = gtk_widget_get_parent(cell);
    GtkWidget* grid = cell ? gtk_widget_get_parent(cell) : nullptr;
    if (!grid) {
        if (widget)
            KeepHidden(widget);
        return;
    }
    gint row = 0;
    gtk_container_child_get(GTK_CONTAINER(grid), cell, "top-attach", &row, nullptr);
    GList* children = gtk_container_get_children(GTK_CONTAINER(grid));
    for (GList* c = children; c; c = c->next) {
        gint top = 0;
        gtk_container_child_get(GTK_CONTAINER(grid), GTK_WIDGET(c->data), "top-attach", &top, nullptr);
        if (top == row)
            KeepHidden(GTK_WIDGET(c->data));
    }
    g_list_free(children);
}

// Leaves in the open print dialogs only what the printer DC does (see PrintChoice), and puts
// them among the desktop's dialogs.
void OfferWhatIsPrinted(DWORD flags)
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (!GTK_IS_PRINT_UNIX_DIALOG(w->data))
            continue;
        GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(w->data);
        // Shown already: its modal grab leaves the layer's group with it and is not made again;
        // the layer keeps input from the window under it itself.
        JoinDesktopDialogs(GTK_WINDOW(dialog));
        gtk_print_unix_dialog_set_manual_capabilities(
            dialog, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES
                                         | GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_REVERSE
                                         | GTK_PRINT_CAPABILITY_GENERATE_PDF));
        // The current page is a page of the document on screen, which these jobs never have.
        for (const char* name : { "scale_spin", "pages_per_sheet", "number_up_layout", "current_page_radio" })
            TakeOutRow(GTK_WIDGET(dialog), name);
        // A caller that prints every page offers no page numbers.
        if (flags & PD_NOPAGENUMS)
            TakeOutRow(GTK_WIDGET(dialog), "page_range_radio");
    }
    g_list_free(windows);
}

// The print dialog answered Cancel, as its own button would: the operation then ends.
void CancelPrintDialogs()
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
    g_list_free(windows);
}

void OnBeginPrint(GtkPrintOperation* operation, GtkPrintContext* context, gpointer data)
{
    auto* choice = static_cast<PrintChoice*>(data);
    if (choice->preview) {
        gtk_print_operation_cancel(operation);
        return;
    }
    msg::CommonDialogAnswer& answer = choice->answer;
    GtkPrintSettings* settings = gtk_print_operation_get_print_settings(operation);
    if (settings) {
        const gchar* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
        gchar* file = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
        if (file) {
            answer.outputFile = file;
            g_free(file);
        } else if (const gchar* printer = gtk_print_settings_get_printer(settings)) {
            answer.printer = printer;
            TakeQueueOptions(settings, answer);
        }
        const int resolution = gtk_print_settings_get_resolution(settings);
        if (resolution > 0 && resolution <= SHRT_MAX)
            answer.dotsPerInch = static_cast<short>(resolution);
        TakePages(settings, answer);
    }
    TakePaper(context, answer);
    TakeHardMargins(context, answer);
    answer.accepted = true;
    choice->run.response = GTK_RESPONSE_ACCEPT;
    gtk_print_operation_cancel(operation);
}

void OnPrintDone(GtkPrintOperation*, GtkPrintOperationResult, gpointer data)
{
    auto* choice = static_cast<PrintChoice*>(data);
    choice->run.done = true;
    msg::MessageQueue::Current()->Wake();
}

msg::CommonDialogAnswer ShowPrintDialog(const msg::CommonDialogRequest& request)
{
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_allow_async(operation, TRUE);
    gtk_print_operation_set_n_pages(operation, 1);
    // The paper and its orientation are chosen in the print dialog itself, starting from what
    // the caller will print.
    gtk_print_operation_set_embed_page_setup(operation, TRUE);
    GtkPageSetup* setup = RequestedPageSetup(request);
    gtk_print_operation_set_default_page_setup(operation, setup);
    g_object_unref(setup);
    PrintChoice choice;
    g_signal_connect(operation, "begin-print", G_CALLBACK(OnBeginPrint), &choice);
    g_signal_connect(operation, "done", G_CALLBACK(OnPrintDone), &choice);
    g_signal_connect(operation, "preview", G_CALLBACK(OnPreview), &choice);
    {
        // GTK makes its print dialog modal and transient for the parent given here.
        ModalOwner modalOwner(request.owner);
        GtkPrintOperationResult result =
            gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG, modalOwner.Parent(), nullptr);
        if (result == GTK_PRINT_OPERATION_RESULT_IN_PROGRESS) {
            OfferWhatIsPrinted(request.flags);
            bool cancelled = false;
            const auto cancel = [&choice, &cancelled] {
                choice.run.response = GTK_RESPONSE_CANCEL;
                choice.run.done = true;
                cancelled = true;
            };
            {
                const msg::ModalLoopScope scope(cancel);
                if (!PumpUntil(choice.run.done))
                    cancel(); // WM_QUIT: posted again
            }
            // The dialog answers Cancel once no callback of GTK's is left on the stack above
            // this loop (a cancel may come while the dialog asks a question of its own).
            if (cancelled && !DisplayGone()) {
                CancelPrintDialogs();
                gtk_print_operation_cancel(operation);
            }
        }
    }
    msg::CommonDialogAnswer answer;
    if (choice.run.response == GTK_RESPONSE_ACCEPT)
        answer = choice.answer;
    g_signal_handlers_disconnect_by_data(operation, &choice);
    // Its dialog is left as it is once the display has gone (see DestroyDialog).
    if (!DisplayGone())
        g_object_unref(operation);
    return answer;
}

class GtkCommonDialogService : public msg::CommonDialogService
{
public:
    msg::CommonDialogAnswer Show(const msg::CommonDialogRequest& request) override
    {
        // GTK lives on the host thread; another thread's request is answered "cancelled", and so
        // is every request once the display has gone.
        if (!IsHostThread() || DisplayGone())
            return {};
        switch (request.kind) {
        case msg::CommonDialogKind::OpenFile:
        case msg::CommonDialogKind::SaveFile:
        case msg::CommonDialogKind::Folder: return ShowFileDialog(request);
        case msg::CommonDialogKind::Colour: return ShowColourDialog(request);
        case msg::CommonDialogKind::Print: return ShowPrintDialog(request);
        }
        return {};
    }
};

} // namespace

void InstallCommonDialogs() { msg::SetCommonDialogService(std::make_shared<GtkCommonDialogService>()); }

bool IsRunningDesktopDialog(GtkWidget* window)
{
    return GTK_IS_PRINT_UNIX_DIALOG(window) || std::find(s_running.begin(), s_running.end(), window) != s_running.end();
}

} // namespace platform::host::gtk

namespace platform::host {

int GtkHost::PrintPaperSteps(const char* from, const char* to)
{
    // The dialog lists a file's papers as GTK lists every paper it knows, in that order.
    GList* papers = gtk_paper_size_get_paper_sizes(FALSE);
    int index = 0, fromIndex = from ? -1 : 0, toIndex = -1;
    for (GList* p = papers; p; p = p->next, ++index) {
        const gchar* name = gtk_paper_size_get_name(static_cast<GtkPaperSize*>(p->data));
        if (from && g_str_equal(name, from))
            fromIndex = index;
        if (to && g_str_equal(name, to))
            toIndex = index;
    }
    g_list_free_full(papers, reinterpret_cast<GDestroyNotify>(gtk_paper_size_free));
    return fromIndex < 0 || toIndex < 0 ? 0 : toIndex - fromIndex;
}

} // namespace platform::host
