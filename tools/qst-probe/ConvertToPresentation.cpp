/*
 * Converts a document to an OpenDocument presentation: parse the arguments, open the source, run
 * the writer, report.
 */
#include "tools/qst-probe/ConvertToPresentation.h"

#include "convert/model/IConversionSource.h"
#include "tools/qst-probe/ConvertSteps.h"
#include "tools/qst-probe/ProbeFileOutArgs.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "tools/qst-probe/TerminalPageProgress.h"
#include "writers/sheet/C_OdpWriter.h"

#include <memory>

namespace Vantrel::Probe {

// ParseFileOutArgs gets no callback here, so this target adds no options of its own.
int RunPresentationConvert(std::span<const std::string> args) {
    const S_FileOutArgs parsed = ParseFileOutArgs(args);
    const std::unique_ptr<QST::IConversionSource> source = OpenSourceOrReport(parsed);
    // OpenSourceOrReport has already printed the error line, so only the exit code is left to
    // return.
    if (source == nullptr) {
        return kExitFailed;
    }
    QST::S_OdpWriterRequest request;
    request.outputPath = parsed.out;
    if (parsed.pages) {
        request.pages = ParsePageRange(*parsed.pages, source->PageCount());
    }
    TerminalPageProgress progress(4);
    request.progress = progress.OnTerminal();
    const QST::C_OdpWriter writer(*source, request);
    PrintWarnings(writer.Result().warnings);
    // Success is judged by the written flag, not by an empty message.
    return writer.Result().written ? kExitOk : ReportFailure(writer.Result().message);
}

} // namespace Vantrel::Probe
