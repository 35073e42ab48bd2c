/*
 * Supplies a document with no pages and a small fixed font table, for code that needs fonts looked
 * up by id but no page content. The constructor fills the table and hands it to the base class's
 * fontTable; both page getters return null.
 */
#pragma once

#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"

#include <memory>
#include <vector>

namespace Vantrel::QST::Testing {

// A font table of fixed entries.
class FixedFontTable : public IFontTable {
  public:
    std::vector<S_FixedPosSize_FontTableEntry> entries;
    // Stores nothing and answers 0, an id that SheetTestDocument's table does not hold, so Find(0)
    // there returns null.
    std::int32_t FindOrAdd(char16_t, double, std::uint32_t, S_FixedPosSize_Font*) override {
        return 0;
    }
    // The first entry with the id wins. The pointer leads into entries, so adding to that vector
    // later can leave it dangling.
    const S_FixedPosSize_FontTableEntry* Find(std::int32_t id) const override {
        for (const auto& entry : entries) {
            if (entry.id == id) {
                return &entry;
            }
        }
        return nullptr;
    }
    std::int32_t FindOrAddMarked(std::int32_t id) override { return id; }
    std::u16string_view FontFaceName(const S_FixedPosSize_Font*) const override { return {}; }
};

// A document without pages whose font table holds font 1, Arial 12 in red, and font 2, white
// Courier 6 underlined.
class SheetTestDocument : public C_Minimal_4_Conversion_Document {
  public:
    SheetTestDocument() {
        auto table = std::make_unique<FixedFontTable>();
        table->entries.push_back({1, 12.0, 0xFF0000U, 0, u"Arial", u"Arial"});
        table->entries.push_back({2, 6.0, 0xFFFFFFU, 1, u"Courier", u"Courier"});
        // Filled before the move, because the local pointer is empty afterwards.
        fontTable = std::move(table);
    }
    void ReleaseCaches(bool) override {}
    C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPage(std::int32_t, std::int32_t) override {
        return nullptr;
    }
    C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPageWithResources(std::int32_t,
                                                                      std::int32_t) override {
        return nullptr;
    }
};

} // namespace Vantrel::QST::Testing
