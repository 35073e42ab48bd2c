/*
 * Parses numbers and resolves part URIs on string views, without locale or shared state.
 * ResolvePartUri cuts the fragment, refuses URIs that point elsewhere, then pushes the base folder
 * and the URI through one stack of segments, decoding each name on the way. Refusals are reported
 * as nullopt.
 */
#include "sources/xps/XpsText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Vantrel::QST {

namespace {

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Folds ASCII letters only; bytes of UTF-8 sequences pass unchanged.
constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Percent-decodes one segment; nullopt when a decoded byte would change the path's meaning.
std::optional<std::string> DecodeSegment(std::string_view segment) {
    std::string out;
    out.reserve(segment.size());
    for (std::size_t i = 0; i < segment.size(); ++i) {
        char c = segment[i];
        if (c == '%') {
            // Two digits must follow the sign: "%4" is refused here, while "%41" passes.
            if (i + 2 >= segment.size()) {
                return std::nullopt;
            }
            const int high = HexValue(segment[i + 1]);
            const int low = HexValue(segment[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // For example "%20" gives 2 * 16 + 0 = 32, a space. Decoding happens once, so "%252F"
            // becomes the plain text "%2F" and not a slash.
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // Checked after decoding, so raw and encoded characters meet the same rule. Without the
        // unsigned cast, bytes from 0x80 up could be negative and UTF-8 names would be refused.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            return std::nullopt;
        }
        out += c;
    }
    return out;
}

bool HasScheme(std::string_view uri) {
    const std::size_t colon = uri.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::size_t slash = uri.find('/');
    return slash == std::string_view::npos || colon < slash;
}

} // namespace

// The result is a view into the caller's characters and is valid only as long as they are.
std::string_view TrimXpsBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<double> ParseXpsNumber(std::string_view token, std::size_t maxChars) {
    token = TrimXpsBlanks(token);
    if (token.empty() || token.size() > maxChars) {
        return std::nullopt;
    }
    // std::from_chars does not accept a plus sign, so it is removed first. The second sign is
    // tested because "+-5" would otherwise be read as -5.
    if (token.front() == '+') {
        token.remove_prefix(1);
        if (token.empty() || token.front() == '-' || token.front() == '+') {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The end test refuses trailing text such as "12pt", and the finite test refuses "inf" and
    // "nan", which from_chars reads.
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> ResolvePartUri(std::string_view basePart, std::string_view uri) {
    uri = TrimXpsBlanks(uri);
    // A URI that is only a fragment, such as "#Name", becomes empty here and gives nullopt.
    uri = uri.substr(0, uri.find_first_of("#?"));
    if (uri.empty() || HasScheme(uri) || uri.starts_with("//") || uri.find('\\') != uri.npos) {
        return std::nullopt;
    }
    std::vector<std::string> segments;
    const auto push = [&segments](std::string_view segment) {
        if (segment.empty() || segment == ".") {
            return true;
        }
        // Compared before decoding, so only dots written plainly climb. Dots that appear through
        // decoding are refused below.
        if (segment == "..") {
            if (segments.empty()) {
                return false;
            }
            segments.pop_back();
            return true;
        }
        auto decoded = DecodeSegment(segment);
        if (!decoded || *decoded == "." || *decoded == "..") {
            return false;
        }
        segments.push_back(std::move(*decoded));
        return true;
    };
    const auto split = [&push](std::string_view path) {
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            if (!push(path.substr(0, slash))) {
                return false;
            }
            // This exit is needed: npos + 1 wraps to 0, so remove_prefix would remove nothing and
            // the loop would not end.
            if (slash == std::string_view::npos) {
                break;
            }
            path.remove_prefix(slash + 1);
        }
        return true;
    };
    // The base part's file name is cut off and its folder pushed first, so that ".." in the URI
    // can remove those segments.
    if (uri.front() != '/') {
        const std::size_t lastSlash = basePart.rfind('/');
        if (lastSlash != std::string_view::npos && !split(basePart.substr(0, lastSlash))) {
            return std::nullopt;
        }
    }
    // A trailing slash names a folder, and an empty stack names the root; neither is a part.
    if (!split(uri) || segments.empty() || uri.back() == '/') {
        return std::nullopt;
    }
    std::string name;
    for (const std::string& segment : segments) {
        name += '/';
        name += segment;
    }
    return name;
}

} // namespace Vantrel::QST
