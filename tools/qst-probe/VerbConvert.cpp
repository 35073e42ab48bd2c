#include "convert/model/IProgressSink.h"
#include "platform/process/StopRequest.h"
#include "tools/qst-probe/ConvertHtmlOrImages.h"
#include "tools/qst-probe/ConvertSteps.h"
#include "tools/qst-probe/ConvertTarget.h"
#include "tools/qst-probe/ConvertToPresentation.h"
#include "tools/qst-probe/ConvertToSpreadsheet.h"
#include "tools/qst-probe/ProbeFileOutArgs.h"
#include "tools/qst-probe/ProbeOcr.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "tools/qst-probe/ProbeWordWriter.h"
#include "tools/qst-probe/TerminalPageProgress.h"
#include "tools/qst-probe/VerbConvertDxfOdt.h"
#include "writers/document/S_LayoutWriterRequest.h"

#include <memory>
#include <string>
#include <string_view>

namespace Vantrel::Probe {

namespace {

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

// The RTF, DOC and DOCX outputs of the layout writer and the spreadsheets: the options of
// both are known to the verb, and pages read by OCR can be interrupted.
int RunWordOrSpreadsheetConvert(std::span<const std::string> args, std::string_view extension) {
    const ConvertArgs parsed = ParseConvertArgs(args);
    const ProbeOcr ocr(parsed.common.ocrMode, [] { return Platform::Process::StopRequested(); });
    if (ConvertTargetFor(extension) == ConvertTarget::Spreadsheet) {
        return ConvertToSpreadsheet(parsed.common, parsed.sheet, extension);
    }
    const std::unique_ptr<QST::IConversionSource> source = OpenSourceOrReport(parsed.common.file);
    if (source == nullptr) {
        return kExitFailed;
    }
    QST::S_LayoutWriterRequest request;
    request.outputPath = parsed.common.out;
    request.framesMode = parsed.method == Method::Frames;
    if (parsed.common.pages) {
        request.pages = ParsePageRange(*parsed.common.pages, source->PageCount());
    }
    TerminalPageProgress progress(4);
    request.progress = progress.OnTerminal();
    request.cancelRequested = [] { return Platform::Process::StopRequested(); };
    const QST::S_LayoutWriterResult result =
        RunWordWriter(*source, request, parsed.method == Method::Text);
    return ReportLayoutWriterResult(result);
}

} // namespace

// `convert FILE OUT [--pages RANGE] [--method standard|frames|text] [--ocr MODE]`: the document
// (or the range) converted by the writer OUT's extension names (ConvertTargetFor; RTF, DOC and
// DOCX by the layout writer), picture pages read by OCR as the mode (default: the options') asks;
// exit 0 done, 3 failed (one "error:" line), 4 cancelled by an interrupt (the output then holds the
// pages finished).
int RunConvertVerb(std::span<const std::string> args) {
    const std::string extension = ConvertTargetExtension(args);
    switch (ConvertTargetFor(extension)) {
    case ConvertTarget::HtmlOrImage:
        return RunHtmlOrImageConvert(args, extension);
    case ConvertTarget::Presentation:
        return RunPresentationConvert(args);
    case ConvertTarget::LayoutDocument:
        return RunConvertDxfOdt(args, extension);
    case ConvertTarget::Spreadsheet:
    case ConvertTarget::Word:
        return RunWordOrSpreadsheetConvert(args, extension);
    case ConvertTarget::None:
        break;
    }
    // The arguments are judged first: a usage error is told before an unknown kind.
    const ConvertArgs parsed = ParseConvertArgs(args);
    return ReportFailure("no writer for '" + (extension.empty() ? parsed.common.out : extension) +
                         "' output is available yet");
}

} // namespace Vantrel::Probe
