/*
 * Checks the text search against a slow but simple search over the whole document, then checks
 * page reading, stopping and the failure table. AllHits lists each match in document order; the
 * tests derive from it what Find must return in either direction, including the step round the
 * document's end. One test follows the matches of chosen documents in a full circle, another tries
 * each start place of small random documents. Page text comes from lambdas, so no real document is
 * needed.
 */
#include "app/view/TextSearch.h"

#include <gtest/gtest.h>
#include <random>

namespace Vantrel::QST {
namespace {

using Pages = std::vector<std::vector<std::u32string>>;

// The lambda holds its own copy of the pages, so the search does not depend on the caller's. Pages
// count from 1, the vector from 0.
C_TextSearch SearchOver(const Pages& pages) {
    return C_TextSearch(static_cast<std::int32_t>(pages.size()), [pages](std::int32_t page) {
        return pages[static_cast<std::size_t>(page - 1)];
    });
}

// The brute-force oracle: the whole document's text (each word and each page end followed by
// one blank), every position compared character by character, folded without case.
std::vector<S_TextHit> AllHits(const Pages& pages, std::u32string pattern, bool caseSensitive) {
    // The blanks are mapped here without NormalisedBlanks, so that step is checked independently.
    // Folding is the search's own, so both sides compare letters alike.
    const auto fold = [caseSensitive](char32_t c) {
        if (c == U'\t' || c == U'\n' || c == 0xA0) {
            c = U' ';
        }
        return caseSensitive ? c : C_TextSearch::Folded(c);
    };
    std::u32string text;
    // Runs in step with `text`, giving the page and offset of each character. Pages "ab" and "c"
    // give the text "ab c " with places (1,0), (1,1), (1,2), (2,0), (2,1).
    std::vector<std::pair<std::int32_t, std::size_t>> where;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::size_t offset = 0;
        for (const std::u32string& word : pages[p]) {
            // The blank after a page's last word also stands for the page's end; a page without
            // words adds nothing, so matches run straight over it.
            for (const char32_t c : word + U" ") {
                text += fold(c);
                where.emplace_back(static_cast<std::int32_t>(p + 1), offset++);
            }
        }
    }
    for (char32_t& c : pattern) {
        c = fold(c);
    }
    std::vector<S_TextHit> hits;
    // The start moves by one each time, so overlapping matches are all listed. The length is added
    // to `at` rather than taken from the text's size, which would wrap round for a pattern longer
    // than the text.
    for (std::size_t at = 0; !pattern.empty() && at + pattern.size() <= text.size(); ++at) {
        if (text.compare(at, pattern.size(), pattern) == 0) {
            hits.push_back({where[at].first, where[at].second, pattern.size()});
        }
    }
    return hits;
}

// Every hit once, in order, going round from page 1 (forwards) or from the end (backwards),
// then the first again.
std::vector<S_TextHit> HitsGoingRound(C_TextSearch& search,
                                      std::u32string_view pattern,
                                      bool caseSensitive,
                                      SearchDirection direction,
                                      std::size_t count) {
    std::vector<S_TextHit> hits;
    // Backwards, the huge offset is cut to the length of the last page, so the search starts at
    // the document's end.
    S_TextPosition from = direction == SearchDirection::Forward
                              ? S_TextPosition{1, 0}
                              : S_TextPosition{search.PageCount(), std::u32string::npos};
    // One search more than there are matches, to show that the circle closes on the first one.
    for (std::size_t i = 0; i <= count; ++i) {
        const std::optional<S_TextHit> hit = search.Find(pattern, caseSensitive, direction, from);
        if (!hit) {
            break;
        }
        hits.push_back(*hit);
        // Forwards, a match at the start place itself counts, so the next search begins one
        // further on or it would find the same match again. Backwards, the start place is excluded
        // and can be used as it is.
        from = {hit->page, direction == SearchDirection::Forward ? hit->offset + 1 : hit->offset};
    }
    return hits;
}

struct SearchCase {
    const char* name;
    Pages pages;
    std::u32string pattern;
    bool caseSensitive;
};

// Matches within words, over word ends and page ends, overlapping ones, one in the whole
// document, none; Latin, Greek and Cyrillic letters with and without case.
TEST(TextSearch, AgreesWithTheBruteForceOracle) {
    // The first page reads "Alpha beta aa " and the second "aaa Gamma ", so "aa aaa" starts on
    // page 1 at offset 11 and ends on page 2. The empty third page lets "gamma σοφια" start on
    // page 2 and end on page 4.
    const Pages mixed = {{U"Alpha", U"beta", U"aa"},
                         {U"aaa", U"Gamma"},
                         {},
                         {U"ΣΟΦΙΑ", U"Москва", U"alpha"},
                         {U"a", U"b", U"A", U"B"}};
    // The last case would match if the text ran on from the document's end to its beginning; the
    // search goes round, but a single match does not.
    const std::vector<SearchCase> cases = {
        {"word inside", mixed, U"lph", false},
        {"with case", mixed, U"Alpha", true},
        {"without case", mixed, U"ALPHA", false},
        {"overlapping", mixed, U"aa", false},
        {"over a word end", mixed, U"a b", false},
        {"over a page end", mixed, U"aa aaa", true},
        {"over an empty page", mixed, U"gamma σοφια", false},
        {"greek folded", mixed, U"σοφια", false},
        {"greek with case", mixed, U"σοφια", true},
        {"cyrillic folded", mixed, U"МОСКВА", false},
        {"tab and no-break space are blanks", mixed, U"beta\taa\u00A0aaa", false},
        {"one in the document", mixed, U"Москва", true},
        {"none", mixed, U"zeta", false},
        {"pattern longer than the document", {{U"ab"}}, U"ab ab ab", false},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<S_TextHit> expected = AllHits(c.pages, c.pattern, c.caseSensitive);
        for (const SearchDirection direction :
             {SearchDirection::Forward, SearchDirection::Backward}) {
            // A new search for each direction, so neither works on text the other has already
            // read.
            C_TextSearch search = SearchOver(c.pages);
            std::vector<S_TextHit> found =
                HitsGoingRound(search, c.pattern, c.caseSensitive, direction, expected.size());
            std::vector<S_TextHit> wanted = expected;
            if (direction == SearchDirection::Backward) {
                std::reverse(wanted.begin(), wanted.end());
            }
            // For "aa" without case the matches are (1,11), (2,0) and (2,1); forwards the expected
            // list ends with (1,11) again, backwards with (2,1). Without matches both lists stay
            // empty.
            if (!wanted.empty()) {
                // Round once, then the first hit again.
                wanted.push_back(wanted.front());
            }
            EXPECT_EQ(found, wanted);
        }
    }
}

// Random documents of a few short words: from every start place, the next hit forwards and
// backwards is the oracle's nearest one in the document's cyclic order.
TEST(TextSearch, NextHitFromAnyPlaceIsTheOraclesNearest) {
    // A fixed seed gives the same sequence of random numbers in each run, so a failing round can
    // be repeated.
    std::mt19937 random(42);
    // Words of just two letters make repeated beginnings, overlaps and matches across words
    // frequent.
    const std::vector<std::u32string> vocabulary = {U"a", U"ab", U"Ab", U"ba", U"aab", U"b"};
    for (int round = 0; round < 30; ++round) {
        Pages pages(1 + random() % 4);
        for (auto& page : pages) {
            // Between 0 and 4 words, so empty pages occur, and so can a document without text.
            page.resize(random() % 5);
            for (auto& word : page) {
                word = vocabulary[random() % vocabulary.size()];
            }
        }
        const std::u32string pattern =
            std::vector<std::u32string>{U"a", U"ab", U"a a", U"ba b", U"AB"}[random() % 5];
        const bool caseSensitive = random() % 2 == 0;
        const std::vector<S_TextHit> hits = AllHits(pages, pattern, caseSensitive);
        C_TextSearch search = SearchOver(pages);
        for (std::int32_t page = 1; page <= static_cast<std::int32_t>(pages.size()); ++page) {
            const std::size_t length = search.PageText(page).size();
            // The offset equal to the length is tried as well: nothing on the page starts there or
            // later, so a forward search must go on to the following pages.
            for (std::size_t offset = 0; offset <= length; ++offset) {
                const auto key = [](const S_TextHit& h) { return std::pair(h.page, h.offset); };
                const std::pair<std::int32_t, std::size_t> here(page, offset);
                std::optional<S_TextHit> next;
                std::optional<S_TextHit> previous;
                // The list is in document order, so the first match at or after the place is the
                // next one, and the last match strictly before it is the previous one. With
                // matches at (1,0) and (2,1), the place (2,1) gives (2,1) forwards and (1,0)
                // backwards.
                for (const S_TextHit& hit : hits) {
                    if (!next && key(hit) >= here) {
                        next = hit;
                    }
                    if (key(hit) < here) {
                        previous = hit;
                    }
                }
                // Nothing ahead means going round to the first match, and nothing behind to the
                // last, so with a single match both directions find it.
                if (!next && !hits.empty()) {
                    next = hits.front();
                }
                if (!previous && !hits.empty()) {
                    previous = hits.back();
                }
                EXPECT_EQ(
                    search.Find(pattern, caseSensitive, SearchDirection::Forward, {page, offset}),
                    next)
                    << "round " << round << " page " << page << " offset " << offset;
                EXPECT_EQ(
                    search.Find(pattern, caseSensitive, SearchDirection::Backward, {page, offset}),
                    previous)
                    << "round " << round << " page " << page << " offset " << offset;
            }
        }
    }
}

// A page's text is asked for once however many searches read it; the poll is told each page
// the search moves to and can stop it.
TEST(TextSearch, ReadsEachPageOnceAndStopsWhenThePollSaysSo) {
    // Declared before the search, whose lambda counts into it by reference.
    std::vector<int> reads(12, 0);
    C_TextSearch search(12, [&reads](std::int32_t page) {
        ++reads[static_cast<std::size_t>(page - 1)];
        return std::vector<std::u32string>{page == 12 ? U"needle" : U"hay"};
    });
    // The search ignores case, so the folded text made in the first round has to serve the later
    // ones too.
    for (int i = 0; i < 3; ++i) {
        const std::optional<S_TextHit> hit =
            search.Find(U"needle", false, SearchDirection::Forward, {1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->page, 12);
    }
    EXPECT_EQ(reads, std::vector<int>(12, 1));
    std::vector<std::int32_t> told;
    // The count leaves out the start page, so 1 to 5 stand for pages 2 to 6. The answer to 5 is
    // false, and Find returns before it scans page 6, far from the match on page 12.
    const auto stopAtFive = [&told](std::int32_t scanned) {
        told.push_back(scanned);
        return scanned < 5;
    };
    EXPECT_FALSE(search.Find(U"needle", false, SearchDirection::Forward, {1, 0}, stopAtFive));
    EXPECT_TRUE(search.Stopped());
    EXPECT_EQ(told, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

TEST(TextSearch, FailureTableIsTheLongestBorder) {
    EXPECT_EQ(FailureTable(U"abab"), (std::vector<std::ptrdiff_t>{-1, 0, 0, 1, 2}));
    // For "aaa", entry 3 tries k = 2, and pattern[2] equals pattern[1], so it stays 2: after a
    // match the scan needs just one more "a" for the next.
    EXPECT_EQ(FailureTable(U"aaa"), (std::vector<std::ptrdiff_t>{-1, 0, 1, 2}));
}

} // namespace
} // namespace Vantrel::QST
