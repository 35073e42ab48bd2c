#pragma once

#include "platform/fonts/FontCatalog.h"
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
// fontconfig catalog in the programs, a fixed list in tests), deduplicated by full name. Built
// once, from a list at construction or from a catalog when first asked for; afterwards only
// DisableFace changes it. One thread; throws nothing but bad_alloc, and what the catalog's
// Faces throws.
class C_PDF_FontEnum {
  public:
    // The table holds at most this many faces, a bound on a machine's font list; later ones are
    // ignored.
    static constexpr std::size_t kMaxEntries = 10000;
    static constexpr std::size_t kMaxWords = 32;
    static constexpr std::u16string_view kDisabledFullName = u"xxxTTCfontDoNOTmatchWithAnythinGxxx";
    static constexpr std::u16string_view kDisabledWord = u"xxxDoNOTmatcHxxx";

    explicit C_PDF_FontEnum(std::span<const Platform::Fonts::InstalledFace> faces);
    // The table of the catalog's faces, read when Entries or HasArialUnicode is first called:
    // many documents map every font without looking at the installed faces, and listing them
    // can mean starting the system's font configuration. Borrows the catalog, which must
    // outlive the table; a failed read is tried again on the next call.
    explicit C_PDF_FontEnum(const Platform::Fonts::FontCatalog& catalog);

    // Makes every entry with exactly this full name unmatchable by words.
    static void DisableFace(C_PDF_FontEnum& table, std::u16string_view fullName);

    [[nodiscard]] const std::vector<C_PDF_FontNameElement>& Entries() const {
        Read();
        return entries;
    }
    // Whether a face with the full name "Arial Unicode MS" is installed.
    [[nodiscard]] bool HasArialUnicode() const {
        Read();
        return arialUnicodeInstalled;
    }

    // Splits a full name at spaces; a space met while the current word is still empty stays in
    // that word. At most kMaxWords words.
    [[nodiscard]] static std::vector<std::u16string> SplitWords(std::u16string_view fullName);

  private:
    static void Fill(std::span<const Platform::Fonts::InstalledFace> faces,
                     std::vector<C_PDF_FontNameElement>& entries,
                     bool& arialUnicodeInstalled);
    // Fills the table from the catalog when it has not been read yet.
    void Read() const {
        if (unread != nullptr) {
            ReadCatalog();
        }
    }
    void ReadCatalog() const;
    static void Disable(std::vector<C_PDF_FontNameElement>& entries, std::u16string_view fullName);

    // The catalog still to be read, or null once the table is filled; the table is filled at
    // most once, so the members below are written only on the way to their first reader.
    mutable const Platform::Fonts::FontCatalog* unread = nullptr;
    mutable std::vector<C_PDF_FontNameElement> entries;
    mutable bool arialUnicodeInstalled = false;
};

} // namespace Vantrel::QST
