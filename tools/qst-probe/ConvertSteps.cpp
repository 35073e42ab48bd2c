/*
 * Opens the source for a conversion and turns its outcome into messages and an exit code.
 * Everything printed here goes to standard error, which leaves standard output to the verbs.
 */
#include "tools/qst-probe/ConvertSteps.h"

#include "convert/model/IConversionSource.h"
#include "sources/document/OpenConversionSource.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "writers/document/S_LayoutWriterRequest.h"

#include <iostream>
#include <stdexcept>

namespace Vantrel::Probe {

std::unique_ptr<QST::IConversionSource> OpenSourceOrReport(const S_FileOutArgs& args) {
    try {
        // Only std::runtime_error and types derived from it become a null result; other exceptions
        // pass through to the caller.
        return QST::OpenConversionSource(args.file, {.password = args.password});
    } catch (const std::runtime_error& e) {
        std::cerr << "error: " << e.what() << '\n';
        return nullptr;
    }
}

void PrintWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) {
        std::cerr << "warning: " << warning << '\n';
    }
}

int ReportFailure(const std::string& message) {
    std::cerr << "error: " << message << '\n';
    return kExitFailed;
}

int ReportConvertOutcome(const std::vector<std::string>& warnings, const std::string& failure) {
    PrintWarnings(warnings);
    return failure.empty() ? kExitOk : ReportFailure(failure);
}

// Failure is tested before cancellation, so code 4 is returned only for a result whose Succeeded()
// is true. Warnings are printed in all three outcomes.
int ReportLayoutWriterResult(const QST::S_LayoutWriterResult& result) {
    PrintWarnings(result.warnings);
    if (!result.Succeeded()) {
        return ReportFailure(result.message);
    }
    return result.status == QST::S_LayoutWriterResult::Status::Cancelled ? kExitCancelled : kExitOk;
}

} // namespace Vantrel::Probe
