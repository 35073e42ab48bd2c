#pragma once

#include <array>
#include <charconv>
#include <string>

namespace Vantrel::Probe {

// The number with exactly two decimals, whatever the locale ("?" when it does not fit the
// buffer: beyond 1e45 or so, which no page coordinate reaches).
[[nodiscard]] inline std::string Fixed2(double value) {
    std::array<char, 48> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, 2);
    return error == std::errc{} ? std::string(buffer.data(), end) : "?";
}

} // namespace Vantrel::Probe
