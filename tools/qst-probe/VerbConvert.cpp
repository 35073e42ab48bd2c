#include "convert/model/IProgressSink.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "tools/qst-probe/TerminalPageProgress.h"
#include "writers/document/C_LayoutDocumentWriter.h"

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
    std::string file;
    std::string out;
    std::optional<std::string> pages;
    Method method = Method::Standard;
};

ConvertArgs ParseConvertArgs(std::span<const std::string> args) {
    ConvertArgs parsed;
    bool methodGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--pages" && i + 1 < args.size() && !parsed.pages) {
            parsed.pages = args[++i];
        } else if (arg == "--method" && i + 1 < args.size() && !methodGiven) {
            const std::string& name = args[++i];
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
        } else if (!arg.starts_with("--") && parsed.file.empty()) {
            parsed.file = arg;
        } else if (!arg.starts_with("--") && parsed.out.empty()) {
            parsed.out = arg;
        } else {
            throw UsageError("unexpected argument '" + arg + "'");
        }
    }
    if (parsed.file.empty() || parsed.out.empty()) {
        throw UsageError("expected FILE and OUT");
    }
    return parsed;
}

// The output kinds the verb knows by extension, and whether their writer exists yet.
std::optional<std::string> UnavailableTarget(const std::filesystem::path& out, Method method) {
    std::string extension = out.extension().string();
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (extension != ".rtf") {
        return "no writer for '" + (extension.empty() ? out.string() : extension) +
               "' output is available yet";
    }
    if (method == Method::Frames) {
        return "the Frames method is not available yet";
    }
    if (method == Method::Text) {
        return "the Text method is not available yet";
    }
    return std::nullopt;
}

// Set by SIGINT: the conversion stops after the page being written.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int /*signal*/) {
    g_interrupted = 1;
}

} // namespace

// `convert FILE OUT.rtf [--pages RANGE] [--method standard|frames|text]`: the document (or the
// range) converted by the layout writer; exit 0 done, 3 failed (one "error:" line), 4
// cancelled by an interrupt (the output then holds the pages finished).
int RunConvertVerb(std::span<const std::string> args) {
    const ConvertArgs parsed = ParseConvertArgs(args);
    if (const auto unavailable = UnavailableTarget(parsed.out, parsed.method)) {
        std::cerr << "error: " << *unavailable << '\n';
        return kExitFailed;
    }
    QST::C_PDF_Document document(QST::C_PDF_Global_Resources::Factory());
    if (!document.Open(parsed.file, u"", 1)) {
        std::cerr << "error: cannot open " << parsed.file << '\n';
        return kExitFailed;
    }
    if (!document.fontTable) {
        document.fontTable = std::make_unique<QST::S_FixedPosSize_FontTable>();
    }
    QST::C_PDF_Creator creator(document);
    QST::C_PDF_Draw draw(document, creator, nullptr);
    QST::S_LayoutWriterRequest request;
    request.outputPath = parsed.out;
    if (parsed.pages) {
        request.pages = ParsePageRange(*parsed.pages, document.pageCount);
    }
    TerminalPageProgress progress(4);
    if (::isatty(STDERR_FILENO) != 0) {
        request.progress = &progress;
    }
    const auto previous = std::signal(SIGINT, OnInterrupt);
    request.cancelRequested = [] { return g_interrupted != 0; };
    const QST::C_LayoutDocumentWriter writer(document, creator, draw, request);
    std::signal(SIGINT, previous);
    const QST::S_LayoutWriterResult& result = writer.Result();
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
