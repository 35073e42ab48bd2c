#pragma once

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace qst::testing {

// A font table for tests of the page model, which cannot see the renderer's font records: a
// "font" is a handle made here that names a face (the model never reads through the pointer).
// One entry per (face, size, colour, mark), ids from 1 in order of creation, the entry's size
// being the glyph height asked for.
class FakeFontTable final : public IFontTable {
  public:
    // A font handle of that face, valid as long as the table.
    S_FixedPosSize_Font* AddFont(std::u16string face) {
        faces.push_back(std::move(face));
        return reinterpret_cast<S_FixedPosSize_Font*>(&faces.back());
    }

    std::int32_t FindOrAdd(char16_t /*code*/,
                           double size,
                           std::uint32_t textColour,
                           S_FixedPosSize_Font* font) override {
        return FindOrAddEntry(FaceOf(font), size, textColour, 0);
    }
    const S_FixedPosSize_FontTableEntry* Find(std::int32_t id) const override {
        if (id < 1 || static_cast<std::size_t>(id) > entries.size()) {
            return nullptr;
        }
        return &entries[static_cast<std::size_t>(id - 1)];
    }
    std::int32_t FindOrAddMarked(std::int32_t id) override {
        const S_FixedPosSize_FontTableEntry* entry = Find(id);
        if (entry == nullptr) {
            return id;
        }
        return FindOrAddEntry(entry->faceName, entry->size, entry->textColour, 1);
    }
    std::u16string_view FontFaceName(const S_FixedPosSize_Font* font) const override {
        return font != nullptr ? std::u16string_view(FaceOf(font)) : std::u16string_view{};
    }

    [[nodiscard]] std::size_t EntryCount() const { return entries.size(); }

  private:
    static const std::u16string& FaceOf(const S_FixedPosSize_Font* font) {
        static const std::u16string kDefaultFace = u"Times New Roman";
        return font != nullptr ? *reinterpret_cast<const std::u16string*>(font) : kDefaultFace;
    }

    std::int32_t FindOrAddEntry(const std::u16string& face,
                                double size,
                                std::uint32_t textColour,
                                std::uint8_t mark) {
        for (const S_FixedPosSize_FontTableEntry& entry : entries) {
            if (entry.faceName == face && entry.size == size && entry.textColour == textColour &&
                entry.mark == mark) {
                return entry.id;
            }
        }
        S_FixedPosSize_FontTableEntry& entry = entries.emplace_back();
        entry.id = static_cast<std::int32_t>(entries.size());
        entry.size = size;
        entry.textColour = textColour;
        entry.mark = mark;
        entry.faceName = face;
        entry.secondFaceName = face;
        return entry.id;
    }

    std::deque<std::u16string> faces;
    std::deque<S_FixedPosSize_FontTableEntry> entries;
};

} // namespace qst::testing
