/*
 * Appends DXF groups to a string, one code line and one value line at a time. The integer, real
 * and handle forms turn their value into text in a local buffer and hand it to the plain group
 * writer, so the layout of a group is decided in one place. Nothing is kept between calls.
 */
#include "writers/document/DxfGroups.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Vantrel::QST {

void AppendDxfGroup(std::string& out, std::int32_t code, std::string_view value) {
    std::array<char, 16> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), code);
    const auto length = static_cast<std::size_t>(end - digits.data());
    // Short codes are padded on the left: 8 becomes "  8" and 62 becomes " 62", while 100 goes out
    // as it is.
    if (length < 3) {
        out.append(3 - length, ' ');
    }
    out.append(digits.data(), length);
    out += '\n';
    out += value;
    out += '\n';
}

void AppendDxfInt(std::string& out, std::int32_t code, std::int64_t value) {
    std::array<char, 24> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    AppendDxfGroup(out, code, std::string_view(digits.data(), end));
}

void AppendDxfReal(std::string& out, std::int32_t code, double value, int decimals) {
    // A value that is not finite has no DXF form; 0 keeps the entity readable.
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    // Rounding to the decimals shown first keeps "-0.000" out of the file.
    const double scale = std::pow(10.0, decimals);
    // With three decimals, -0.0004 scales to 0.4 and becomes 0, while -0.0006 scales to 0.6 and
    // prints as "-0.001".
    if (std::abs(value) * scale < 0.5) {
        value = 0.0;
    }
    std::array<char, 64> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                         std::chars_format::fixed, decimals);
    // Fixed notation spells out every digit, so a huge value such as 1e100 does not fit the buffer
    // and is written as 0.0.
    if (ec != std::errc{}) {
        AppendDxfGroup(out, code, "0.0");
        return;
    }
    AppendDxfGroup(out, code, std::string_view(digits.data(), end));
}

std::string DxfHex(std::uint32_t value) {
    std::array<char, 16> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
    std::string text(digits.data(), end);
    for (char& c : text) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

void AppendDxfHandle(std::string& out, std::int32_t code, std::uint32_t handle) {
    AppendDxfGroup(out, code, DxfHex(handle));
}

} // namespace Vantrel::QST
