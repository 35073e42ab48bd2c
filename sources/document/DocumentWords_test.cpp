/*
 * Checks the point and rectangle searches on two hand-made words, ten units apart on one line, so
 * no page has to be drawn.
 */
#include "sources/document/DocumentWords.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

std::vector<S_DocumentWord> TwoWords() {
    return {{"left", {10, 10, 30, 20}, 0}, {"right", {40, 10, 60, 20}, 0}};
}

TEST(DocumentWordsTest, PointFindsTheWordUnderIt) {
    const auto words = TwoWords();
    struct Case {
        const char* name;
        S_PagePoint point;
        std::optional<std::size_t> found;
    };
    // {40, 20} is the lower left corner of the second box, so the case fails if either edge stops
    // counting as inside.
    const Case cases[] = {
        {"Inside", {20, 15}, 0},
        {"OnEdge", {40, 20}, 1},
        {"Between", {35, 15}, std::nullopt},
        {"Above", {20, 5}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordAt(words, c.point), c.found);
    }
}

TEST(DocumentWordsTest, RectangleFindsTheWordsItMeetsWithCornersInEitherOrder) {
    const auto words = TwoWords();
    EXPECT_EQ(WordsIn(words, {25, 12, 45, 14}), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(WordsIn(words, {45, 14, 25, 12}), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(WordsIn(words, {50, 0, 70, 30}), (std::vector<std::size_t>{1}));
    // From 31 to 39 lies strictly within the gap from 30 to 40; a side at 30 or 40 would already
    // touch a word.
    EXPECT_TRUE(WordsIn(words, {31, 10, 39, 20}).empty());
}

} // namespace

} // namespace Vantrel::QST
