/*
 * Turns the glyph name of a simple font's code into UTF-16 text and cleans the result.
 * AppendSimpleFontUnicode drives the path: SimpleFontText asks UnicodeForGlyphName, which tries
 * the name tables, then the "uni" and "u" spellings, then the decimal "C" form, and when none of
 * them answers the code itself becomes the text. The text is appended to the caller's string, and
 * CleanMappedText then runs over all of it. The functions keep no state; they read the shared
 * tables.
 */
#include "pdf/render/fonts/GlyphNameUnicode.h"

#include "pdf/render/fonts/GlyphNameTables.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <charconv>

namespace Vantrel::QST {
namespace {

// PDF limits names to 127 bytes; nothing longer is a real glyph name.
constexpr std::size_t kMaxGlyphNameBytes = 127;

bool Contains(std::u16string_view text, std::u16string_view part) noexcept {
    return text.find(part) != std::u16string_view::npos;
}

bool IsUpperHex(std::string_view digits) noexcept {
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// The separate digit check is needed because from_chars would also take lowercase hex, which these
// name forms refuse.
std::optional<std::uint32_t> ParseHex(std::string_view digits) noexcept {
    std::uint32_t value = 0;
    if (digits.empty() || !IsUpperHex(digits)) {
        return std::nullopt;
    }
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (result.ec != std::errc{} || result.ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

bool IsScalar(std::uint32_t value) noexcept {
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// Needs a value that passed IsScalar. For 0x1F600 the remainder is 0xF600: its upper bits 0x3D
// give 0xD83D and its low ten bits 0x200 give 0xDE00.
void AppendScalar(std::uint32_t value, std::u16string& text) {
    if (value < 0x10000) {
        text.push_back(static_cast<char16_t>(value));
        return;
    }
    value -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
}

std::optional<std::uint16_t> LookUp(GlyphNameTableId id, std::string_view name) {
    bool found = false;
    const auto value = S_GlyphNameTable::CodeForName(name, &GetGlyphNameTable(id), found);
    return found ? std::optional<std::uint16_t>(value) : std::nullopt;
}

// The font-specific tables come first so that they can override the general ones: "alpha" is
// U+F061 in the Symbol face and U+03B1 elsewhere. A miss there still falls through to the general
// lists.
std::optional<std::uint16_t> LookUpTables(std::string_view name, const S_GlyphNameFont& font) {
    if (font.faceName == u"Symbol") {
        if (auto value = LookUp(GlyphNameTableId::SymbolToPrivateUse, name)) {
            return value;
        }
    }
    // The base font name is searched rather than compared, so a subset prefix as in
    // "ABCDEF+ZapfDingbats" does not matter.
    if (font.encodingKind == 5 || Contains(font.baseFontName, u"ZapfDingbats")) {
        if (auto value = LookUp(GlyphNameTableId::ZapfDingbatsToUnicode, name)) {
            return value;
        }
    }
    for (auto id : {GlyphNameTableId::AdobeGlyphList, GlyphNameTableId::MathAlternates,
                    GlyphNameTableId::ExtraNames}) {
        if (auto value = LookUp(id, name)) {
            return value;
        }
    }
    return std::nullopt;
}

// "C0233" names the character by its decimal code; "C0000" names nothing.
std::optional<std::uint16_t> DecimalCName(std::string_view name) noexcept {
    if (name.size() != 5 || name[0] != 'C') {
        return std::nullopt;
    }
    std::uint16_t value = 0;
    const auto digits = name.substr(1);
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end pointer check refuses "C12ab", where parsing stops after 12. Four digits reach at
    // most 9999, so the value fits 16 bits.
    if (result.ec != std::errc{} || result.ptr != digits.data() + digits.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

// Tab, line feed and carriage return count too, being below 0x20.
bool IsInvalidUnit(char16_t unit) noexcept {
    return unit < 0x20 || unit == 0x7F || unit == 0x81 || unit == 0x8D || unit == 0x8F ||
           unit == 0x90 || unit == 0x9D;
}

// The unit at `i` stands for no character: U+FFFE, U+FFFF, or a surrogate without its other
// half.
bool IsNoCharacterAt(std::u16string_view text, std::size_t i) noexcept {
    const char16_t unit = text[i];
    if (unit == 0xFFFE || unit == 0xFFFF) {
        return true;
    }
    if (Platform::IsHighSurrogate(unit)) {
        return i + 1 >= text.size() || !Platform::IsLowSurrogate(text[i + 1]);
    }
    if (Platform::IsLowSurrogate(unit)) {
        return i == 0 || !Platform::IsHighSurrogate(text[i - 1]);
    }
    return false;
}

bool HoldsNoCharacter(std::u16string_view text) noexcept {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsNoCharacterAt(text, i)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::u16string> UnicodeFromNameForm(std::string_view name) {
    // Without a dot, find gives npos and the whole name is kept. "uni0041.sc" becomes "uni0041",
    // which is 3 + 4 bytes and so one group.
    name = name.substr(0, name.find('.'));
    std::u16string text;
    if (name.size() >= 7 && name.substr(0, 3) == "uni" && (name.size() - 3) % 4 == 0) {
        for (std::size_t i = 3; i < name.size(); i += 4) {
            const auto value = ParseHex(name.substr(i, 4));
            // One bad group refuses the whole name, so no partial text gets out.
            if (!value || !IsScalar(*value)) {
                return std::nullopt;
            }
            AppendScalar(*value, text);
        }
        return text;
    }
    // One "u" and four to six digits make 5 to 7 bytes. A "uni" name whose length missed the
    // branch above can land here and is refused, since "n" is no hex digit.
    if (name.size() >= 5 && name.size() <= 7 && name[0] == 'u') {
        const auto value = ParseHex(name.substr(1));
        if (!value || !IsScalar(*value)) {
            return std::nullopt;
        }
        AppendScalar(*value, text);
        return text;
    }
    return std::nullopt;
}

std::u16string UnicodeForGlyphName(std::string_view name, const S_GlyphNameFont& font) {
    if (name.empty() || name.size() > kMaxGlyphNameBytes) {
        return {};
    }
    // The tables must come before the spelled forms: "uni0028.alt1" is a listed math alternate,
    // U+E004, while the spelled form would drop the suffix and give "(".
    if (const auto value = LookUpTables(name, font)) {
        return std::u16string(1, static_cast<char16_t>(*value));
    }
    if (auto text = UnicodeFromNameForm(name)) {
        return std::move(*text);
    }
    if (const auto value = DecimalCName(name)) {
        return std::u16string(1, static_cast<char16_t>(*value));
    }
    return {};
}

std::optional<std::u16string>
SimpleFontText(const S_GlyphNameFont& font, std::string_view name, std::uint8_t code) {
    // This must precede the fallback below, which would otherwise give .notdef its code as text.
    // An empty name is different: it does fall back to the code.
    if (name == ".notdef") {
        return std::nullopt;
    }
    auto mapped = UnicodeForGlyphName(name, font);
    // Known font quirks: a subset Calibri whose hyphen is named by its glyph number, and a
    // math font whose code 2 is the division sign.
    if (font.baseFontName == u"DENBOP+Calibri" && name == "g882") {
        mapped = std::u16string(u"-");
    }
    // This wins even over a name that the tables know: "bullet" at code 2 still gives U+00F7.
    if (Contains(font.baseFontName, u"MathematicalPi-One") && code == 2) {
        mapped = std::u16string(u"\u00F7");
    } else if (mapped.empty()) {
        mapped = std::u16string(1, static_cast<char16_t>(code));
    }
    return mapped;
}

bool AppendSimpleFontUnicode(const S_GlyphNameFont& font,
                             std::string_view name,
                             std::uint8_t code,
                             bool showInvalidUnicodeChars,
                             std::u16string& text) {
    const std::optional<std::u16string> mapped = SimpleFontText(font, name, code);
    if (!mapped) {
        return false;
    }
    text += *mapped;
    // Cleaning also covers what the caller already had in the string, and it can empty it: a lone
    // tab is removed and the result is false.
    CleanMappedText(font.faceName, showInvalidUnicodeChars, text);
    return !text.empty();
}

// Uses the same two unit tests as CleanMappedText, and they must stay in step, since that function
// returns early on false. No face name is taken, so control values that a Wingdings face keeps
// also count.
bool HoldsControlValues(std::u16string_view text) noexcept {
    return std::any_of(text.begin(), text.end(), IsInvalidUnit) || HoldsNoCharacter(text);
}

void CleanMappedText(std::u16string_view faceName,
                     bool showInvalidUnicodeChars,
                     std::u16string& text) {
    // Nearly all text has nothing to clean; that is known before the face name is searched.
    if (!HoldsControlValues(text)) {
        return;
    }
    // A map that names no character for a glyph (U+FFFF, half a surrogate pair) shows it as
    // the replacement character, which every reader of the written files accepts.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsNoCharacterAt(text, i)) {
            text[i] = static_cast<char16_t>(Platform::kReplacementCharacter);
        }
    }
    // This exit must stay below the loop: Wingdings keeps its control values, but U+FFFF and lone
    // surrogates are replaced for it as well.
    if (Contains(faceName, u"Wingdings")) {
        return;
    }
    if (showInvalidUnicodeChars) {
        std::replace_if(text.begin(), text.end(), IsInvalidUnit, u'\u00A4');
        return;
    }
    text.erase(std::remove_if(text.begin(), text.end(), IsInvalidUnit), text.end());
}

} // namespace Vantrel::QST
