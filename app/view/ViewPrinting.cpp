/*
 * Validates a print job and sends it down one of two routes, chosen by whether the document offers
 * snapshots. With them, the page range is written as a PDF, straight to the output file or through
 * a temporary file to a spool queue. Without them, the pages are rendered to bitmaps one at a time
 * and painted through a QPrinter. Both routes get a range already clamped to the document and do
 * not check it again. Failures, exceptions included, come back as an outcome with a text; the
 * dialog function is the one that shows it to the user.
 */
#include "app/view/ViewPrinting.h"

#include "app/shell/MessageBoxes.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "common/TempFolder.h"
#include "platform/spool/SpoolJobs.h"
#include "platform/text/Utf.h"
#include "platform/ui/ModalResponder.h"
#include "sources/document/C_Document.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace Vantrel::QST {

namespace {

// Removes the file when it goes.
struct RemovedFile {
    std::filesystem::path path;
    // The error_code overload reports file system errors through its argument; an exception
    // leaving a destructor would end the program.
    ~RemovedFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

constexpr int kFileResolution = 300;

S_PrintOutcome Failed(std::string error) {
    return {false, std::move(error), 0};
}

// Needs a range with first <= last, as PrintDocument has checked. The copies go to the spooler as
// a number, so the PDF itself holds the range once.
S_PrintOutcome PrintPdfPages(C_DocumentSnapshots& snapshots,
                             const S_PrintJob& job,
                             std::int32_t first,
                             std::int32_t last) {
    if (!job.outputFile.empty()) {
        if (!snapshots.WritePages(first, last, job.outputFile)) {
            return Failed(snapshots.LastError());
        }
        return {true, {}, 0};
    }
    // The guard exists before the first write, so the file goes on each way out, and it lives
    // until PrintSpoolFile has returned.
    RemovedFile pages{Common::MakeTempFile("print")};
    if (!snapshots.WritePages(first, last, pages.path)) {
        return Failed(snapshots.LastError());
    }
    int jobId = 0;
    const Platform::SpoolResult sent =
        Platform::PrintSpoolFile(job.queue, pages.path, job.title, job.copies, jobId);
    if (!sent.ok) {
        return Failed(sent.message);
    }
    return {true, {}, jobId};
}

// The engine draws each page at the printer's resolution, fitted into the printable area.
S_PrintOutcome
PrintDrawnPages(C_Document& source, const S_PrintJob& job, std::int32_t first, std::int32_t last) {
    // The printer's target, resolution, copies and name are set before painter.begin(), which
    // starts the job with them.
    QPrinter printer(QPrinter::HighResolution);
    if (!job.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(job.outputFile.string()));
        // A file has no printer of its own: a photo printer's resolution.
        printer.setResolution(kFileResolution);
    } else {
        printer.setPrinterName(QString::fromStdString(job.queue));
    }
    // Out-of-range counts are pulled in: 0 becomes 1 and 5000 becomes 999.
    printer.setCopyCount(std::clamp(job.copies, 1, 999));
    printer.setDocName(QString::fromStdString(job.title));
    QPainter painter;
    if (!painter.begin(&printer)) {
        return Failed("the printer cannot be opened");
    }
    // Only the size of this rectangle is used below, as the painter's origin is already the corner
    // of the printable area.
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    for (std::int32_t page = first; page <= last; ++page) {
        // begin() has opened the first page; a newPage() there would put a blank sheet in front.
        if (page > first) {
            printer.newPage();
        }
        const std::optional<S_DocumentPageSize> size = source.PageSize(page);
        // Written as negated comparisons so that a NaN size is refused too; the divisions below
        // need sizes above zero.
        if (!size || !(size->widthPt > 0) || !(size->heightPt > 0)) {
            painter.end();
            return Failed("page " + std::to_string(page) + " has no size");
        }
        // Pixels per point, the smaller ratio so that the whole page fits: an area of 2400 x 3000
        // and a page of 600 x 800 pt give 4 and 3.75, so 3.75. The bitmap has width x height x
        // scale² pixels, hence the square root in the cap that follows; the factor 0.995 keeps the
        // area at about 99% of the limit.
        double scale = std::min(area.width() / size->widthPt, area.height() / size->heightPt);
        // One page's pixels stay bounded however fine the printer.
        scale =
            std::min(scale, 0.995 * std::sqrt(static_cast<double>(C_PDF_View::kMaxBitmapPixels) /
                                              (size->widthPt * size->heightPt)));
        std::optional<Platform::Gfx::DeviceContext> drawn = source.DrawPage(page, scale);
        if (!drawn) {
            painter.end();
            return Failed("page " + std::to_string(page) + " was not drawn");
        }
        std::span<std::uint32_t> pixels = drawn->PremultipliedPixels();
        // The QImage wraps the pixels without copying them, so `drawn` has to live until
        // drawImage() is done. Rows are packed at 4 bytes a pixel.
        const QImage image(reinterpret_cast<const uchar*>(pixels.data()), drawn->Width(),
                           drawn->Height(), static_cast<qsizetype>(drawn->Width()) * 4,
                           QImage::Format_ARGB32_Premultiplied);
        // Fitted again from the real bitmap size, since the cap may have made it smaller than the
        // area. In the example above the picture is 2250 x 3000, so it starts 75 pixels from the
        // left and 0 from the top.
        const double fit = std::min(area.width() / drawn->Width(), area.height() / drawn->Height());
        const QSizeF shown(drawn->Width() * fit, drawn->Height() * fit);
        const QRectF target(
            QPointF((area.width() - shown.width()) / 2.0, (area.height() - shown.height()) / 2.0),
            shown);
        painter.drawImage(target, image);
        // A long job keeps nothing of the pages it has printed: the document reads a page
        // anew when the view or a later job needs it.
        source.ReleasePage(page);
    }
    painter.end();
    return {true, {}, 0};
}

} // namespace

// Settles the range and the target before anything is opened, so a refused job leaves no file and
// no spool entry.
S_PrintOutcome PrintDocument(C_PDF_Doc& document, const S_PrintJob& job) {
    C_Document* source = document.SourceDocument();
    if (source == nullptr) {
        return Failed("no document");
    }
    const std::int32_t count = source->PageCount();
    // A first page below 1 counts as 1, and a last page of 0 or less means the end. With 10 pages,
    // 0 to 99 prints 1 to 10, while 9 to 2 is refused below.
    const std::int32_t first = std::max(job.firstPage, 1);
    const std::int32_t last = job.lastPage <= 0 ? count : std::min(job.lastPage, count);
    if (count <= 0 || first > last) {
        return Failed("no pages to print");
    }
    // An output file wins when both are set, so the queue matters only without one.
    if (job.outputFile.empty() && job.queue.empty()) {
        return Failed("no printer chosen");
    }
    try {
        if (C_DocumentSnapshots* snapshots = document.Snapshots()) {
            return PrintPdfPages(*snapshots, job, first, last);
        }
        return PrintDrawnPages(*source, job, first, last);
    } catch (const std::exception& error) {
        return Failed(error.what());
    }
}

void PrintDocumentWithDialog(C_PDF_View& view) {
    // This printer only carries the dialog's choices; PrintDocument does the printing from the job
    // built out of them.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(view.Doc().Title());
    QPrintDialog dialog(&printer, &view);
    // A document without pages still gets the valid range 1 to 1.
    dialog.setMinMax(1, std::max(view.PageCount(), 1));
    dialog.setFromTo(1, std::max(view.PageCount(), 1));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    // When neither a range nor the current page is chosen, the job's defaults of 1 and 0 stand and
    // print the whole document.
    S_PrintJob job;
    job.title = view.Doc().Title().toStdString();
    job.copies = printer.copyCount();
    if (printer.printRange() == QPrinter::PageRange) {
        job.firstPage = printer.fromPage();
        job.lastPage = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        job.firstPage = job.lastPage = view.ShownPage();
    }
    if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) {
        job.outputFile = printer.outputFileName().toStdString();
    } else {
        job.queue = printer.printerName().toStdString();
    }
    const S_PrintOutcome outcome = PrintDocument(view.Doc(), job);
    if (!outcome.ok) {
        ShowErrorMessage(Platform::Utf8ToUtf16Replacing(outcome.error));
    }
}

} // namespace Vantrel::QST
