#pragma once

#include <span>
#include <string>

namespace Vantrel::Probe {

// `convert FILE OUT.odp [--pages RANGE]`: the document (or the range) written by the
// presentation writer, one slide per page. The exit code: 0 done, 3 failed (one "error:" line;
// "warning:" lines for backgrounds not made and fonts not measured); throws UsageError for bad
// arguments.
[[nodiscard]] int RunPresentationConvert(std::span<const std::string> args);

} // namespace Vantrel::Probe
