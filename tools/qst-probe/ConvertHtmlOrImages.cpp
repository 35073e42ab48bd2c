/*
 * Converts a document to HTML or to page images, with the output's extension choosing the branch.
 * Options are parsed before the source is opened, but a page range is resolved after it, because
 * that needs the source's page count. Each branch then fills a request, attaches terminal
 * progress, runs its writer and hands warnings and failure text to ReportConvertOutcome for the
 * exit code.
 */
#include "tools/qst-probe/ConvertHtmlOrImages.h"

#include "convert/model/IConversionSource.h"
#include "tools/qst-probe/ConvertSteps.h"
#include "tools/qst-probe/ProbeFileOutArgs.h"
#include "tools/qst-probe/ProbeOcr.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "tools/qst-probe/TerminalPageProgress.h"
#include "writers/sheet/C_HtmlWriter.h"
#include "writers/sheet/ExportPagesAsImages.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>

namespace Vantrel::Probe {

namespace {

constexpr int kMaxDpi = 2400;

enum class Target { Html, Image };

struct S_HtmlImageArgs {
    S_FileOutArgs common;
    int dpi = 72;
    bool multipage = false;
};

// The callback returns true for an option it has consumed. It declines a repeated --dpi or
// --multipage, a --dpi with no value after it, and both options when the target is HTML.
S_HtmlImageArgs ParseArgs(std::span<const std::string> args, Target target) {
    S_HtmlImageArgs parsed;
    bool dpiGiven = false;
    parsed.common = ParseFileOutArgs(args, [&](std::span<const std::string> all, std::size_t& i) {
        if (target == Target::Image && all[i] == "--multipage" && !parsed.multipage) {
            parsed.multipage = true;
            return true;
        }
        if (target != Target::Image || all[i] != "--dpi" || i + 1 >= all.size() || dpiGiven) {
            return false;
        }
        // The index is shared with the caller by reference, so this step also keeps the value from
        // being read as an argument of its own.
        const std::string& text = all[++i];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed.dpi);
        // from_chars stops at the first character that is no digit, so "72dpi" parses as 72 but
        // leaves end short of the text's end and is refused. A number too large for int sets ec.
        if (ec != std::errc() || end != text.data() + text.size() || parsed.dpi < 1 ||
            parsed.dpi > kMaxDpi) {
            throw UsageError("--dpi takes a whole number from 1 to 2400");
        }
        dpiGiven = true;
        return true;
    });
    return parsed;
}

int RunHtml(QST::IConversionSource& source, const S_HtmlImageArgs& parsed) {
    QST::S_HtmlWriterRequest request;
    request.outputPath = parsed.common.out;
    if (parsed.common.pages) {
        request.pages = ParsePageRange(*parsed.common.pages, source.PageCount());
    }
    // Declared before the writer, so it outlives the writer that reports to it.
    TerminalPageProgress progress(4);
    request.progress = progress.OnTerminal();
    const QST::C_HtmlWriter writer(source, request);
    return ReportConvertOutcome(writer.Result().warnings, writer.Result().message);
}

int RunImages(QST::IConversionSource& source, const S_HtmlImageArgs& parsed) {
    const std::filesystem::path out(parsed.common.out);
    QST::S_ImageExportRequest request;
    request.settings.type = *QST::ImageOutputTypeFor(out.extension().string());
    // A bare name such as "out.png" has an empty parent path; "." then stands for the current
    // folder.
    request.settings.folder = out.parent_path().empty() ? "." : out.parent_path();
    // 72 dpi is 100 percent, so --dpi 144 gives 200. The floating-point factor keeps fractions:
    // 100 dpi gives about 138.9.
    request.settings.percent = parsed.dpi * 100.0 / 72.0;
    request.settings.multipage = parsed.multipage;
    request.title = out.stem().string();
    if (parsed.common.pages) {
        request.pages = ParsePageRange(*parsed.common.pages, source.PageCount());
    }
    TerminalPageProgress progress(1);
    request.progress = progress.OnTerminal();
    // The command line asked for these files: earlier ones are replaced.
    request.askReplace = [](const std::filesystem::path&) { return QST::ReplaceAnswer::Yes; };
    const QST::S_ImageExportResult result = QST::ExportPagesAsImages(source, request);
    std::string failure = result.message;
    // An export that gives no message but also no file counts as a failure, so exit code 0 means
    // at least one image was written.
    if (failure.empty() && result.written.empty()) {
        failure = "no page image was written";
    }
    // Files already written are listed even when a failure is reported after them; the list goes
    // to standard output, the messages to standard error.
    for (const std::filesystem::path& file : result.written) {
        std::cout << file.string() << '\n';
    }
    return ReportConvertOutcome(result.warnings, failure);
}

} // namespace

int RunHtmlOrImageConvert(std::span<const std::string> args, std::string_view extension) {
    const Target target =
        extension == ".html" || extension == ".htm" ? Target::Html : Target::Image;
    const S_HtmlImageArgs parsed = ParseArgs(args, target);
    // Locals are destroyed in reverse order, so this object outlives the source and the whole
    // conversion.
    const ProbeOcr ocr(parsed.common.ocrMode, nullptr);
    const std::unique_ptr<QST::IConversionSource> source = OpenSourceOrReport(parsed.common);
    if (source == nullptr) {
        return kExitFailed;
    }
    return target == Target::Html ? RunHtml(*source, parsed) : RunImages(*source, parsed);
}

} // namespace Vantrel::Probe
