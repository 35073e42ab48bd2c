#pragma once

#include "platform/fonts/InstalledFace.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

// One installed face as the base-font mapping sees it: its full name, the family name that
// selects it, and the full name split into words.
struct C_PDF_FontNameElement {
    std::u16string fullName; // at most 63 units
    std::u16string faceName; // at most 63 units
    std::vector<std::u16string> words;
    bool disabled = false; // never matched by words (symbol faces, collection members)
};

// The installed-font table: every TrueType or OpenType face of an injected face list (the
// fontconfig catalog in the product, a fixed list in tests), deduplicated by full name. Built
// once; afterwards only DisableFace changes it. One thread; throws nothing but bad_alloc.
class C_PDF_FontEnum {
  public:
    // The product's table held at most this many faces; later ones are ignored.
    static constexpr std::size_t kMaxEntries = 10000;
    static constexpr std::size_t kMaxWords = 32;
    static constexpr std::u16string_view kDisabledFullName = u"xxxTTCfontDoNOTmatchWithAnythinGxxx";
    static constexpr std::u16string_view kDisabledWord = u"xxxDoNOTmatcHxxx";

    explicit C_PDF_FontEnum(std::span<const Platform::Fonts::InstalledFace> faces);

    // Makes every entry with exactly this full name unmatchable by words.
    static void DisableFace(C_PDF_FontEnum& table, std::u16string_view fullName);

    [[nodiscard]] const std::vector<C_PDF_FontNameElement>& Entries() const noexcept {
        return entries;
    }
    // Whether a face with the full name "Arial Unicode MS" is installed.
    [[nodiscard]] bool HasArialUnicode() const noexcept { return arialUnicodeInstalled; }

    // Splits a full name at spaces; a space met while the current word is still empty stays in
    // that word. At most kMaxWords words.
    [[nodiscard]] static std::vector<std::u16string> SplitWords(std::u16string_view fullName);

  private:
    std::vector<C_PDF_FontNameElement> entries;
    bool arialUnicodeInstalled = false;
};

} // namespace Vantrel::QST
