/*
 * Converts text between UTF-8, UTF-16 and Windows-1252 and offers small checks on characters,
 * numbers and buffers. The functions keep no state and work on what the caller passes in. Decoding
 * walks the bytes with one cursor and picks a branch by the lead byte alone, while encoding sends
 * each unit through AppendUnit, so the two directions treat surrogates differently: encoding
 * writes each half as three bytes, and decoding turns a four-byte sequence into one question mark.
 */
#include "common/TextHelpers.h"

#include "platform/text/AnsiCodePage.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace Vantrel::Common {

namespace {

constexpr char16_t kUnsupported = u'?';

// Length of the sequence a lead byte of F0 or above announces.
std::size_t LongSequenceLength(std::uint8_t lead) {
    if (lead <= 0xF7) {
        return 4;
    }
    if (lead <= 0xFD) {
        return 5;
    }
    return 6;
}

// The unit's range picks the length. U+20AC needs three bytes: its top four bits give E2, the
// middle six 82 and the low six AC.
void AppendUnit(std::string& out, char16_t unit) {
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
        return;
    }
    if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        return;
    }
    out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
    out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
}

} // namespace

std::u16string EscapeXmlText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // One pass over the input means that the ampersand of an inserted entity is never escaped
    // again.
    for (const char16_t c : text) {
        switch (c) {
        case u'&':
            out.append(u"&amp;");
            break;
        case u'<':
            out.append(u"&lt;");
            break;
        case u'>':
            out.append(u"&gt;");
            break;
        case u'"':
            out.append(u"&quot;");
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::u16string Utf8ToUtf16Lax(std::span<const std::uint8_t> bytes) {
    std::u16string out;
    // Each step consumes at least one byte and appends at most one unit, so this capacity is
    // enough.
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t c = bytes[at];
        const std::size_t left = bytes.size() - at;
        if (c < 0x80) {
            out.push_back(c);
            at += 1;
        } else if (c < 0xE0) {
            if (left < 2) {
                out.push_back(kUnsupported);
                break;
            }
            // The mask drops the marker bits of the lead byte: C3 A9 gives 0xC0 | 0x29 = U+00E9.
            // Stray continuation bytes 80 to BF also arrive here and consume the byte after them,
            // so 80 41 gives U+0001.
            out.push_back(static_cast<char16_t>(((c << 6) & 0x7FF) | (bytes[at + 1] & 0x3F)));
            at += 2;
        } else if (c < 0xF0) {
            if (left < 3) {
                out.push_back(kUnsupported);
                break;
            }
            out.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | ((bytes[at + 1] & 0x3F) << 6) |
                                                (bytes[at + 2] & 0x3F)));
            at += 3;
        } else {
            out.push_back(kUnsupported);
            // The step is capped at what is left, so a cut sequence ends the loop exactly at the
            // end of the input.
            at += std::min(LongSequenceLength(c), left);
        }
    }
    return out;
}

std::u16string Utf8ToUtf16Lax(std::string_view bytes) {
    return Utf8ToUtf16Lax(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

SUtf8WithIndex Utf16ToUtf8WithIndex(std::u16string_view text,
                                    std::optional<std::span<const std::int32_t>> index) {
    if (index && index->size() < text.size()) {
        throw std::invalid_argument("Utf16ToUtf8WithIndex: fewer index entries than units");
    }
    SUtf8WithIndex result;
    // Three bytes is the longest form of a single unit, so the string does not grow again in the
    // loop.
    result.bytes.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t before = result.bytes.size();
        AppendUnit(result.bytes, text[i]);
        if (index) {
            // The entry is repeated once per byte just written, which keeps index and bytes the
            // same length.
            result.index.insert(result.index.end(), result.bytes.size() - before, (*index)[i]);
        }
    }
    return result;
}

std::int32_t HexDigitValue(std::uint32_t character) noexcept {
    const std::uint32_t c = character & 0xFF;
    if (c >= '0' && c <= '9') {
        return static_cast<std::int32_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::int32_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::int32_t>(c - 'a' + 10);
    }
    return -1;
}

std::u16string FormatInt(std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room.
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::u16string(digits, result.ptr);
}

bool IsBetween(double value, double a, double b) noexcept {
    return std::min(a, b) <= value && value <= std::max(a, b);
}

bool TextEqualsAt(std::span<const std::uint8_t> buffer,
                  std::size_t offset,
                  std::string_view text) noexcept {
    if (offset > buffer.size()) {
        return false;
    }
    const auto rest = buffer.subspan(offset);
    const auto terminator = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    const auto length = static_cast<std::size_t>(terminator - rest.begin());
    // Lengths are compared first, so std::equal never reads past the terminator or the buffer.
    return length == text.size() &&
           std::equal(text.begin(), text.end(), rest.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::u16string AnsiToWideAlloc(std::string_view ansi) {
    if (ansi.empty()) {
        return {};
    }
    return Platform::AnsiToUtf16(ansi);
}

} // namespace Vantrel::Common
