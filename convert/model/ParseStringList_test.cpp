/*
 * Checks which words ParseStringList stores and the count it hands back, one table row per text.
 */
#include "convert/model/ParseStringList.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

TEST(ParseStringListTest, SkipsRepeatedBlanksBetweenWords) {
    struct Case {
        std::u16string text;
        std::int32_t count;
        std::vector<std::u16string> words;
    };
    // Blanks are skipped only after a word, so " lead" starts with an empty word and yields none,
    // while the blanks behind "one" add no further word.
    const Case cases[] = {
        {u"left  right   centre", 3, {u"left", u"right", u"centre"}},
        {u"a b c", 2, {u"a", u"b"}},
        {u"one   ", 3, {u"one"}},
        {u" lead", 2, {}},
        {u"", 1, {}},
        {u"p q r s", 40, {u"p", u"q", u"r"}}, // never more than the strings hold
    };
    for (const Case& c : cases) {
        // Fresh strings for each row, so no word from an earlier row can satisfy a check.
        std::array<std::u16string, 3> strings;
        std::int32_t count = c.count;
        EXPECT_TRUE(ParseStringList(c.text, count, strings));
        ASSERT_EQ(count, static_cast<std::int32_t>(c.words.size()));
        for (std::size_t i = 0; i < c.words.size(); ++i) {
            EXPECT_EQ(strings[i], c.words[i]);
        }
    }
}

} // namespace

} // namespace Vantrel::QST
