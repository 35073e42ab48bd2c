#include "convert/model/IProgressSink.h"
#include "tools/qst-probe/ConvertHtmlOrImages.h"
#include "tools/qst-probe/ConvertToPresentation.h"
#include "tools/qst-probe/ConvertToSpreadsheet.h"
#include "tools/qst-probe/OpenConversionSource.h"
#include "tools/qst-probe/ProbeFileOutArgs.h"
#include "tools/qst-probe/ProbeOcr.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "tools/qst-probe/ProbeWordWriter.h"
#include "tools/qst-probe/TerminalPageProgress.h"
#include "tools/qst-probe/VerbConvertDxfOdt.h"
#include "writers/document/S_LayoutWriterRequest.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

namespace Vantrel::Probe {

namespace {

constexpr int kExitCancelled = 4;

enum class Method { Standard, Frames, Text };

struct ConvertArgs {
    S_FileOutArgs common;
    S_SpreadsheetArgs sheet;
    Method method = Method::Standard;
};

ConvertArgs ParseConvertArgs(std::span<const std::string> args) {
    ConvertArgs parsed;
    bool methodGiven = false;
    parsed.common = ParseFileOutArgs(args, [&](std::span<const std::string> all, std::size_t& i) {
        if (all[i] != "--method" || i + 1 >= all.size() || methodGiven) {
            return ReadSpreadsheetOption(all, i, parsed.sheet);
        }
        const std::string& name = all[++i];
        methodGiven = true;
        if (name == "standard") {
            parsed.method = Method::Standard;
        } else if (name == "frames") {
            parsed.method = Method::Frames;
        } else if (name == "text") {
            parsed.method = Method::Text;
        } else {
            throw UsageError("unknown method '" + name + "'");
        }
        return true;
    });
    return parsed;
}

// The output kinds the verb knows by extension, and whether their writer exists yet.
std::optional<std::string> UnavailableTarget(const std::filesystem::path& out) {
    std::string extension = out.extension().string();
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (extension != ".rtf" && extension != ".doc" && extension != ".docx") {
        return "no writer for '" + (extension.empty() ? out.string() : extension) +
               "' output is available yet";
    }
    return std::nullopt;
}

// Set by SIGINT: the conversion stops after the page being written.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int /*signal*/) {
    g_interrupted = 1;
}

} // namespace

// `convert FILE OUT [--pages RANGE] [--method standard|frames|text] [--ocr MODE]`: the document
// (or the range) converted by the writer of OUT's kind (RTF, DOC and DOCX by the layout writer),
// picture pages read by OCR as the mode (default: the options') asks; exit 0 done, 3 failed
// (one "error:" line), 4 cancelled by an interrupt (the output then holds the pages finished).
int RunConvertVerb(std::span<const std::string> args) {
    if (const std::optional<int> exitCode = RunHtmlOrImageConvert(args)) {
        return *exitCode;
    }
    if (const std::optional<int> drawingOrOdt = RunConvertDxfOdt(args)) {
        return *drawingOrOdt;
    }
    if (const std::optional<int> presentation = RunPresentationConvert(args)) {
        return *presentation;
    }
    const ConvertArgs parsed = ParseConvertArgs(args);
    const ProbeOcr ocr(parsed.common.ocrMode, [] { return g_interrupted != 0; });
    if (const auto sheet = ConvertToSpreadsheet(parsed.common, parsed.sheet)) {
        return *sheet;
    }
    if (const auto unavailable = UnavailableTarget(parsed.common.out)) {
        std::cerr << "error: " << *unavailable << '\n';
        return kExitFailed;
    }
    std::unique_ptr<QST::IConversionSource> source;
    try {
        source = OpenConversionSource(parsed.common.file);
    } catch (const std::runtime_error& e) {
        std::cerr << "error: " << e.what() << '\n';
        return kExitFailed;
    }
    QST::S_LayoutWriterRequest request;
    request.outputPath = parsed.common.out;
    request.framesMode = parsed.method == Method::Frames;
    if (parsed.common.pages) {
        request.pages = ParsePageRange(*parsed.common.pages, source->PageCount());
    }
    TerminalPageProgress progress(4);
    if (::isatty(STDERR_FILENO) != 0) {
        request.progress = &progress;
    }
    const auto previous = std::signal(SIGINT, OnInterrupt);
    request.cancelRequested = [] { return g_interrupted != 0; };
    const QST::S_LayoutWriterResult result =
        RunWordWriter(*source, request, parsed.method == Method::Text);
    std::signal(SIGINT, previous);
    for (const std::string& warning : result.warnings) {
        std::cerr << "warning: " << warning << '\n';
    }
    if (!result.Succeeded()) {
        std::cerr << "error: " << result.message << '\n';
        return kExitFailed;
    }
    return result.status == QST::S_LayoutWriterResult::Status::Cancelled ? kExitCancelled : kExitOk;
}

} // namespace Vantrel::Probe
