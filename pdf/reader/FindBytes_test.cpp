/*
 * Checks FindBytes with a table of texts, start positions and words, covering repeated words, a
 * word cut off at the end, and starts at or past the end.
 */
#include "pdf/reader/FindBytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(FindBytes, GivesTheFirstOccurrenceAtOrAfterTheStartOrTheSize) {
    struct Case {
        std::string_view bytes;
        std::size_t from;
        std::string_view word;
        std::size_t expected;
    };
    // The search matches bytes, not whole words: from 5, past the "obj" at 4, the next match is at
    // 13, inside "endobj". The last case gives its length, 9, because a view of the bare literal
    // would end at the NUL after "a".
    const Case cases[] = {
        {"endobj", 0, "endobj", 0},
        {"1 0 obj 5 endobj 2 0 obj", 0, "obj", 4},
        {"1 0 obj 5 endobj 2 0 obj", 5, "obj", 13},
        {"1 0 obj 5 endobj 2 0 obj", 14, "obj", 21},
        {"1 0 obj 5 endobj 2 0 obj", 22, "obj", 24},  // none left: the size
        {"stream data endstrea", 0, "endstream", 20}, // cut short at the end
        {"abc", 3, "c", 3},                           // at the end
        {"abc", 99, "a", 3},                          // past the end
        {"", 0, "trailer", 0},
        {std::string_view("a\0trailer", 9), 0, "trailer", 2}, // NUL bytes are data
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = Bytes(c.bytes);
        EXPECT_EQ(FindBytes(bytes, c.from, c.word), c.expected)
            << '"' << c.bytes << "\" from " << c.from << " for " << c.word;
    }
}

} // namespace
} // namespace Vantrel::QST
