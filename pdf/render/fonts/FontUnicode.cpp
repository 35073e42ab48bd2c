/*
 * Turns character codes into text. A ToUnicode map is asked first; when it yields nothing, a Type0
 * code goes through its CID and the CID-to-Unicode map, and a simple font's code through its glyph
 * name, whose text is cached in the record. GetUnicode appends to the caller's string, while
 * ShownUnicode returns a view and avoids the copy where the cached text can be shown as it is.
 */
#include "pdf/render/fonts/FontUnicode.h"

#include "pdf/render/fonts/FontGlyphLookup.h"
#include "pdf/render/fonts/GlyphNameUnicode.h"

#include <array>

namespace Vantrel::QST {
namespace {

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

// Subset fonts carry a tag and a plus sign before the name: "ABCDEF+SymbolMT" counts as SymbolMT,
// "MySymbolMT" does not.
bool NamedAs(std::u16string_view baseName, std::u16string_view family) {
    return baseName == family || Contains(baseName, std::u16string(u"+").append(family));
}

// Two subset fonts whose CID-to-Unicode maps name the wrong character for one CID.
std::uint32_t RepairCid(const S_FixedPosSize_Font& font, std::uint32_t cid) {
    // Both the base name and the face name have to match, so the same CID in any other font passes
    // through unchanged.
    if (cid == 0x78 && NamedAs(font.baseFontName, u"SymbolMT") && font.faceName == u"Symbol") {
        return 0xB7;
    }
    if (cid == 0x83 && NamedAs(font.baseFontName, u"Wingdings") && font.faceName == u"Wingdings") {
        return 0xA7;
    }
    return cid;
}

bool Type0Unicode(const S_FixedPosSize_Font& font,
                  std::span<const std::uint8_t> bytes,
                  std::size_t& codeLength,
                  bool showInvalid,
                  std::u16string& text) {
    // A length of 0 asks for the length to be worked out here: by the encoding map if there is
    // one, otherwise two bytes, or one when only one is left.
    if (codeLength == 0 && font.encodingCMap) {
        codeLength = font.encodingCMap->CodeLength(bytes);
    }
    if (codeLength == 0) {
        codeLength = std::min<std::size_t>(2, bytes.size());
    }
    const std::optional<std::uint32_t> found = CidForCode(font, bytes, codeLength);
    if (!found) {
        return false;
    }
    const std::uint32_t cid = RepairCid(font, *found);
    std::u16string mapped;
    if (font.cidUnicodeCMap) {
        // The map is asked with a two-byte code, high byte first: CID 0x0123 is looked up as 01
        // 23.
        const std::array<std::uint8_t, 2> cidBytes{static_cast<std::uint8_t>(cid >> 8),
                                                   static_cast<std::uint8_t>(cid)};
        std::size_t length = 2;
        (void)font.cidUnicodeCMap->Lookup(cidBytes, length, mapped);
    }
    // Without a mapping the CID itself serves as the character, so CID 0x41 reads as "A".
    if (mapped.empty()) {
        mapped.push_back(static_cast<char16_t>(cid));
    }
    CleanMappedText(font.faceName, showInvalid, mapped);
    text += mapped;
    return !text.empty();
}

// The text of a simple font's code by its glyph name, from the record's cache once known.
const S_NameUnicodeCache::Entry& NameText(const S_FixedPosSize_Font& font, std::uint8_t c) {
    if (const S_NameUnicodeCache::Entry* known = font.nameUnicode.Find(c)) {
        return *known;
    }
    // A name from the differences wins over the base encoding's. With neither, the name is empty
    // and SimpleFontText has only the code and the font's names and encoding to go by. The cached
    // text depends on these names, so whatever changes one must also drop the entry.
    const std::string_view name = !font.differenceNames[c].empty() ? font.differenceNames[c]
                                  : font.baseNames[c] != nullptr   ? font.baseNames[c]
                                                                   : std::string_view();
    const S_GlyphNameFont names{font.faceName, font.baseFontName, font.encodingKind};
    std::optional<std::u16string> text = SimpleFontText(names, name, c);
    // Worked out before the string is moved into the entry, as the moved-from text could no longer
    // be tested.
    const bool holdsControls = text && HoldsControlValues(*text);
    return font.nameUnicode.Add(c,
                                {!text, text ? std::move(*text) : std::u16string(), holdsControls});
}

} // namespace

bool GetUnicode(const S_FixedPosSize_Font& font,
                std::span<const std::uint8_t> bytes,
                std::size_t& codeLength,
                bool showInvalidUnicodeChars,
                std::u16string& text) {
    if (font.kind == FontKind::None || bytes.empty()) {
        return false;
    }
    if (font.toUnicode) {
        std::u16string mapped;
        if (font.toUnicode->Lookup(bytes, codeLength, mapped)) {
            CleanMappedText(font.faceName, showInvalidUnicodeChars, mapped);
            // A mapping that cleaning leaves empty counts as no mapping, and the code falls
            // through to its CID or glyph name.
            if (!mapped.empty()) {
                text += mapped;
                return true;
            }
        }
    }
    if (font.kind == FontKind::Type0) {
        return Type0Unicode(font, bytes, codeLength, showInvalidUnicodeChars, text);
    }
    codeLength = 1;
    const S_NameUnicodeCache::Entry& named = NameText(font, bytes[0]);
    if (named.notdef) {
        return false;
    }
    text += named.text;
    CleanMappedText(font.faceName, showInvalidUnicodeChars, text);
    return !text.empty();
}

// The view points into either the record's name cache or `scratch`, so it must be used before that
// entry is dropped or `scratch` changes.
std::u16string_view ShownUnicode(const S_FixedPosSize_Font& font,
                                 std::span<const std::uint8_t> bytes,
                                 std::size_t& codeLength,
                                 bool showInvalidUnicodeChars,
                                 std::u16string& scratch) {
    // GetUnicode appends, so text from an earlier call would otherwise stay in front.
    scratch.clear();
    // A simple font's code without a ToUnicode map is its glyph name's text, which is nearly
    // always kept clean: it is shown from the cache without copying.
    const bool byName = font.kind != FontKind::None && font.kind != FontKind::Type0;
    if (byName && !font.toUnicode && !bytes.empty()) {
        const S_NameUnicodeCache::Entry& named = NameText(font, bytes[0]);
        // Text with control values takes the long way, because its cleaning depends on
        // showInvalidUnicodeChars and the cache holds it uncleaned. A notdef entry was stored with
        // empty text, so it shows nothing.
        if (named.notdef || !named.holdsControls) {
            codeLength = 1;
            return named.text;
        }
    }
    (void)GetUnicode(font, bytes, codeLength, showInvalidUnicodeChars, scratch);
    // When GetUnicode fails it has added nothing, so the view is empty.
    return scratch;
}

} // namespace Vantrel::QST
