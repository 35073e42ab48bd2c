/*
 * Converts template numbers between text and values. Integers are read through the floating-point
 * reader and then truncated and range-checked, so both readers accept the same spellings.
 */
#include "convert/model/TemplateNumbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace Vantrel::QST {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes no plus sign; a hand-written "+5" is still a number.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        // "+-1" keeps its plus, so from_chars rejects it instead of reading -1.
        text.remove_prefix(1);
    }
    return text;
}

} // namespace

std::optional<double> ReadTemplateNumber(std::string_view text) {
    text = Trimmed(text);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars may stop early, as at the x of "0x10", and it accepts "inf" and "nan"; the end
    // and finiteness tests turn these away.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ReadTemplateInteger(std::string_view text) {
    const std::optional<double> value = ReadTemplateNumber(text);
    if (!value) {
        return std::nullopt;
    }
    const double whole = std::trunc(*value);
    // The range is tested before the cast, which is undefined for a double outside int32. Both
    // limits are exact as doubles.
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(whole);
}

std::string FormatTemplateInteger(std::int32_t value) {
    if (value == 0) {
        return "0.000000";
    }
    // The longest result, "-2147483648", has 11 characters, so 16 always suffice.
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

} // namespace Vantrel::QST
