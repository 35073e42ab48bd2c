#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Vantrel::Probe {

// Appends the number with exactly two decimals, whatever the locale ("?" when it does not fit
// the buffer: beyond 1e45 or so, which no page coordinate reaches).
//
// Page coordinates take the short way: a double has 53 significant bits and 100 needs 7, so
// the value times 100 is exact in the 64-bit significand of long double; rounding that to the
// nearest whole number, ties to even, is the rounding of to_chars with two decimals, which stays
// the way for everything else (and for platforms without such a long double).
inline void AppendFixed2(std::string& out, double value) {
    constexpr double kShortBelow = 1e15; // hundredths stay below 2^64
    if (std::numeric_limits<long double>::digits >= 64 && std::fabs(value) < kShortBelow) {
        const long double exact = std::fabs(static_cast<long double>(value) * 100.0L);
        // Rounded by hand, ties to even: the whole part and the rest are exact, and this
        // avoids a library call per number.
        auto units = static_cast<std::uint64_t>(exact);
        const long double rest = exact - static_cast<long double>(units);
        if (rest > 0.5L || (rest == 0.5L && units % 2 == 1)) {
            ++units;
        }
        if (std::signbit(value)) {
            out += '-';
        }
        std::array<char, 24> whole{};
        const auto end = std::to_chars(whole.data(), whole.data() + whole.size(), units / 100);
        out.append(whole.data(), end.ptr);
        out += '.';
        out += static_cast<char>('0' + units % 100 / 10);
        out += static_cast<char>('0' + units % 10);
        return;
    }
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
