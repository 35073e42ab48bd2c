#include "tools/qst-probe/ConvertToPresentation.h"

#include "convert/model/IConversionSource.h"
#include "tools/qst-probe/OpenConversionSource.h"
#include "tools/qst-probe/ProbeFileOutArgs.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "tools/qst-probe/TerminalPageProgress.h"
#include "writers/sheet/C_OdpWriter.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace Vantrel::Probe {

namespace {

// Whether OUT, read without judging the other arguments (the caller's verb does that for
// kinds that are not ours), names an OpenDocument presentation.
bool NamesPresentation(std::span<const std::string> args) {
    S_FileOutArgs peek;
    try {
        peek = ParseFileOutArgs(args, [](std::span<const std::string> all, std::size_t& i) {
            if (i + 1 < all.size()) {
                ++i; // every other option of the verb takes a value
            }
            return true;
        });
    } catch (const UsageError&) {
        return false;
    }
    std::string extension = std::filesystem::path(peek.out).extension().string();
    for (char& c : extension) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return extension == ".odp";
}

} // namespace

std::optional<int> RunPresentationConvert(std::span<const std::string> args) {
    if (!NamesPresentation(args)) {
        return std::nullopt;
    }
    const S_FileOutArgs parsed = ParseFileOutArgs(args);
    std::unique_ptr<QST::IConversionSource> source;
    try {
        source = OpenConversionSource(parsed.file);
    } catch (const std::runtime_error& e) {
        std::cerr << "error: " << e.what() << '\n';
        return kExitFailed;
    }
    QST::S_OdpWriterRequest request;
    request.outputPath = parsed.out;
    if (parsed.pages) {
        request.pages = ParsePageRange(*parsed.pages, source->PageCount());
    }
    TerminalPageProgress progress(4);
    if (::isatty(STDERR_FILENO) != 0) {
        request.progress = &progress;
    }
    const QST::C_OdpWriter writer(*source, request);
    for (const std::string& warning : writer.Result().warnings) {
        std::cerr << "warning: " << warning << '\n';
    }
    if (!writer.Result().written) {
        std::cerr << "error: " << writer.Result().message << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
