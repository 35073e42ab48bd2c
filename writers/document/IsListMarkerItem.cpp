/*
 * Tests the first characters of an item against a fixed set of marker patterns, some of which also
 * need a certain font face. The text is first cut to its valid length and the face looked up; then
 * any single matching rule is enough.
 */
#include "writers/document/IsListMarkerItem.h"

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <string_view>

namespace Vantrel::QST {

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Letters of the Latin, Greek and Cyrillic blocks; enough for numbering letters, and free of
// the process locale.
bool IsLetter(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
        return true;
    }
    if (c >= 0xC0 && c <= 0x24F) {
        // The multiplication and division signs lie inside the accented Latin letters' range.
        return c != 0xD7 && c != 0xF7;
    }
    return c >= 0x370 && c <= 0x4FF;
}

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

} // namespace

bool IsListMarkerItem(const S_FixedPosSize_TextItem& item, const IFontTable& fonts) {
    // A negative length counts as 0, and one beyond the stored text is cut to it.
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(item.length, 0)), item.text.size());
    const std::u16string_view t(item.text.data(), n);
    // Reading past the end gives a null character, which matches no rule, so rules may look ahead
    // freely.
    const auto at = [&](std::size_t i) { return i < n ? t[i] : u'\0'; };
    std::u16string_view face;
    // Without a font entry the face stays empty: the bullet rules then fail, while the numbering
    // and dash rules still work.
    if (n > 0 && !item.fontIds.empty()) {
        if (const S_FixedPosSize_FontTableEntry* entry = fonts.Find(item.fontIds[0])) {
            face = entry->faceName;
        }
    }
    const char16_t c0 = at(0);
    const bool bulletN = c0 == u'n' || c0 == 0xA7;
    // "12. Text" passes the third rule through its digit, digit, dot. The minimum lengths matter:
    // "12 km" has five characters and is no marker, "12 pears" is.
    const bool rules[] = {
        n > 1 && IsLetter(c0) && at(1) == u'.' && (n == 2 || at(2) == u' '),
        n > 5 && c0 == u'!' && at(1) == u' ',
        n > 2 && IsDigit(c0) && (at(1) == u'.' || (at(2) == u'.' && IsDigit(at(1)))),
        n > 2 && at(1) == u')' && (IsLetter(c0) || IsDigit(c0)),
        n > 2 && c0 == u'(' && (at(2) == u')' || (n > 3 && at(3) == u')' && IsDigit(at(2)))),
        n > 0 && bulletN && face == u"Wingdings",
        n > 2 && bulletN && face == u"QST/ZapfDingbats" && at(1) == u' ',
        n > 0 && c0 == 0x2794 && Contains(face, u"Arial"),
        n > 0 && (c0 == 0xB7 || c0 == 0xF0B7) && Contains(face, u"Symbol"),
        n > 0 && c0 == 0x2022 && Contains(face, u"Arial"),
        n > 0 && c0 == u'-',
        n > 5 && IsDigit(c0) && (at(1) == u' ' || (IsDigit(at(1)) && at(2) == u' ')),
        n > 5 && t.starts_with(u"o   "),
    };
    return std::ranges::any_of(rules, [](bool rule) { return rule; });
}

} // namespace Vantrel::QST
