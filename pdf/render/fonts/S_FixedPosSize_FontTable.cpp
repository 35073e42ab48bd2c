#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"

#include "pdf/render/fonts/S_FixedPosSize_Font.h"
#include "platform/fonts/FaceSubstitute.h"

#include <functional>

namespace {

bool IsSingleQuote(char16_t code) {
    return code >= u'\u2018' && code <= u'\u201B';
}

} // namespace

std::size_t S_FixedPosSize_FontTable::KeyHash::operator()(const Key& key) const noexcept {
    return std::hash<double>{}(key.size) ^ (std::hash<std::uint32_t>{}(key.textColour) << 1) ^
           (std::hash<std::u16string>{}(key.faceName) << 2) ^ key.mark;
}

std::int32_t S_FixedPosSize_FontTable::FindOrAdd(char16_t code,
                                                 double size,
                                                 std::uint32_t textColour,
                                                 S_FixedPosSize_Font* font) {
    using Vantrel::QST::FontKind;
    if (font != nullptr && font->kind == FontKind::Type3) {
        size = 8.0;
    } else if (size < 1.0) {
        size = lastSize;
    }
    lastSize = size;
    Key key{size, textColour, font != nullptr ? font->mark : std::uint8_t{0}, {}};
    std::u16string second;
    if (font != nullptr && font->mapped) {
        key.faceName = font->faceName;
        second = font->secondFaceName;
    } else {
        key.faceName =
            font != nullptr && font->italic ? u"Times New Roman Italic" : u"Times New Roman";
    }
    // The wide Unicode face draws its single quotation marks badly; writers get them from Arial.
    if (font != nullptr && IsSingleQuote(code) && font->faceName == u"Arial Unicode MS") {
        key.faceName = u"Arial";
    }
    key.faceName = Vantrel::Platform::Fonts::BoundFaceName(key.faceName);
    if (const auto found = byKey.find(key); found != byKey.end()) {
        return found->second;
    }
    return Add(std::move(key), std::move(second));
}

std::int32_t S_FixedPosSize_FontTable::Add(Key key, std::u16string secondFaceName) {
    S_FixedPosSize_FontTableEntry& entry = entries.emplace_back();
    entry.id = static_cast<std::int32_t>(entries.size());
    entry.size = key.size;
    entry.textColour = key.textColour;
    entry.mark = key.mark;
    entry.faceName = key.faceName;
    entry.secondFaceName = secondFaceName.empty()
                               ? key.faceName
                               : Vantrel::Platform::Fonts::BoundFaceName(secondFaceName);
    firstByFace.try_emplace(entry.faceName, entry.id);
    byKey.emplace(std::move(key), entry.id);
    return entry.id;
}

const S_FixedPosSize_FontTableEntry* S_FixedPosSize_FontTable::Find(std::int32_t id) const {
    if (id < 1 || static_cast<std::size_t>(id) > entries.size()) {
        return nullptr;
    }
    return &entries[static_cast<std::size_t>(id) - 1];
}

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

std::u16string_view S_FixedPosSize_FontTable::FontFaceName(const S_FixedPosSize_Font* font) const {
    return font != nullptr ? std::u16string_view(font->faceName) : std::u16string_view{};
}

const S_FixedPosSize_FontTableEntry*
S_FixedPosSize_FontTable::FindSameFace(const S_FixedPosSize_FontTableEntry& entry) const {
    const auto found = firstByFace.find(entry.faceName);
    return found == firstByFace.end() ? nullptr : Find(found->second);
}
