/*
 * Checks how MoveGraphicItemsAmongText relinks a page's list, using small hand-built lists and no
 * document or output. Each test owns its items in a vector in their starting order and links them
 * by raw pointers, so a move changes the links but not the vector. Order can therefore turn a
 * relinked list back into names by matching addresses to vector positions.
 */
#include "writers/document/AnchoredGraphics.h"

#include "convert/model/S_FixedPosSize_TextItem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

// An item of a test list: its name, whether it is a picture, its top, and its column zone and
// zone position.
struct Entry {
    std::string name;
    bool picture = false;
    float top = 0;
    // Copied to the item's section; 0 leaves the item outside column zones.
    std::int32_t zone = 0;
    // Copied to flowMark: 1 marks the zone's first item, the only one of a zone that a picture may
    // be put before.
    std::int32_t zonePosition = 0;
};

// The names of the list from `first`, following the links both ways (they must agree).
std::string Order(const S_FixedPosSize_TextItem* first,
                  const std::vector<std::unique_ptr<S_FixedPosSize_TextItem>>& items,
                  const std::vector<Entry>& entries) {
    std::string names;
    const S_FixedPosSize_TextItem* previous = nullptr;
    for (const S_FixedPosSize_TextItem* u = first; u != nullptr; u = u->next) {
        // The head must have a null prev, so a move that takes the old head away has to clear the
        // link back to it.
        EXPECT_EQ(u->prev, previous);
        previous = u;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].get() == u) {
                names += (names.empty() ? "" : " ") + entries[i].name;
            }
        }
    }
    return names;
}

TEST(AnchoredGraphicsTest, PicturesMoveBeforeTheFirstTextBelowTheirTop) {
    struct Case {
        const char* what;
        std::vector<Entry> list;
        const char* expected;
    };
    // In the two-picture case G1 (200) skips A (50) and B (150) and lands before C (250); G2
    // (100), now the head, then lands before B, which gives A G2 B G1 C.
    const Case cases[] = {
        {"between two lines",
         {{"G", true, 100}, {"A", false, 50}, {"B", false, 150}, {"C", false, 300}},
         "A G B C"},
        {"above the first line: stays", {{"G", true, 10}, {"A", false, 50}}, "G A"},
        {"below every line: at the end", {{"G", true, 400}, {"A", false, 50}}, "A G"},
        {"a line at the picture's very top comes first",
         {{"G", true, 150}, {"A", false, 50}, {"B", false, 150}, {"C", false, 200}},
         "A B G C"},
        {"two pictures, each at its place",
         {{"G1", true, 200},
          {"G2", true, 100},
          {"A", false, 50},
          {"B", false, 150},
          {"C", false, 250}},
         "A G2 B G1 C"},
        {"not inside a column zone",
         {{"G", true, 100},
          {"A", false, 50},
          {"Z1", false, 120, 1, 1},
          {"Z2", false, 140, 1, 3},
          {"B", false, 150}},
         "A G Z1 Z2 B"},
        {"passes a zone's later items",
         {{"G", true, 125},
          {"A", false, 50},
          {"Z1", false, 120, 1, 1},
          {"Z2", false, 140, 1, 3},
          {"B", false, 150}},
         "A Z1 Z2 G B"},
        {"pictures only: the order stays", {{"G1", true, 300}, {"G2", true, 100}}, "G1 G2"},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<S_FixedPosSize_TextItem>> items;
        for (const Entry& e : c.list) {
            auto& item = items.emplace_back(
                std::make_unique<S_FixedPosSize_TextItem>(72, e.top + 10, 200, e.top, 0));
            item->isGraphic = e.picture ? 1 : 0;
            item->selected = 1;
            item->section = e.zone;
            item->flowMark = e.zonePosition;
            // The new item is already in the vector, so its predecessor is at size() - 2.
            if (items.size() >= 2) {
                items[items.size() - 2]->next = item.get();
                item->prev = items[items.size() - 2].get();
            }
        }
        // One more than the item count, so the list's end is reached within the budget.
        const S_FixedPosSize_TextItem* head =
            MoveGraphicItemsAmongText(items.front().get(), items.size() + 1);
        EXPECT_EQ(Order(head, items, c.list), c.expected) << c.what;
    }
}

TEST(AnchoredGraphicsTest, AListLongerThanItsBudgetKeepsItsOrder) {
    std::vector<std::unique_ptr<S_FixedPosSize_TextItem>> items;
    for (const float top : {400.0F, 50.0F, 150.0F}) {
        auto& item = items.emplace_back(
            std::make_unique<S_FixedPosSize_TextItem>(72, top + 10, 200, top, 0));
        // Counted after the insertion, so only the first item becomes a picture.
        item->isGraphic = items.size() == 1 ? 1 : 0;
        if (items.size() >= 2) {
            items[items.size() - 2]->next = item.get();
            item->prev = items[items.size() - 2].get();
        }
    }
    // With a budget of 2 the count stops before the third item, so the picture at 400 stays first
    // instead of going to the end.
    EXPECT_EQ(MoveGraphicItemsAmongText(items.front().get(), 2), items.front().get());
    EXPECT_EQ(items.front()->next, items[1].get());
}

} // namespace
} // namespace Vantrel::QST
