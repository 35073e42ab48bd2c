#include "writers/sheet/HtmlText.h"

#include "platform/text/Utf.h"

namespace Vantrel::QST {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void AppendEscapedCodePoint(std::string& out, char32_t c) {
    switch (c) {
    case U'&':
        out += "&amp;";
        return;
    case U'<':
        out += "&lt;";
        return;
    case U'>':
        out += "&gt;";
        return;
    case U'"':
        out += "&quot;";
        return;
    case U'\'':
        out += "&#39;";
        return;
    default:
        break;
    }
    const bool control = (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') ||
                         (c >= 0x7F && c < 0xA0) || c == 0xFFFE || c == 0xFFFF;
    if (control) {
        out += kReplacement;
        return;
    }
    Platform::AppendUtf8(out, c);
}

constexpr bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters a link target keeps as they are: the unreserved ones and the delimiters that
// give a URL its parts. Quotes, blanks, angle brackets, backslash, "{}|^`" and everything else
// are encoded.
constexpr std::string_view kKeptInLink = "-._~:/?#[]@!$&()*+,;=";
// A relative path keeps only the unreserved characters and "/": a ":" could make its first
// piece a scheme, "?" and "#" would end the path.
constexpr std::string_view kKeptInPath = "-._~/";

void AppendPercentEncoded(std::string& out, std::string_view utf8, std::string_view kept) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const bool validEscape = c == '%' && kept == kKeptInLink && i + 2 < utf8.size() &&
                                 IsHexDigit(utf8[i + 1]) && IsHexDigit(utf8[i + 2]);
        if (validEscape || IsAsciiAlnum(c) || kept.find(c) != std::string_view::npos) {
            out += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
}

// Escapes the characters of a percent-encoded URL that still mean something in an attribute.
std::string EscapeUrlForAttribute(std::string_view url) {
    std::string out;
    out.reserve(url.size());
    for (const char c : url) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '\'') {
            out += "&#39;";
        } else {
            out += c;
        }
    }
    return out;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithCaseless(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string EscapeHtml(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A lone surrogate reads as U+FFFD, which is written as it is.
        AppendEscapedCodePoint(out, Platform::ReadCodePoint(text, pos));
    }
    return out;
}

std::optional<std::string> SafeLinkHref(std::u16string_view target) {
    std::string utf8 = Platform::Utf16ToUtf8(target);
    std::size_t first = 0;
    while (first < utf8.size() && static_cast<unsigned char>(utf8[first]) <= 0x20) {
        ++first;
    }
    std::string_view url = std::string_view(utf8).substr(first);
    while (!url.empty() && static_cast<unsigned char>(url.back()) <= 0x20) {
        url.remove_suffix(1);
    }
    std::string prefix;
    if (StartsWithCaseless(url, "www.")) {
        prefix = "http://";
    } else if (!StartsWithCaseless(url, "http://") && !StartsWithCaseless(url, "https://") &&
               !StartsWithCaseless(url, "mailto:")) {
        return std::nullopt;
    }
    std::string encoded = prefix;
    AppendPercentEncoded(encoded, url, kKeptInLink);
    return EscapeUrlForAttribute(encoded);
}

std::string SafeCssFontName(std::u16string_view faceName) {
    // A subset font's name starts with six capitals and "+"; the family is what follows.
    if (faceName.size() > 7 && faceName[6] == u'+') {
        faceName.remove_prefix(7);
    }
    constexpr std::size_t kMaxLength = 63;
    std::string out;
    for (const char16_t c : faceName) {
        if (out.size() >= kMaxLength) {
            break;
        }
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u' ' || c == u'-' || c == u'_';
        if (kept && !(c == u' ' && (out.empty() || out.back() == ' '))) {
            out += static_cast<char>(c);
        }
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

std::string EncodeRelativePath(std::string_view utf8Path) {
    std::string encoded;
    AppendPercentEncoded(encoded, utf8Path, kKeptInPath);
    return EscapeUrlForAttribute(encoded);
}

} // namespace Vantrel::QST
