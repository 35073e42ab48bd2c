/*
 * Turns the text of dialog fields into numbers and back through from_chars and to_chars, with one
 * trimming helper for both readers and nullopt for input they refuse.
 */
#include "app/dialogs/OptionNumbers.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Vantrel::QST {

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<double> ReadOptionNumber(std::string_view text) {
    const std::string_view number = Trimmed(text);
    // from_chars takes a minus sign but no plus, so "+5" gives none either way.
    if (number.empty() || number.front() == '+') {
        return std::nullopt;
    }
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, error] =
        std::from_chars(number.data(), end, value, std::chars_format::general);
    // "2,5" stops at the comma with 2 already read, so stop must equal end. "inf" and "nan" do
    // parse, hence the isfinite test.
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> ReadOptionInteger(std::string_view text) {
    const std::string_view number = Trimmed(text);
    long long value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    // A number too large for long long sets error and gives none.
    if (number.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::string FormatOptionNumber(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    // A text longer than the buffer, such as 1e70 written out, becomes "0".
    return error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

} // namespace Vantrel::QST
