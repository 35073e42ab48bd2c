#pragma once

#include "tools/qst-probe/ProbeFileOutArgs.h"

#include <optional>

namespace Vantrel::Probe {

// `convert FILE OUT.xls|OUT.ods [--pages RANGE]`: the document (or the range) converted into a
// spreadsheet file; nullopt when OUT names no spreadsheet kind, else the verb's exit code (0
// done, 3 failed with one "error:" line, 4 cancelled by an interrupt, the file then holding the
// pages finished).
[[nodiscard]] std::optional<int> ConvertToSpreadsheet(const S_FileOutArgs& args);

} // namespace Vantrel::Probe
