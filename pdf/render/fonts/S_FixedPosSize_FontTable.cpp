/*
 * Gives each distinct combination of size, text colour, mark and face name a number, counting from
 * 1. A glyph lookup settles the size, compares its inputs with those of the previous lookup, and
 * only on a difference builds a key and searches the hash map. A key that is not found appends an
 * entry, which is then registered by id, by face name and by key, so these indexes must be updated
 * together.
 */
#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"

#include "pdf/render/fonts/S_FixedPosSize_Font.h"
#include "platform/fonts/FaceSubstitute.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace Vantrel::QST {

namespace {

bool IsSingleQuote(char16_t code) {
    return code >= u'\u2018' && code <= u'\u201B';
}

// Face names are compared once per glyph: as bytes, which the character-wise compare of
// char16_t strings is not.
bool SameText(std::u16string_view a, std::u16string_view b) noexcept {
    // The lengths are compared first, so memcmp never reads past the shorter text.
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

} // namespace

// The shifts keep equal hashes of different fields from cancelling out. A collision costs only a
// comparison, since the map still compares whole keys.
std::size_t S_FixedPosSize_FontTable::KeyHash::operator()(const Key& key) const noexcept {
    return std::hash<double>{}(key.size) ^ (std::hash<std::uint32_t>{}(key.textColour) << 1) ^
           (std::hash<std::u16string>{}(key.faceName) << 2) ^ key.mark;
}

bool S_FixedPosSize_FontTable::LastHit::Matches(const S_FixedPosSize_Font* font,
                                                double size,
                                                std::uint32_t textColour,
                                                bool quoteFromArial) const noexcept {
    if (!valid || font != this->font || size != this->size || textColour != this->textColour ||
        quoteFromArial != this->quoteFromArial) {
        return false;
    }
    // Without a record the key depends only on the inputs already compared. The second face name
    // is not checked because it is not part of the key: a change to it alone leads to the same id.
    return font == nullptr ||
           (static_cast<std::int32_t>(font->kind) == kind && font->mapped == mapped &&
            font->italic == italic && font->mark == mark && SameText(font->faceName, faceName));
}

void S_FixedPosSize_FontTable::LastHit::Remember(const S_FixedPosSize_Font* font,
                                                 double size,
                                                 std::uint32_t textColour,
                                                 bool quoteFromArial,
                                                 std::int32_t id) {
    // Invalid until the face name is copied, in case the copy runs out of memory.
    valid = false;
    this->font = font;
    this->size = size;
    this->textColour = textColour;
    this->quoteFromArial = quoteFromArial;
    this->id = id;
    // For a null record the old fields stay as they were; Matches does not read them when the font
    // is null.
    if (font != nullptr) {
        kind = static_cast<std::int32_t>(font->kind);
        mapped = font->mapped;
        italic = font->italic;
        mark = font->mark;
        faceName = font->faceName;
    }
    valid = true;
}

// The Arial substitution for quotes wins over the record's own name, and an unmapped or null
// record falls back to Times New Roman. The record's mark is kept in all three cases.
S_FixedPosSize_FontTable::Key S_FixedPosSize_FontTable::MakeKey(double size,
                                                                std::uint32_t textColour,
                                                                const S_FixedPosSize_Font* font,
                                                                bool quoteFromArial) {
    Key key{size, textColour, font != nullptr ? font->mark : std::uint8_t{0}, {}};
    if (quoteFromArial) {
        key.faceName = u"Arial";
    } else if (font != nullptr && font->mapped) {
        key.faceName = Vantrel::Platform::Fonts::BoundFaceName(font->faceName);
    } else {
        key.faceName =
            font != nullptr && font->italic ? u"Times New Roman Italic" : u"Times New Roman";
    }
    return key;
}

std::int32_t S_FixedPosSize_FontTable::FindOrAdd(char16_t code,
                                                 double size,
                                                 std::uint32_t textColour,
                                                 S_FixedPosSize_Font* font) {
    using Vantrel::QST::FontKind;
    // Type3 sizes are replaced whatever was passed, and the replacement becomes the last size:
    // 30.0 is looked up as 8.0, and a following 0.5 in another font also takes 8.0.
    if (font != nullptr && font->kind == FontKind::Type3) {
        size = 8.0;
    } else if (size < 1.0) {
        size = lastSize;
    }
    lastSize = size;
    // The wide Unicode face draws its single quotation marks badly; writers get them from Arial.
    const bool quoteFromArial =
        font != nullptr && IsSingleQuote(code) && font->faceName == u"Arial Unicode MS";
    // The character matters only through quoteFromArial, so 'a' followed by 'b' in an unchanged
    // record is answered here.
    if (lastHit.Matches(font, size, textColour, quoteFromArial)) {
        return lastHit.id;
    }
    Key key = MakeKey(size, textColour, font, quoteFromArial);
    std::int32_t id = 0;
    if (const auto found = byKey.find(key); found != byKey.end()) {
        id = found->second;
    } else {
        // An empty second name makes Add repeat the key's face name. An entry that already exists
        // keeps the second name it was created with.
        id = Add(std::move(key),
                 font != nullptr && font->mapped ? font->secondFaceName : std::u16string());
    }
    lastHit.Remember(font, size, textColour, quoteFromArial, id);
    return id;
}

// The caller must have searched byKey first; a duplicate key is not detected here and would get a
// second entry.
std::int32_t S_FixedPosSize_FontTable::Add(Key key, std::u16string secondFaceName) {
    // Grown first, so that the index cannot fall behind the entries when memory runs out.
    if (byId.size() == byId.capacity()) {
        byId.reserve(std::max<std::size_t>(16, byId.capacity() * 2));
    }
    S_FixedPosSize_FontTableEntry& entry = entries.emplace_back();
    // The entry is already counted, so the first one gets id 1 and sits at index 0.
    entry.id = static_cast<std::int32_t>(entries.size());
    entry.size = key.size;
    entry.textColour = key.textColour;
    entry.mark = key.mark;
    entry.faceName = key.faceName;
    entry.secondFaceName = secondFaceName.empty()
                               ? key.faceName
                               : Vantrel::Platform::Fonts::BoundFaceName(secondFaceName);
    byId.push_back(&entry);
    // try_emplace leaves an existing face name alone, so the lowest id with that face stays
    // registered.
    firstByFace.try_emplace(entry.faceName, entry.id);
    // The key is moved from last, because the entry's fields are copied from it above.
    byKey.emplace(std::move(key), entry.id);
    return entry.id;
}

const S_FixedPosSize_FontTableEntry* S_FixedPosSize_FontTable::Find(std::int32_t id) const {
    if (id < 1 || static_cast<std::size_t>(id) > byId.size()) {
        return nullptr;
    }
    return byId[static_cast<std::size_t>(id) - 1];
}

// An entry whose mark is already 1 finds its own key and gets its own id back. The last lookup and
// last size are not touched.
std::int32_t S_FixedPosSize_FontTable::FindOrAddMarked(std::int32_t id) {
    const S_FixedPosSize_FontTableEntry* entry = Find(id);
    if (entry == nullptr) {
        return id;
    }
    Key key{entry->size, entry->textColour, 1, entry->faceName};
    if (const auto found = byKey.find(key); found != byKey.end()) {
        return found->second;
    }
    return Add(std::move(key), entry->secondFaceName);
}

// The view points into the record, so it is valid only while the record lives and its name is
// unchanged.
std::u16string_view S_FixedPosSize_FontTable::FontFaceName(const S_FixedPosSize_Font* font) const {
    return font != nullptr ? std::u16string_view(font->faceName) : std::u16string_view{};
}

const S_FixedPosSize_FontTableEntry*
S_FixedPosSize_FontTable::FindSameFace(const S_FixedPosSize_FontTableEntry& entry) const {
    const auto found = firstByFace.find(entry.faceName);
    return found == firstByFace.end() ? nullptr : Find(found->second);
}

} // namespace Vantrel::QST
