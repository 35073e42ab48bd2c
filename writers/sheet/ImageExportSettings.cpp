/*
 * Maps image kinds to file extensions and back, and turns typed sizes into numbers within bounds.
 * Both parsers trim the text, check its characters, then convert and clamp. A number out of range
 * therefore gives the nearest bound, while nullopt means the text was not accepted as a number.
 */
#include "writers/sheet/ImageExportSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace Vantrel::QST {

namespace {

// Names must be lower case here, since the lookup lowers only its input. Two kinds have two
// spellings; ImageOutputExtension returns the shorter one.
constexpr std::array<std::pair<std::string_view, ImageOutputType>, 7> kExtensions{{
    {"bmp", ImageOutputType::Bmp},
    {"jpg", ImageOutputType::Jpeg},
    {"jpeg", ImageOutputType::Jpeg},
    {"png", ImageOutputType::Png},
    {"gif", ImageOutputType::Gif},
    {"tif", ImageOutputType::Tiff},
    {"tiff", ImageOutputType::Tiff},
}};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool AllDigits(std::string_view text) {
    // Empty text is not digits, which is what refuses "" and ".5".
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string_view ImageOutputExtension(ImageOutputType type) {
    switch (type) {
    case ImageOutputType::Bmp:
        return "bmp";
    case ImageOutputType::Jpeg:
        return "jpg";
    case ImageOutputType::Png:
        return "png";
    case ImageOutputType::Gif:
        return "gif";
    case ImageOutputType::Tiff:
        return "tif";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "png";
}

std::optional<ImageOutputType> ImageOutputTypeFor(std::string_view extension) {
    // One leading dot is dropped, so "..png" matches nothing.
    if (!extension.empty() && extension.front() == '.') {
        extension.remove_prefix(1);
    }
    std::string lower(extension);
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const auto& [name, type] : kExtensions) {
        if (lower == name) {
            return type;
        }
    }
    return std::nullopt;
}

std::optional<double> ParseTypedPercent(std::string_view text) {
    text = Trimmed(text);
    // Digits with at most one "." between or after them: no sign, exponent, "inf" or "nan".
    const std::size_t dot = text.find('.');
    // Without a dot, npos makes this the entire text.
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // An empty fraction passes, so "12." is 12; "1.2.3" leaves "2.3" as its fraction and fails.
    if (!AllDigits(whole) ||
        (dot != std::string_view::npos && !fraction.empty() && !AllDigits(fraction))) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for a double is an error here and gives nullopt instead of the upper
    // bound.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return std::clamp(value, kMinPercent, kMaxPercent);
}

std::optional<std::int32_t> ParseTypedPixels(std::string_view text) {
    text = Trimmed(text);
    if (!AllDigits(text)) {
        return std::nullopt;
    }
    // Leading zeros and any length: only the clamped value matters.
    std::int64_t value = 0;
    for (const char c : text) {
        // Holding the value at 20,001 after each digit keeps the next product small, at most
        // 200,019, so no length of text can overflow.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), kMaxSidePx + 1);
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 1, kMaxSidePx));
}

} // namespace Vantrel::QST
