#pragma once

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <tuple>

namespace Vantrel::Testing {

// A font table for tests: one id per (face name, size, colour, mark), counted from 1, with the
// face name of each font record the test made (MakeFont). Fonts are opaque tokens owned by the
// table; the model never looks inside one.
class FakeFontTable final : public QST::IFontTable {
  public:
    // A font record whose face is `faceName`, valid for the table's life.
    QST::S_FixedPosSize_Font* MakeFont(std::u16string faceName) {
        tokens.emplace_back();
        auto* font = reinterpret_cast<QST::S_FixedPosSize_Font*>(&tokens.back());
        faces[font] = std::move(faceName);
        return font;
    }
    // The id of a plain entry of that face, size and colour, made when new.
    std::int32_t Add(double size, std::uint32_t textColour = 0, std::u16string faceName = u"") {
        return Lookup(std::move(faceName), size, textColour, 0);
    }

    std::int32_t FindOrAdd(char16_t /*code*/,
                           double size,
                           std::uint32_t textColour,
                           QST::S_FixedPosSize_Font* font) override {
        return Lookup(std::u16string(FontFaceName(font)), size, textColour, 0);
    }
    const QST::S_FixedPosSize_FontTableEntry* Find(std::int32_t id) const override {
        if (id < 1 || static_cast<std::size_t>(id) > entries.size()) {
            return nullptr;
        }
        return &entries[static_cast<std::size_t>(id - 1)];
    }
    std::int32_t FindOrAddMarked(std::int32_t id) override {
        const QST::S_FixedPosSize_FontTableEntry* entry = Find(id);
        if (entry == nullptr) {
            return id;
        }
        ++markedCalls;
        return Lookup(entry->faceName, entry->size, entry->textColour, 1);
    }
    std::u16string_view FontFaceName(const QST::S_FixedPosSize_Font* font) const override {
        const auto found = faces.find(font);
        return found != faces.end() ? std::u16string_view(found->second) : std::u16string_view{};
    }

    int markedCalls = 0;

  private:
    std::int32_t
    Lookup(std::u16string faceName, double size, std::uint32_t textColour, std::uint8_t mark) {
        auto key = std::make_tuple(faceName, size, textColour, mark);
        if (const auto found = ids.find(key); found != ids.end()) {
            return found->second;
        }
        const auto id = static_cast<std::int32_t>(entries.size() + 1);
        entries.push_back({.id = id,
                           .size = size,
                           .textColour = textColour,
                           .mark = mark,
                           .faceName = faceName,
                           .secondFaceName = faceName});
        ids.emplace(std::move(key), id);
        return id;
    }

    std::deque<std::byte> tokens;
    std::map<const QST::S_FixedPosSize_Font*, std::u16string> faces;
    std::deque<QST::S_FixedPosSize_FontTableEntry> entries;
    std::map<std::tuple<std::u16string, double, std::uint32_t, std::uint8_t>, std::int32_t> ids;
};

} // namespace Vantrel::Testing
