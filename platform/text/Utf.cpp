/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Each direction pairs a reader, which
 * takes a code point and moves the position on, with a writer that appends it in the other
 * encoding. The readers turn ill-formed input into U+FFFD, so the writers receive only valid code
 * points from the loops here. Each read consumes at least one unit or byte, which is what ends
 * those loops.
 */
#include "platform/text/Utf.h"

#include <cstdint>

namespace Vantrel::Platform {
namespace {

// U+1F600 leaves 0xF600 after the subtraction; its upper bits give 0xD83D and its lower ten give
// 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// The well-formed byte sequences of the Unicode standard (table 3-7): the lead byte fixes the
// length and the allowed range of the second byte; later bytes are plain continuations.
struct LeadInfo {
    int length; // 0 for a byte that cannot start a sequence
    std::uint8_t secondLow;
    std::uint8_t secondHigh;
};

// Continuation bytes, C0, C1 and F5 to FF fall through to length 0. The test for ED must come
// before the range E1 to EF, which contains it.
LeadInfo ClassifyLead(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF}; // excludes overlong forms
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F}; // excludes encoded surrogates
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        // A second byte below 0x90 would encode a value under U+10000, which has a shorter form.
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F}; // nothing above U+10FFFF
    }
    return {0, 0, 0};
}

// Decodes one sequence at text[pos]; advances pos past it, or past the maximal ill-formed
// subpart, which then yields U+FFFD.
char32_t DecodeOne(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<std::uint8_t>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    const LeadInfo info = ClassifyLead(lead);
    if (info.length == 0) {
        return kReplacementCharacter;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and
    // 4.
    char32_t cp = lead & (0x7F >> info.length);
    for (int i = 1; i < info.length; ++i) {
        if (pos >= text.size()) {
            return kReplacementCharacter;
        }
        const auto byte = static_cast<std::uint8_t>(text[pos]);
        const std::uint8_t low = i == 1 ? info.secondLow : 0x80;
        const std::uint8_t high = i == 1 ? info.secondHigh : 0xBF;
        // The byte that does not fit is left unread, so the next call decodes it by itself: F0 9F
        // 98 41 gives one U+FFFD and then "A".
        if (byte < low || byte > high) {
            return kReplacementCharacter;
        }
        cp = (cp << 6) | (byte & 0x3F);
        ++pos;
    }
    return cp;
}

} // namespace

char32_t ReadCodePoint(std::u16string_view text, std::size_t& pos) {
    const char16_t unit = text[pos++];
    if (IsHighSurrogate(unit) && pos < text.size() && IsLowSurrogate(text[pos])) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[pos++] - 0xDC00);
    }
    return IsSurrogate(unit) ? kReplacementCharacter : unit;
}

// U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a starting size: one unit can need three bytes.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        AppendUtf8(out, ReadCodePoint(text, pos));
    }
    return out;
}

std::u16string Utf8ToUtf16Replacing(std::string_view text) {
    std::u16string out;
    // Enough for the whole result, as no sequence yields more units than it has bytes.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        AppendUtf16(out, DecodeOne(text, pos));
    }
    return out;
}

} // namespace Vantrel::Platform
