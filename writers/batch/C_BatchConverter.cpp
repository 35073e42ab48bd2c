/*
 * Converts a list of files one after another into outputs of one kind and turns every failure into
 * a result instead of an exception. Run passes each file to ConvertBatchFile, which catches what
 * Convert throws and hands back the output name; Convert checks and opens the file, takes a name,
 * sets the global switches and calls the writer of the kind. The stop flag is shared between Run
 * and the callback made in Convert, so a stop seen in the middle of a file also ends the list.
 */
#include "writers/batch/C_BatchConverter.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ExcelTemplateFile.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/ScopedSwitch.h"
#include "platform/office/WordDocument.h"
#include "sources/document/OpenConversionSource.h"
#include "writers/batch/C_StopAfterPageSource.h"
#include "writers/run/ConversionWriters.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Vantrel::QST {

namespace {

using Status = S_BatchFileResult::Status;

std::string LowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// A message on one line: the reader's messages put their detail on lines of their own.
std::string OneLine(std::string message) {
    // Breaks at the end go first, or they would turn into a dangling ": ". "bad file\r\nno
    // header\n" becomes "bad file: no header".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    std::string line;
    for (const char c : message) {
        if (c == '\n') {
            line += ": ";
        } else if (c != '\r') {
            line += c;
        }
    }
    return line;
}

// Only PDF and XPS files are converted: by their name first, then by their content (a
// picture under such a name is refused too).
void CheckFileType(const std::filesystem::path& file) {
    const std::string extension = LowerExtension(file);
    // The name is tested first, so the content of a file with another extension is not looked at.
    if ((extension != ".pdf" && extension != ".xps") ||
        ConversionSourceKindOf(file) == ConversionSourceKind::Image) {
        throw std::runtime_error("not a PDF or XPS file");
    }
}

// The options a kind converts with, from the program's: the spreadsheet kinds with the
// workbook's fonts and spacing.
ConversionOptions BatchOptions(const S_BatchKind& kind) {
    // A copy: the program's own options stay untouched here and are changed through the conversion
    // scope, which can give them back.
    ConversionOptions options = g_conversionOptions;
    if (kind.writer == BatchWriter::Spreadsheet) {
        options.bExcelFonts = true;
        options.bExcelSpacing = true;
    }
    return options;
}

// Everything one file's run sets, given back when it ends: the unattended switch, the kind's
// options and switches, and for the drawing kinds text angles taken as they are while the
// pattern switch keeps the value it had.
struct S_BatchFileScope {
    // For a kind whose scope is not Dxf the rotated text guard sets the switch to the value it
    // already has, which changes nothing.
    S_BatchFileScope(IConversionSource& source, const S_BatchKind& kind)
        : unattended(g_bUnattendedConversion, 1), scope(source, kind.scope, BatchOptions(kind)),
          rotatedTextApart(g_bRotatedTextApart,
                           kind.scope == OutputKind::Dxf ? std::uint8_t{0} : g_bRotatedTextApart),
          patterns(g_bShadingsAndPatterns, patternsBefore) {}

    // Read before the scope below changes it.
    std::uint8_t patternsBefore = g_bShadingsAndPatterns;
    // The order of these members matters. They are built from top to bottom, so the pattern guard
    // puts the earlier value back over what the conversion scope has set; they are destroyed from
    // bottom to top, so the scope restores its switches last but one, after the two guards laid
    // over it.
    ScopedSwitch<std::uint8_t> unattended;
    C_ConversionScope scope;
    ScopedSwitch<std::uint8_t> rotatedTextApart;
    ScopedSwitch<std::uint8_t> patterns;
};

template <class Request>
void Connect(Request& request, IProgressSink& progress, const std::function<bool()>& stop) {
    request.progress = &progress;
    // A request type without a cancelRequested member still compiles and gets the progress alone.
    if constexpr (requires { request.cancelRequested = stop; }) {
        request.cancelRequested = stop;
    }
}

} // namespace

// The names are built from the member settings, since the parameter has been moved from by then;
// this relies on settings being declared before names. The writers are borrowed and must outlive
// the converter.
C_BatchConverter::C_BatchConverter(IConversionWriters& writers, S_BatchSettings settings)
    : writers(writers), settings(std::move(settings)),
      names(this->settings.outputFolder, this->settings.replaceExisting) {
    this->settings.office.showResults = false;
    // Checked once here, so the other methods use the kind without a null test.
    if (this->settings.kind == nullptr) {
        throw std::invalid_argument("a batch needs an output kind");
    }
}

std::string_view C_BatchConverter::OutputExtension() {
    const S_BatchKind& kind = *settings.kind;
    if (!kind.word) {
        return kind.extension;
    }
    // Word is probed at the first need and the answer kept, so all outputs of this converter get
    // the same extension.
    if (!wordStepPresent) {
        wordStepPresent = Platform::Office::ProbeWord(settings.office).present;
    }
    return *wordStepPresent ? kind.extension : std::string_view(".rtf");
}

S_BatchSummary C_BatchConverter::Run(std::span<const std::filesystem::path> files,
                                     IBatchProgress& progress) {
    S_BatchSummary summary;
    // Cleared so that a converter stopped once can run again.
    stopped = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Once the flag is set the progress is not asked again.
        if (!stopped) {
            stopped = progress.StopRequested();
        }
        if (stopped) {
            // Files after the stop still get an entry, which keeps one result for each input, in
            // the same order.
            summary.files.push_back({files[i], {}, Status::NotStarted, {}, {}, 0, 0});
            continue;
        }
        progress.FileStarted(i, files.size(), files[i]);
        summary.files.push_back(ConvertBatchFile(files[i], progress));
    }
    return summary;
}

S_BatchFileResult C_BatchConverter::ConvertBatchFile(const std::filesystem::path& file,
                                                     IBatchProgress& progress) {
    S_BatchFileResult result;
    result.input = file;
    try {
        // The result is filled through a reference, so the page count and output name set before
        // an exception are still there afterwards.
        Convert(file, progress, result);
    } catch (const std::exception& error) {
        result.status = Status::Failed;
        result.message = error.what();
    } catch (...) {
        result.status = Status::Failed;
        result.message = "unexpected error";
    }
    // Exceptions and failures reported by a writer meet here and get the same treatment.
    if (result.status == Status::Failed) {
        result.message = OneLine(result.message);
        if (result.message.empty()) {
            result.message = "the conversion failed";
        }
        // The name is set only if Convert got as far as taking one. It is given back and cleared,
        // so a failed result has no output.
        if (!result.output.empty()) {
            names.Release(result.output);
            result.output.clear();
        }
    }
    return result;
}

void C_BatchConverter::Convert(const std::filesystem::path& file,
                               IBatchProgress& progress,
                               S_BatchFileResult& result) {
    const S_BatchKind& kind = *settings.kind;
    // The checks, the opening and the page count come before a name is taken, so a refused file
    // uses up no output name.
    CheckFileType(file);
    std::unique_ptr<IConversionSource> opened;
    try {
        opened = OpenConversionSource(file);
    } catch (const std::runtime_error& error) {
        // The summary names the file already: the reason alone.
        const std::string prefix = std::string("cannot open ") + file.string() + ": ";
        const std::string message = error.what();
        // "cannot open /in/a.pdf: truncated" is shortened to "truncated"; a message that begins
        // differently is kept whole.
        throw std::runtime_error(message.starts_with(prefix) ? message.substr(prefix.size())
                                                             : message);
    }
    result.pageCount = opened->PageCount();
    if (result.pageCount < 1) {
        throw std::runtime_error("the document has no pages");
    }
    // The answer sticks: after the first true the progress is no longer polled, and Run finds the
    // same flag set. The callback refers to local state and must not be kept beyond this call.
    const std::function<bool()> stop = [this, &progress] {
        if (!stopped) {
            stopped = progress.StopRequested();
        }
        return stopped;
    };
    C_StopAfterPageSource source(*opened, stop);
    const std::string_view extension = OutputExtension();
    // Stored in the result before the writer runs, so that ConvertBatchFile can release it if the
    // writer throws.
    result.output = names.Take(ExtractFileTitle(file), extension);
    const S_BatchFileScope scope(source, kind);
    IProgressSink& pages = progress.Pages();
    S_WriterOutcome outcome;
    switch (kind.writer) {
    case BatchWriter::Spreadsheet: {
        if (!settings.excelTemplate.empty()) {
            C_FixedPosSize_Document& document = source.Document();
            // An unreadable template fails the file before its writer is called, and the custom
            // mode is switched on only after a successful load.
            if (!LoadExcelParams(settings.excelTemplate, document)) {
                throw std::runtime_error(std::string("cannot read the template ") +
                                         settings.excelTemplate.string());
            }
            document.customExcelMode = 1;
        }
        S_SpreadsheetRequest request;
        request.outputPath = result.output;
        request.kind = kind.sheet;
        request.excel.office = settings.office;
        Connect(request, pages, stop);
        outcome = writers.WriteSpreadsheet(source, request);
        break;
    }
    case BatchWriter::Layout:
    case BatchWriter::RtfText: {
        S_LayoutWriterRequest request;
        request.outputPath = result.output;
        request.framesMode = kind.framesMode;
        request.odtOutput = kind.odtOutput;
        request.dxfKind = kind.dxfKind;
        request.office = settings.office;
        Connect(request, pages, stop);
        const bool textMethod = kind.writer == BatchWriter::RtfText;
        // ODT and DXF outputs go to the layout writer; the rest go to the Word writer, where the
        // flag tells the text method from the layout one.
        outcome = kind.odtOutput || kind.dxfKind != 0
                      ? writers.WriteLayout(source, request)
                      : writers.WriteWord(source, request, textMethod);
        break;
    }
    case BatchWriter::Presentation: {
        S_OdpWriterRequest request;
        request.outputPath = result.output;
        // No cancel test is passed on here: a stop reaches this writer through the source, which
        // returns null for further pages.
        request.progress = &pages;
        outcome = writers.WritePresentation(source, request);
        break;
    }
    case BatchWriter::Html: {
        S_HtmlWriterRequest request;
        request.outputPath = result.output;
        request.progress = &pages;
        outcome = writers.WriteHtml(source, request);
        break;
    }
    case BatchWriter::Text:
        outcome = writers.WriteText(source, result.output, pages);
        break;
    }
    // Copied before the outcome is judged, so a failed file keeps its warnings and page count too.
    result.warnings = outcome.warnings;
    result.pagesDone = source.PagesDrawn();
    if (!outcome.Succeeded()) {
        result.status = Status::Failed;
        result.message = outcome.message;
        return;
    }
    // A writer with a cancel test reports Cancelled; one without may end normally after the source
    // refused it pages. Either way the file counts as stopped only if pages are missing: 2 of 5 is
    // Stopped, while a stop that comes with 5 of 5 drawn leaves it Converted.
    const bool cut = outcome.status == S_WriterOutcome::Status::Cancelled || source.Refused();
    result.status =
        cut && result.pagesDone < result.pageCount ? Status::Stopped : Status::Converted;
}

} // namespace Vantrel::QST
