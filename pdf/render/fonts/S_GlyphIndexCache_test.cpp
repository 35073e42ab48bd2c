/*
 * Checks that the cache tells unknown codes from stored ones, keeps code lengths apart and stays
 * within its bound.
 */
#include "pdf/render/fonts/S_GlyphIndexCache.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

TEST(SGlyphIndexCacheTest, SimpleCodesAreKnownOnlyOnceAdded) {
    S_GlyphIndexCache cache;
    EXPECT_FALSE(cache.FindSimple(65));
    cache.AddSimple(65, 36);
    cache.AddSimple(0, 0);
    EXPECT_EQ(cache.FindSimple(65), 36u);
    EXPECT_EQ(cache.FindSimple(0), 0u) << "a .notdef answer is kept like any other";
    EXPECT_FALSE(cache.FindSimple(66));
}

TEST(SGlyphIndexCacheTest, CodesOfOtherLengthsStayApart) {
    S_GlyphIndexCache cache;
    // The same value is stored with two lengths and must give two independent answers.
    cache.AddCode(0x41, 1, {7, 0x41});
    cache.AddCode(0x41, 2, {9, 0x300});
    EXPECT_EQ(cache.FindCode(0x41, 1), (S_GlyphRef{7, 0x41}));
    EXPECT_EQ(cache.FindCode(0x41, 2), (S_GlyphRef{9, 0x300}));
    EXPECT_FALSE(cache.FindCode(0x41, 3));
    // Lengths 0 and 5 are outside the accepted range, so both calls are ignored and the count
    // stays at 2.
    cache.AddCode(0x41, 0, {1, 1});
    cache.AddCode(0x41, S_GlyphIndexCache::kMaxCodeBytes + 1, {1, 1});
    EXPECT_FALSE(cache.FindCode(0x41, 0));
    EXPECT_FALSE(cache.FindCode(0x41, S_GlyphIndexCache::kMaxCodeBytes + 1));
    EXPECT_EQ(cache.CodeCount(), 2u);
}

TEST(SGlyphIndexCacheTest, CodeMapIsBounded) {
    S_GlyphIndexCache cache;
    for (std::uint32_t code = 0; code < S_GlyphIndexCache::kMaxCodes; ++code) {
        cache.AddCode(code, 2, {code, code});
    }
    EXPECT_EQ(cache.CodeCount(), S_GlyphIndexCache::kMaxCodes);
    // 65536 no longer fits in two bytes, hence length 3. The full map is emptied before this code
    // is stored, which leaves one entry and loses code 1.
    cache.AddCode(S_GlyphIndexCache::kMaxCodes, 3, {5, 6});
    EXPECT_EQ(cache.CodeCount(), 1u) << "one past the bound starts again";
    EXPECT_EQ(cache.FindCode(S_GlyphIndexCache::kMaxCodes, 3), (S_GlyphRef{5, 6}));
    EXPECT_FALSE(cache.FindCode(1, 2));
}

} // namespace
} // namespace Vantrel::QST
