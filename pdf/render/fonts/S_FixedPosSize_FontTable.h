#pragma once

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

// The numbered font list of a conversion document: the glyph sink asks it for the id of every
// character's (face, size, colour), the writers emit it as their font list. Only grows; ids
// are never reused or renumbered. Entries are found by hashing their key instead of walking
// the list, so a document with many sizes and colours stays linear; the glyph sink asks for
// the same font record, size and colour glyph after glyph, so the last answer is kept and
// given again without building or hashing a key. Owned by the conversion document; one
// thread; throws only bad_alloc.
class S_FixedPosSize_FontTable final : public IFontTable {
  public:
    [[nodiscard]] std::int32_t FindOrAdd(char16_t code,
                                         double size,
                                         std::uint32_t textColour,
                                         S_FixedPosSize_Font* font) override;
    [[nodiscard]] const S_FixedPosSize_FontTableEntry* Find(std::int32_t id) const override;

    // The id of the underlined variant of entry `id`, made when missing. An id the table does
    // not hold (an empty table included) is given back unchanged.
    [[nodiscard]] std::int32_t FindOrAddMarked(std::int32_t id) override;
    // The face name of a font record, as the record names it; empty for null.
    [[nodiscard]] std::u16string_view FontFaceName(const S_FixedPosSize_Font* font) const override;

    // The first entry, in id order, with the same face name as `entry` (possibly itself).
    [[nodiscard]] const S_FixedPosSize_FontTableEntry*
    FindSameFace(const S_FixedPosSize_FontTableEntry& entry) const;

    [[nodiscard]] const std::deque<S_FixedPosSize_FontTableEntry>& Entries() const {
        return entries;
    }

  private:
    struct Key {
        double size = 0.0;
        std::uint32_t textColour = 0;
        std::uint8_t mark = 0;
        std::u16string faceName;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };

    // The inputs of the last FindOrAdd that reached the map and the id it gave. The record's
    // fields are copied, not trusted by address: a record freed with its document's font
    // caches may be followed by another at the same address.
    struct LastHit {
        bool valid = false;
        const S_FixedPosSize_Font* font = nullptr;
        double size = 0.0;
        std::uint32_t textColour = 0;
        bool quoteFromArial = false;
        std::int32_t kind = 0;
        bool mapped = false;
        bool italic = false;
        std::uint8_t mark = 0;
        std::u16string faceName;
        std::int32_t id = 0;

        [[nodiscard]] bool Matches(const S_FixedPosSize_Font* font,
                                   double size,
                                   std::uint32_t textColour,
                                   bool quoteFromArial) const noexcept;
        void Remember(const S_FixedPosSize_Font* font,
                      double size,
                      std::uint32_t textColour,
                      bool quoteFromArial,
                      std::int32_t id);
    };

    [[nodiscard]] static Key
    MakeKey(double size, std::uint32_t textColour, const S_FixedPosSize_Font* font, bool quote);
    std::int32_t Add(Key key, std::u16string secondFaceName);

    double lastSize = 0.0;
    LastHit lastHit;
    std::deque<S_FixedPosSize_FontTableEntry> entries; // stable addresses, index = id - 1
    // The entries by id - 1 again: Find is asked several times per glyph, and a vector's index
    // costs less than a deque's.
    std::vector<const S_FixedPosSize_FontTableEntry*> byId;
    std::unordered_map<Key, std::int32_t, KeyHash> byKey;
    std::unordered_map<std::u16string, std::int32_t> firstByFace;
};

} // namespace Vantrel::QST
