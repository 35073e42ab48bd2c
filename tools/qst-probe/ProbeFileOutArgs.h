#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace Vantrel::Probe {

// The arguments of a converting verb: FILE, OUT, an optional `--pages RANGE`, an optional
// `--ocr MODE` (ReadOcrOption) and an optional `--password PW` for a protected document (empty
// when not given).
struct S_FileOutArgs {
    std::string file;
    std::string out;
    std::optional<std::string> pages;
    std::optional<int> ocrMode;
    std::string password;
};

// Reads FILE OUT [--pages RANGE] [--ocr MODE] [--password PW] in any order. Any other "--" argument
// goes to `option` with its index, which may step the index over the values it takes and says
// whether it knew the argument. Throws UsageError for an argument nobody takes, a --password
// without its value and when FILE or OUT is missing.
using OptionReader = std::function<bool(std::span<const std::string> args, std::size_t& index)>;
[[nodiscard]] S_FileOutArgs ParseFileOutArgs(std::span<const std::string> args,
                                             const OptionReader& option = {});

} // namespace Vantrel::Probe
