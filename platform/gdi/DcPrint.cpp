// Printer device contexts: pages on a PDF surface of the paper's size, in device units of the
// printer's resolution (300 dots per inch unless its mode asks for another). As on a printer,
// device (0, 0) is the corner of the printable area, not of the paper: HORZRES and VERTRES
// measure the area inside the printer's unprintable margins (a quarter of an inch where it
// reports none), PHYSICALWIDTH/HEIGHT the paper and PHYSICALOFFSETX/Y the margin; nothing drawn
// reaches the margins.
//
// Each page is drawn into a recording and put on the document's pages as the printer's driver
// would: only the odd or even ones when asked, from the last when asked, and for a file as
// many copies as asked, collated or each page's copies together. A printing system's queue
// gets one copy with the copies and the queue's options on its command line.
//
// A document goes to the DOCINFO's output file when one is given (print to file); otherwise
// it is written to a temporary file that is handed to the printing system ("lp") at EndDoc
// and then removed.
#include "platform/gdi/DcInternal.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace platform::gdi {

namespace {

constexpr double kMmPerInch = 25.4;

// One recorded page, in points, and its size (a job may turn its paper between pages).
struct RecordedPage
{
    cairo_surface_t* recording { nullptr };
    double width { 0 };
    double height { 0 };
};

void Release(RecordedPage& page)
{
    if (page.recording)
        cairo_surface_destroy(page.recording);
    page.recording = nullptr;
}

} // namespace

struct PrinterJob
{
    std::string printer;
    DEVMODE mode;
    std::string path;
    bool toFile { false };
    // The file the PDF is written to, and why writing it failed (a system error number).
    FILE* out { nullptr };
    DWORD writeError { ERROR_SUCCESS };
    // The printing system refused the document.
    bool refused { false };
    cairo_surface_t* pdf { nullptr };
    RecordedPage page;                 // the page being drawn
    std::vector<RecordedPage> kept;    // pages held for an order or copies that need them all
    int pages { 0 };                   // pages the document has had drawn
    int emitted { 0 };                 // pages put on the PDF
    // Where text is measured outside a page (a job laid out before its document starts): a
    // page of the same kind that writes nowhere.
    cairo_surface_t* measureSurface { nullptr };
    cairo_t* measure { nullptr };

    bool InPage() const { return page.recording != nullptr; }
    int DotsPerInch() const { return mode.dmPrintQuality > 0 ? mode.dmPrintQuality : kDefaultDotsPerInch; }
    int Dots(double mm) const { return static_cast<int>(std::lround(mm / kMmPerInch * DotsPerInch())); }
    bool Landscape() const { return mode.dmOrientation == DMORIENT_LANDSCAPE; }

    // The paper held upright, in millimetres: A4, Letter or the mode's own size.
    std::pair<double, double> PortraitPaperMm() const
    {
        if (mode.dmPaperSize == DMPAPER_LETTER)
            return { 8.5 * kMmPerInch, 11 * kMmPerInch };
        if (mode.dmPaperSize == DMPAPER_USER && mode.dmPaperWidth > 0 && mode.dmPaperLength > 0)
            return { mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0 };
        return { 210, 297 };
    }
    // The paper as printed, in whole dots.
    SIZE PaperSize() const
    {
        const auto [width, height] = PortraitPaperMm();
        SIZE s { Dots(width), Dots(height) };
        if (Landscape())
            std::swap(s.cx, s.cy);
        return s;
    }
    // The unprintable margins of the paper as printed, in dots. Held sideways, the paper goes
    // through the printer one way or the other: each side keeps the wider margin of the two
    // edges it may lie on.
    CRect HardMargins() const
    {
        const auto mm = [](short hundredths) { return (hundredths >= 0 ? hundredths : kDefaultHardMargin) / 100.0; };
        const double left = mm(mode.dmHardMarginLeft), top = mm(mode.dmHardMarginTop);
        const double right = mm(mode.dmHardMarginRight), bottom = mm(mode.dmHardMarginBottom);
        if (Landscape()) {
            const double sides = std::max(top, bottom), ends = std::max(left, right);
            return CRect(Dots(sides), Dots(ends), Dots(sides), Dots(ends));
        }
        return CRect(Dots(left), Dots(top), Dots(right), Dots(bottom));
    }
    // The printable area, in dots; empty when the margins leave none.
    SIZE PrintableSize() const
    {
        const SIZE paper = PaperSize();
        const CRect margins = HardMargins();
        return SIZE { std::max<LONG>(0, paper.cx - margins.left - margins.right),
                      std::max<LONG>(0, paper.cy - margins.top - margins.bottom) };
    }
    double WidthPoints() const { return PaperSize().cx * 72.0 / DotsPerInch(); }
    double HeightPoints() const { return PaperSize().cy * 72.0 / DotsPerInch(); }

    // Copies this document carries itself: a queue makes its own.
    int CopiesInDocument() const { return toFile ? std::max<short>(1, mode.dmCopies) : 1; }
    bool Collated() const { return mode.dmCollate != DMCOLLATE_FALSE; }
    // Whether page `number` (from 1) goes on paper.
    bool Chosen(int number) const
    {
        return mode.dmPageSet == DMPAGES_ODD ? number % 2 == 1 : mode.dmPageSet == DMPAGES_EVEN ? number % 2 == 0 : true;
    }
    // Whether a page can go on the PDF as soon as it is drawn: no later page comes before it,
    // and no copy of the whole document follows it.
    bool Streams() const { return !mode.dmReverse && (CopiesInDocument() == 1 || !Collated()); }

    void Emit(const RecordedPage& recorded, int times)
    {
        for (int i = 0; i < times; ++i) {
            cairo_pdf_surface_set_size(pdf, recorded.width, recorded.height);
            cairo_t* cr = cairo_create(pdf);
            cairo_set_source_surface(cr, recorded.recording, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_show_page(pdf);
            ++emitted;
        }
    }
    // Puts the pages held back on the PDF, in the driver's order.
    void EmitKept()
    {
        std::vector<const RecordedPage*> order;
        for (const RecordedPage& recorded : kept)
            order.push_back(&recorded);
        if (mode.dmReverse)
            std::reverse(order.begin(), order.end());
        const int copies = CopiesInDocument();
        for (int copy = 0; copy < (Collated() ? copies : 1); ++copy)
            for (const RecordedPage* recorded : order)
                Emit(*recorded, Collated() ? 1 : copies);
        DropKept();
    }
    void DropKept()
    {
        for (RecordedPage& recorded : kept)
            Release(recorded);
        kept.clear();
    }

    void Close()
    {
        Release(page);
        DropKept();
        if (pdf) {
            cairo_surface_finish(pdf);
            cairo_surface_destroy(pdf);
            pdf = nullptr;
        }
        if (out) {
            // What the disk refuses shows as the last bytes leave, or as the file closes.
            if ((std::fflush(out) != 0 || fsync(fileno(out)) != 0) && writeError == ERROR_SUCCESS)
                writeError = ErrorFromErrno(errno);
            if (std::fclose(out) != 0 && writeError == ERROR_SUCCESS)
                writeError = ErrorFromErrno(errno);
            out = nullptr;
        }
    }
    // The PDF's bytes as cairo hands them over; a write the disk refuses keeps its cause.
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* job = static_cast<PrinterJob*>(closure);
        if (job->out == nullptr || std::fwrite(data, 1, length, job->out) != length) {
            if (job->writeError == ERROR_SUCCESS)
                job->writeError = ErrorFromErrno(errno != 0 ? errno : EIO);
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }
    cairo_t* Measure()
    {
        if (!measure) {
            measureSurface =
                cairo_pdf_surface_create_for_stream(nullptr, nullptr, WidthPoints(), HeightPoints());
            measure = cairo_create(measureSurface);
        }
        cairo_identity_matrix(measure);
        const double points = 72.0 / DotsPerInch();
        cairo_scale(measure, points, points);
        return measure;
    }

    ~PrinterJob()
    {
        if (measure)
            cairo_destroy(measure);
        if (measureSurface)
            cairo_surface_destroy(measureSurface);
        Close();
        if (!toFile && !path.empty())
            std::remove(path.c_str());
    }
};

void PrinterJobDeleter::operator()(PrinterJob* job) const
{
    delete job;
}

DcData::~DcData()
{
    if (cr)
        cairo_destroy(cr);
}

void* PrinterCairoSurface(DcData& dc)
{
    return dc.printer ? dc.printer->page.recording : nullptr;
}

SIZE PrinterPageSize(const DcData& dc)
{
    return dc.printer ? dc.printer->PrintableSize() : SIZE {};
}

SIZE PrinterPaperSize(const DcData& dc)
{
    return dc.printer ? dc.printer->PaperSize() : SIZE {};
}

POINT PrinterPrintableOrigin(const DcData& dc)
{
    if (!dc.printer)
        return POINT {};
    const CRect margins = dc.printer->HardMargins();
    return POINT { margins.left, margins.top };
}

int PrinterDotsPerInch(const DcData& dc)
{
    return dc.printer ? dc.printer->DotsPerInch() : kDefaultDotsPerInch;
}

cairo_t* PrinterMeasuringCairo(DcData& dc)
{
    return dc.printer ? dc.printer->Measure() : nullptr;
}

namespace {

PrinterJob* JobOf(const CDC* dc)
{
    DcData* d = Data(dc);
    return d && d->printer ? d->printer.get() : nullptr;
}

// Drops the drawing context bound to the page.
void Unbind(DcData& d)
{
    if (d.cr)
        cairo_destroy(d.cr), d.cr = nullptr;
    d.crSurface = nullptr;
    d.InvalidateClip();
}

// Device (0, 0) is the printable area's corner on the paper.
void PlaceOnPrintableArea(DcData& d)
{
    d.origin = PrinterPrintableOrigin(d);
    d.InvalidateClip();
}

// The command line that hands `path` to the printing system: the queue, the copies (collated
// or not) and the queue's own options.
std::vector<std::string> PrinterCommand(const PrinterJob& job, const std::string& path)
{
    std::vector<std::string> args { "lp" };
    if (!job.printer.empty())
        args.insert(args.end(), { "-d", job.printer });
    if (job.mode.dmCopies > 1) {
        args.insert(args.end(), { "-n", std::to_string(job.mode.dmCopies) });
        args.insert(args.end(), { "-o", job.Collated() ? "collate=true" : "collate=false" });
    }
    for (const std::string& option : job.mode.dmQueueOptions)
        args.insert(args.end(), { "-o", option });
    args.push_back(path);
    return args;
}

bool SubmitToPrinter(const PrinterJob& job, const std::string& path)
{
    std::vector<std::string> args = PrinterCommand(job, path);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "lp", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

} // namespace platform::gdi

using namespace platform::gdi;

BOOL CDC::CreatePrinterDC(LPCSTR printer, const DEVMODE* devMode)
{
    if (m_hDC)
        DeleteDC();
    auto d = std::make_unique<DcData>();
    d->kind = DcKind::Printer;
    d->printer.reset(new PrinterJob);
    d->printer->printer = printer ? printer : "";
    if (devMode)
        d->printer->mode = *devMode;
    PlaceOnPrintableArea(*d);
    if (!Attach(NewDc(std::move(d))))
        return FALSE;
    m_bPrinting = TRUE;
    return TRUE;
}

int CDC::StartDoc(LPCSTR docName)
{
    DOCINFO info;
    info.lpszDocName = docName;
    return StartDoc(&info);
}

int CDC::StartDoc(const DOCINFO* docInfo)
{
    PrinterJob* job = JobOf(this);
    if (!job || job->pdf)
        return SP_ERROR;
    job->writeError = ERROR_SUCCESS;
    job->refused = false;
    if (docInfo && docInfo->lpszOutput && *docInfo->lpszOutput) {
        job->path = docInfo->lpszOutput;
        job->toFile = true;
        job->out = std::fopen(job->path.c_str(), "wb");
    } else {
        char name[] = "/tmp/ward-print-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) {
            job->path = name;
            job->toFile = false;
            job->out = fdopen(fd, "wb");
        }
    }
    if (job->out == nullptr) {
        job->writeError = ErrorFromErrno(errno);
        SetLastError(job->writeError);
        return SP_ERROR;
    }
    job->pdf = cairo_pdf_surface_create_for_stream(&PrinterJob::Write, job, job->WidthPoints(), job->HeightPoints());
    if (cairo_surface_status(job->pdf) != CAIRO_STATUS_SUCCESS) {
        job->Close();
        return SP_ERROR;
    }
    if (docInfo && docInfo->lpszDocName)
        cairo_pdf_surface_set_metadata(job->pdf, CAIRO_PDF_METADATA_TITLE, docInfo->lpszDocName);
    job->pages = 0;
    job->emitted = 0;
    return 1;
}

namespace {

// A new page of the paper's size, recorded.
void NewPage(CDC* dc, PrinterJob& job)
{
    const double width = job.WidthPoints(), height = job.HeightPoints();
    const cairo_rectangle_t extents { 0, 0, width, height };
    job.page = RecordedPage { cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents), width, height };
    Data(dc)->InvalidateClip();
}

} // namespace

int CDC::StartPage()
{
    PrinterJob* job = JobOf(this);
    if (!job || !job->pdf || job->InPage())
        return SP_ERROR;
    NewPage(this, *job);
    return 1;
}

int CDC::StartPreviewPage()
{
    PrinterJob* job = JobOf(this);
    if (!job || job->InPage())
        return SP_ERROR;
    NewPage(this, *job);
    return 1;
}

BOOL CDC::EndPreviewPage(CDC* target, const RECT& paper)
{
    PrinterJob* job = JobOf(this);
    if (!job || !job->InPage())
        return FALSE;
    Unbind(*Data(this));
    RecordedPage drawn = std::exchange(job->page, RecordedPage {});
    DcData* into = target ? Data(target) : nullptr;
    BOOL painted = FALSE;
    if (into) {
        SurfaceLock lock(*into);
        const CRect area = into->ToSurface(paper);
        if (cairo_t* cr = into->Cairo(); cr && area.Width() > 0 && area.Height() > 0) {
            cairo_translate(cr, area.left, area.top);
            cairo_scale(cr, area.Width() / drawn.width, area.Height() / drawn.height);
            cairo_set_source_surface(cr, drawn.recording, 0, 0);
            cairo_paint(cr);
            into->Touch(area);
            painted = TRUE;
        }
    }
    Release(drawn);
    return painted;
}

int CDC::EndPage()
{
    PrinterJob* job = JobOf(this);
    if (!job || !job->InPage())
        return SP_ERROR;
    Unbind(*Data(this));
    RecordedPage drawn = std::exchange(job->page, RecordedPage {});
    ++job->pages;
    if (!job->Chosen(job->pages)) {
        Release(drawn);
    } else if (job->Streams()) {
        job->Emit(drawn, job->CopiesInDocument());
        Release(drawn);
    } else {
        job->kept.push_back(drawn);
    }
    return cairo_surface_status(job->pdf) == CAIRO_STATUS_SUCCESS ? 1 : SP_ERROR;
}

int CDC::EndDoc()
{
    PrinterJob* job = JobOf(this);
    if (!job || !job->pdf)
        return SP_ERROR;
    if (job->InPage())
        EndPage();
    Unbind(*Data(this));
    job->EmitKept();
    const bool anything = job->emitted > 0;
    cairo_surface_finish(job->pdf);
    bool ok = cairo_surface_status(job->pdf) == CAIRO_STATUS_SUCCESS;
    job->Close();
    ok = ok && job->writeError == ERROR_SUCCESS;
    // A job whose pages were all left out (the even ones of a single page) puts no empty
    // sheet through the printer.
    if (ok && !job->toFile && anything) {
        ok = SubmitToPrinter(*job, job->path);
        job->refused = !ok;
    }
    // A file the disk did not take whole is no printout.
    if (!job->toFile || !ok) {
        std::remove(job->path.c_str());
        job->path.clear();
    }
    if (job->writeError != ERROR_SUCCESS)
        SetLastError(job->writeError);
    return ok ? 1 : SP_ERROR;
}

CDC::DocFailure CDC::GetDocFailure() const
{
    const PrinterJob* job = JobOf(this);
    DocFailure failure;
    if (job != nullptr) {
        failure.writeError = job->writeError;
        failure.printerRefused = job->refused;
    }
    return failure;
}

int CDC::AbortDoc()
{
    PrinterJob* job = JobOf(this);
    if (!job)
        return SP_ERROR;
    Unbind(*Data(this));
    job->Close();
    if (!job->path.empty())
        std::remove(job->path.c_str());
    job->path.clear();
    return 1;
}

BOOL CDC::ResetDC(const DEVMODE* devMode)
{
    PrinterJob* job = JobOf(this);
    if (!job || !devMode || job->InPage())
        return FALSE;
    // A mode without fields says everything; otherwise only what its fields name changes.
    const auto changes = [devMode](DWORD field) { return (devMode->dmFields & field) || !devMode->dmFields; };
    DEVMODE& mode = job->mode;
    if (changes(DM_ORIENTATION))
        mode.dmOrientation = devMode->dmOrientation;
    if (changes(DM_PAPERSIZE)) {
        mode.dmPaperSize = devMode->dmPaperSize;
        mode.dmPaperWidth = devMode->dmPaperWidth;
        mode.dmPaperLength = devMode->dmPaperLength;
    }
    if (changes(DM_PRINTQUALITY))
        mode.dmPrintQuality = devMode->dmPrintQuality;
    PlaceOnPrintableArea(*Data(this));
    return TRUE;
}
