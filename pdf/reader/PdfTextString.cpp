/*
 * Converts the bytes of a PDF text string to UTF-16 by choosing a decoder from the leading marker.
 * The marker is cut off before the rest goes to the UTF-16 loop or the platform's UTF-8
 * conversion; without a marker, each byte is mapped through the PDFDocEncoding tables.
 */
#include "pdf/reader/PdfTextString.h"

#include "platform/text/Utf.h"

#include <array>
#include <string_view>

namespace Vantrel::QST {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kLanguageEscape = 0x001B;

// 0x18..0x1F: spacing accents; 0x80..0xA0: the typographic characters PDFDocEncoding puts where
// Latin-1 has C1 controls. Everything else below 0x100 is Latin-1.
constexpr std::array<char16_t, 8> kAccents = {0x02D8, 0x02C7, 0x02C6, 0x02D9,
                                              0x02DD, 0x02DB, 0x02DA, 0x02DC};
constexpr std::array<char16_t, 33> kHighBlock = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A,       0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02,       0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, kReplacement, 0x20AC};

std::u16string DecodeUtf16(std::span<const std::uint8_t> units, bool bigEndian) {
    std::u16string text;
    text.reserve(units.size() / 2);
    bool inEscape = false;
    // Comparing i + 1 rather than size() - 1 keeps the test right for an empty span, where the
    // subtraction would wrap.
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        const auto high = bigEndian ? units[i] : units[i + 1];
        const auto low = bigEndian ? units[i + 1] : units[i];
        const auto unit = static_cast<char16_t>((high << 8) | low);
        // Each escape unit switches the state, so an escape that is never closed drops the rest of
        // the text.
        if (unit == kLanguageEscape) {
            inEscape = !inEscape;
            continue;
        }
        if (!inEscape) {
            // Surrogates are copied unit by unit and are not checked for pairing.
            text.push_back(unit);
        }
    }
    return text;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view marker) {
    if (bytes.size() < marker.size()) {
        return false;
    }
    for (std::size_t i = 0; i < marker.size(); ++i) {
        // The cast matters where char is signed: the marker byte 0xFE would otherwise compare as
        // -2 and never match.
        if (bytes[i] != static_cast<std::uint8_t>(marker[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

char16_t PdfDocEncodingToUnicode(std::uint8_t byte) {
    if (byte >= 0x18 && byte <= 0x1F) {
        return kAccents[byte - 0x18];
    }
    // 0xA0 belongs to this block, at index 32: it is the euro sign here and a no-break space in
    // Latin-1.
    if (byte >= 0x80 && byte <= 0xA0) {
        return kHighBlock[byte - 0x80];
    }
    if (byte == 0x7F || byte == 0xAD) {
        return kReplacement;
    }
    return byte;
}

std::u16string DecodePdfTextString(std::span<const std::uint8_t> bytes) {
    // The three markers differ in their first byte, so the order of these tests does not affect
    // the result.
    if (StartsWith(bytes, "\xFE\xFF")) {
        return DecodeUtf16(bytes.subspan(2), true);
    }
    if (StartsWith(bytes, "\xFF\xFE")) {
        return DecodeUtf16(bytes.subspan(2), false);
    }
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        const auto rest = bytes.subspan(3);
        return Platform::Utf8ToUtf16Replacing(
            std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
    }
    std::u16string text;
    text.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
        text.push_back(PdfDocEncodingToUnicode(byte));
    }
    return text;
}

} // namespace Vantrel::QST
