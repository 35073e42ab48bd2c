/*
 * Stands in for the font table in tests: entries are put in by hand under chosen ids and looked up
 * by id, while the other lookups give fixed answers.
 */
#pragma once

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"

#include <map>
#include <string>

namespace Vantrel::Testing {

// A font table of hand-made entries, for output built from the writer's pieces.
class FakeFonts final : public QST::IFontTable {
  public:
    // Adding an id again replaces its entry.
    void Add(std::int32_t id, std::u16string face, double size, std::uint32_t colour = 0) {
        QST::S_FixedPosSize_FontTableEntry entry;
        entry.id = id;
        entry.size = size;
        entry.textColour = colour;
        entry.faceName = std::move(face);
        entries[id] = entry;
    }
    // Adds nothing, so Find(0) gives null unless a test added id 0.
    std::int32_t FindOrAdd(char16_t, double, std::uint32_t, QST::S_FixedPosSize_Font*) override {
        return 0;
    }
    // The pointer stays valid while more ids are added, since map nodes do not move.
    const QST::S_FixedPosSize_FontTableEntry* Find(std::int32_t id) const override {
        const auto found = entries.find(id);
        return found != entries.end() ? &found->second : nullptr;
    }
    std::int32_t FindOrAddMarked(std::int32_t id) override { return id; }
    std::u16string_view FontFaceName(const QST::S_FixedPosSize_Font*) const override { return {}; }

  private:
    std::map<std::int32_t, QST::S_FixedPosSize_FontTableEntry> entries;
};

} // namespace Vantrel::Testing
