#pragma once

#include "convert/model/IConversionSource.h"
#include "tools/qst-probe/ProbeFileOutArgs.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantrel::QST {
struct S_LayoutWriterResult;
} // namespace Vantrel::QST

namespace Vantrel::Probe {

// The steps every target of the convert verb shares around its writer.

// Exit code of a conversion that an interrupt ended (the output holds the pages finished).
inline constexpr int kExitCancelled = 4;

// FILE opened as a conversion source (QST::OpenConversionSource, with the password given); null
// after one "error:" line on standard error when it cannot be.
[[nodiscard]] std::unique_ptr<QST::IConversionSource> OpenSourceOrReport(const S_FileOutArgs& args);

// The writer's warnings as "warning:" lines on standard error.
void PrintWarnings(const std::vector<std::string>& warnings);

// One "error:" line; the exit code of a failed conversion (3).
[[nodiscard]] int ReportFailure(const std::string& message);

// The warnings, then the failure when `failure` is not empty; the verb's exit code (0 or 3).
[[nodiscard]] int ReportConvertOutcome(const std::vector<std::string>& warnings,
                                       const std::string& failure);

// The layout writer's result reported as above; 4 when it was cancelled.
[[nodiscard]] int ReportLayoutWriterResult(const QST::S_LayoutWriterResult& result);

} // namespace Vantrel::Probe
