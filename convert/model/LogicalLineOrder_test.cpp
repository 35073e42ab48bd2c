#include "convert/model/LogicalLineOrder.h"

#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::VisibleTexts;

using Texts = std::vector<std::u16string>;

// Hebrew "שלום" and "עולם", and Arabic "كتاب", in logical order and as drawn (reversed).
const std::u16string kShalom = u"\u05E9\u05DC\u05D5\u05DD";
const std::u16string kShalomDrawn = u"\u05DD\u05D5\u05DC\u05E9";
const std::u16string kOlam = u"\u05E2\u05D5\u05DC\u05DD";
const std::u16string kOlamDrawn = u"\u05DD\u05DC\u05D5\u05E2";
const std::u16string kKitab = u"\u0643\u062A\u0627\u0628";
const std::u16string kKitabDrawn = u"\u0628\u0627\u062A\u0643";

TEST(LogicalLineOrderTest, LinesReadInLogicalOrder) {
    struct Case {
        const char* name;
        Texts drawn;      // one line's items, left to right, brackets as their glyphs show
        Texts read;       // the items afterwards, in list order
        bool rightToLeft; // the line's items are marked as read right to left
    };
    const Case cases[] = {
        {"LatinUntouched", {u"(The", u"fox)"}, {u"(The", u"fox)"}, false},
        {"HebrewWords", {kOlamDrawn, kShalomDrawn}, {kShalom, kOlam}, true},
        // More Latin letters than Hebrew, but the line begins at its right end.
        {"LatinWordInHebrewLine",
         {kOlamDrawn, u"Quillstone", kShalomDrawn},
         {kShalom, u"Quillstone", kOlam},
         true},
        {"ArabicWordInLatinLine",
         {u"The", kKitabDrawn, u"fox", u"jumps"},
         {u"The", kKitab, u"fox", u"jumps"},
         false},
        {"BracketsAndDigits",
         {u"2026", u"(" + kShalomDrawn + u")"},
         {u"(" + kShalom + u")", u"2026"},
         true},
        {"BracketsAsTheTextHoldsThem", {u")" + kShalomDrawn + u"("}, {u"(" + kShalom + u")"}, true},
        {"OneItemOfTwoWords", {kOlamDrawn + u" " + kShalomDrawn}, {kShalom + u" " + kOlam}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        std::vector<S_FixedPosSize_TextItem*> items{&AddItem(page, u"Title", 10.0F, 40.0F)};
        float left = 100.0F;
        for (const std::u16string& text : c.drawn) {
            items.push_back(&AddItem(page, text, left));
            left += 5.0F * static_cast<float>(text.size()) + 8.0F;
        }
        items.push_back(&AddItem(page, u"End", 10.0F, 300.0F));
        LinkItems(page, items);
        PutLinesInLogicalOrder(page);
        Texts expected{u"Title"};
        expected.insert(expected.end(), c.read.begin(), c.read.end());
        expected.push_back(u"End");
        EXPECT_EQ(VisibleTexts(page), expected);
        std::size_t count = 0;
        for (const S_FixedPosSize_TextItem* item = page.items; item != nullptr; item = item->next) {
            EXPECT_EQ(item->next == nullptr || item->next->prev == item, true);
            const bool ownLine = item->baseline == items[1]->baseline;
            EXPECT_EQ(item->rightToLeftLine, ownLine && c.rightToLeft ? 1 : 0);
            ++count;
        }
        EXPECT_EQ(count, items.size());
    }
}

TEST(LogicalLineOrderTest, CharactersKeepTheirPositionsFontsAndSpans) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& word = AddItem(page, kKitabDrawn + u"12", 100.0F);
    word.styleRuns[0] = {0, 1, 1}; // the first two drawn letters raised
    word.styleRunCount = 1;
    LinkItems(page, {&word});
    PutLinesInLogicalOrder(page);
    // Drawn: b a t k 1 2 at x 100 .. 125; read: the digits after the word, in their order.
    EXPECT_EQ(word.Text(), std::u16string_view(u"12" + kKitab));
    const std::vector<float> xs(word.xPositions.begin(), word.xPositions.begin() + 6);
    EXPECT_EQ(xs, (std::vector<float>{120, 125, 115, 110, 105, 100}));
    EXPECT_EQ(word.fontIds[0], 104);
    EXPECT_EQ(word.fontIds[5], 100);
    EXPECT_EQ(word.styleRuns[0].first, 4);
    EXPECT_EQ(word.styleRuns[0].last, 5);
}

TEST(LogicalLineOrderTest, TouchingPiecesOfARightToLeftWordBecomeOneItem) {
    // The first glyph drawn (the word's first letter, at its right end) came to the sink first
    // and started an item of its own, at another size than the rest of the line.
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& first = AddItem(page, kShalomDrawn.substr(3), 115.0F);
    first.meanFontSize = 20.0;
    S_FixedPosSize_TextItem& rest = AddItem(page, kShalomDrawn.substr(0, 3), 100.0F);
    S_FixedPosSize_TextItem& below = AddItem(page, u"next", 100.0F, 120.0F);
    LinkItems(page, {&first, &rest, &below});
    PutLinesInLogicalOrder(page);
    EXPECT_EQ(VisibleTexts(page), (Texts{kShalom, u"next"}));
    EXPECT_EQ(page.ItemCount(), 2U);
    EXPECT_EQ(page.items->next, &below);
    EXPECT_EQ(below.prev, page.items);
    EXPECT_EQ(below.lookBack, page.items);
}

TEST(LogicalLineOrderTest, AHostileLineOfTouchingPiecesMergesWithinABudget) {
    // Twenty thousand touching one-letter items of two sizes: every merge copies the item it
    // grows, so merging stops at the budget and the rest stay items of their own.
    constexpr int kPieces = 20'000;
    S_FixedPosSize_PageContent page = MakePageContent();
    std::vector<S_FixedPosSize_TextItem*> items;
    for (int i = 0; i < kPieces; ++i) {
        S_FixedPosSize_TextItem& piece =
            AddItem(page, kShalomDrawn.substr(i % 4, 1), 100.0F + 5.0F * static_cast<float>(i));
        piece.meanFontSize = i % 2 == 0 ? 10.0 : 20.0;
        items.push_back(&piece);
    }
    LinkItems(page, items);
    PutLinesInLogicalOrder(page);
    EXPECT_GT(page.ItemCount(), 1000U);
    EXPECT_LT(page.ItemCount(), static_cast<std::size_t>(kPieces));
    std::size_t characters = 0;
    for (const S_FixedPosSize_TextItem* item = page.items; item != nullptr; item = item->next) {
        characters += static_cast<std::size_t>(item->length);
    }
    EXPECT_EQ(characters, static_cast<std::size_t>(kPieces));
}

TEST(LogicalLineOrderTest, HiddenItemsAndOtherLinesStayInPlace) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& left = AddItem(page, kOlamDrawn, 100.0F);
    S_FixedPosSize_TextItem& hidden = AddItem(page, u"...", 130.0F);
    hidden.empty = 1;
    S_FixedPosSize_TextItem& right = AddItem(page, kShalomDrawn, 150.0F);
    S_FixedPosSize_TextItem& below = AddItem(page, kShalomDrawn, 100.0F, 120.0F);
    LinkItems(page, {&left, &hidden, &right, &below});
    PutLinesInLogicalOrder(page);
    EXPECT_EQ(page.items, &right);
    EXPECT_EQ(right.next, &hidden);
    EXPECT_EQ(hidden.next, &left);
    EXPECT_EQ(left.next, &below);
    EXPECT_EQ(below.prev, &left);
    EXPECT_EQ(below.Text(), std::u16string_view(kShalom));
}

} // namespace
} // namespace Vantrel::QST
