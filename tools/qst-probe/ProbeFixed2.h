#pragma once

#include <array>
#include <charconv>
#include <string>

namespace Vantrel::Probe {

// Appends the number with exactly two decimals, whatever the locale ("?" when it does not fit
// the buffer: beyond 1e45 or so, which no page coordinate reaches).
inline void AppendFixed2(std::string& out, double value) {
    std::array<char, 48> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, 2);
    if (error != std::errc{}) {
        out += '?';
        return;
    }
    out.append(buffer.data(), end);
}

// The same as a string of its own.
[[nodiscard]] inline std::string Fixed2(double value) {
    std::string text;
    AppendFixed2(text, value);
    return text;
}

} // namespace Vantrel::Probe
