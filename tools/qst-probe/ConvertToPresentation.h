#pragma once

#include <optional>
#include <span>
#include <string>

namespace Vantrel::Probe {

// `convert FILE OUT.odp [--pages RANGE]`: the document (or the range) written by the
// presentation writer, one slide per page. nullopt when OUT is no presentation this verb
// writes (the caller's own verb goes on); else the exit code: 0 done, 2 bad usage, 3 failed
// (one "error:" line; "warning:" lines for backgrounds not made and fonts not measured).
[[nodiscard]] std::optional<int> RunPresentationConvert(std::span<const std::string> args);

} // namespace Vantrel::Probe
