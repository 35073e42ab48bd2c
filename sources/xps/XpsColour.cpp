/*
 * Turns the text of a colour or a transform into a packed colour or a matrix. Hex colours go
 * through ParseHex, while scRGB colours and matrices share NumberList, which splits the text and
 * refuses more numbers than its caller allows; the caller then checks that enough came. The scRGB
 * numbers end in Channel, which makes a byte of each. A damaged text gives nullopt, not a partial
 * result, and nothing is kept between calls.
 */
#include "sources/xps/XpsColour.h"

#include "sources/xps/XpsText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Vantrel::QST {

namespace {

using Platform::Gfx::Argb;

// Does not check the length: more than eight digits wrap in the unsigned arithmetic and no digits
// give 0, so the caller must test the text's size before it uses the value.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    std::uint32_t value = 0;
    for (const char c : digits) {
        std::uint32_t d = 0;
        if (c >= '0' && c <= '9') {
            d = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            d = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            d = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + d;
    }
    return value;
}

// The numbers of a list separated by commas and blanks; nullopt when one is not a number.
std::optional<std::vector<double>> NumberList(std::string_view text, std::size_t most) {
    std::vector<double> numbers;
    while (true) {
        text = TrimXpsBlanks(text);
        if (text.empty()) {
            return numbers;
        }
        const std::size_t end = text.find_first_of(", \t\r\n");
        const auto value = ParseXpsNumber(text.substr(0, end));
        // One number too many makes the whole list invalid instead of being dropped.
        if (!value || numbers.size() == most) {
            return std::nullopt;
        }
        numbers.push_back(*value);
        if (end == std::string_view::npos) {
            return numbers;
        }
        text.remove_prefix(end);
        text = TrimXpsBlanks(text);
        if (!text.empty() && text.front() == ',') {
            text.remove_prefix(1);
        }
    }
}

// Clamps first, then applies the sRGB curve when `linear` is set: 0.5 becomes about 0.735 and so
// 188. Alpha is passed with `linear` false, as it has no curve: 0.5 gives 128.
std::uint8_t Channel(double value, bool linear) {
    double v = std::clamp(value, 0.0, 1.0);
    if (linear) {
        v = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    }
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

} // namespace

std::optional<Argb> ParseXpsColour(std::string_view text) {
    text = TrimXpsBlanks(text);
    if (text.starts_with('#')) {
        const auto value = ParseHex(text.substr(1));
        if (!value || (text.size() != 7 && text.size() != 9)) {
            return std::nullopt;
        }
        // Six digits carry no alpha, so it is filled in as opaque: "#FF0000" becomes 0xFFFF0000.
        return text.size() == 7 ? (*value | 0xFF000000U) : *value;
    }
    if (text.starts_with("sc#")) {
        const auto numbers = NumberList(text.substr(3), 4);
        if (!numbers || numbers->size() < 3) {
            return std::nullopt;
        }
        const std::vector<double>& n = *numbers;
        const bool withAlpha = n.size() == 4;
        // With four numbers the alpha comes first and the red channel moves to index 1.
        const std::size_t first = withAlpha ? 1 : 0;
        return Platform::Gfx::MakeArgb(withAlpha ? Channel(n[0], false) : 255,
                                       Channel(n[first], true), Channel(n[first + 1], true),
                                       Channel(n[first + 2], true));
    }
    return std::nullopt;
}

std::optional<Platform::Gfx::Matrix> ParseXpsMatrix(std::string_view text) {
    const auto numbers = NumberList(text, 6);
    if (!numbers || numbers->size() != 6) {
        return std::nullopt;
    }
    const std::vector<double>& n = *numbers;
    return Platform::Gfx::Matrix(static_cast<float>(n[0]), static_cast<float>(n[1]),
                                 static_cast<float>(n[2]), static_cast<float>(n[3]),
                                 static_cast<float>(n[4]), static_cast<float>(n[5]));
}

} // namespace Vantrel::QST
