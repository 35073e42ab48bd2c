#include "tools/qst-probe/ConvertToSpreadsheet.h"

#include "tools/qst-probe/OpenConversionSource.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "tools/qst-probe/TerminalPageProgress.h"
#include "writers/sheet/C_SpreadsheetSession.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

namespace Vantrel::Probe {

namespace {

constexpr int kExitCancelled = 4;

volatile std::sig_atomic_t g_sheetInterrupted = 0;

void OnSheetInterrupt(int /*signal*/) {
    g_sheetInterrupted = 1;
}

std::optional<QST::SpreadsheetFileKind> KindOf(const std::filesystem::path& out) {
    std::string extension = out.extension().string();
    for (char& c : extension) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (extension == ".xls") {
        return QST::SpreadsheetFileKind::Biff;
    }
    if (extension == ".ods") {
        return QST::SpreadsheetFileKind::Ods;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> ConvertToSpreadsheet(const S_FileOutArgs& args) {
    const auto kind = KindOf(args.out);
    if (!kind) {
        return std::nullopt;
    }
    std::unique_ptr<QST::IConversionSource> source;
    try {
        source = OpenConversionSource(args.file);
    } catch (const std::runtime_error& e) {
        std::cerr << "error: " << e.what() << '\n';
        return kExitFailed;
    }
    QST::S_SpreadsheetRequest request;
    request.outputPath = args.out;
    request.kind = *kind;
    if (args.pages) {
        request.pages = ParsePageRange(*args.pages, source->PageCount());
    }
    TerminalPageProgress progress(4);
    if (::isatty(STDERR_FILENO) != 0) {
        request.progress = &progress;
    }
    g_sheetInterrupted = 0;
    const auto previous = std::signal(SIGINT, OnSheetInterrupt);
    request.cancelRequested = [] { return g_sheetInterrupted != 0; };
    QST::C_SpreadsheetSession session(*source);
    const QST::S_SpreadsheetResult result = session.Convert(request);
    std::signal(SIGINT, previous);
    for (const std::string& warning : result.warnings) {
        std::cerr << "warning: " << warning << '\n';
    }
    if (!result.Succeeded()) {
        std::cerr << "error: " << result.message << '\n';
        return kExitFailed;
    }
    return result.status == QST::S_SpreadsheetResult::Status::Cancelled ? kExitCancelled : kExitOk;
}

} // namespace Vantrel::Probe
