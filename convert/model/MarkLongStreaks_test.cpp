/*
 * Runs the word-parallel streak search and a plain column-by-column reference over the same
 * pseudo-random grids and requires equal results. A case first builds its steps, with rows and
 * stretch counts that rise, then draws the bits of its columns, then compares the two outputs word
 * for word. One generator with a fixed seed serves the cases in turn, so the data repeats from run
 * to run, but adding, resizing or reordering a case changes what the later ones draw.
 */
#include "convert/model/MarkLongStreaks.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace Vantrel::QST {

namespace {

// Columns are packed 64 to a word from the lowest bit up. With two words per step, column 70 of
// step 3 is bit 6 of word 7.
bool Bit(const std::vector<std::uint64_t>& rows, std::size_t words, std::size_t step, int column) {
    return ((rows[step * words + static_cast<std::size_t>(column) / 64] >> (column % 64)) & 1U) !=
           0;
}

// Column by column: find each streak, then mark all of it when it is long.
std::vector<std::uint64_t> MarkOneColumnAtATime(const std::vector<S_StreakStep>& steps,
                                                const std::vector<std::uint64_t>& bits,
                                                std::size_t words,
                                                int columns,
                                                std::int32_t minRows,
                                                std::int32_t minStretches) {
    std::vector<std::uint64_t> marked(bits.size(), 0);
    for (int column = 0; column < columns; ++column) {
        std::size_t first = 0;
        while (first < steps.size()) {
            if (!Bit(bits, words, first, column)) {
                ++first;
                continue;
            }
            std::size_t last = first;
            // A step that does not continue closes the streak even when the next step has the bit
            // set. The size test has to precede Bit, which would otherwise read past the last
            // step.
            while (steps[last].continues && last + 1 < steps.size() &&
                   Bit(bits, words, last + 1, column)) {
                ++last;
            }
            const bool isLong =
                steps[last].endRow - steps[first].firstRow >= minRows &&
                steps[last].stretchesAtEnd - steps[first].stretchesBefore >= minStretches;
            for (std::size_t step = first; isLong && step <= last; ++step) {
                marked[step * words + static_cast<std::size_t>(column) / 64] |= std::uint64_t{1}
                                                                                << (column % 64);
            }
            // The run was taken to its full length, so judging it once is enough; a later start
            // inside it would only find a shorter part of the same streak.
            first = last + 1;
        }
    }
    return marked;
}

// Steps with rising rows and stretch counts, some that do not continue, and columns whose bits
// stay set for long or short stretches of steps.
TEST(MarkLongStreaksTest, MatchesAWalkDownEachColumn) {
    std::mt19937 random(17);
    struct Case {
        const char* name;
        int steps;
        int columns;
        int breakPct; // chance that a step does not continue
        int flipPct;  // chance that a column's bit changes from one step to the next
        std::int32_t minRows;
        std::int32_t minStretches;
    };
    // The column counts matter as much as the rates: 64 fills one word exactly, 65 spills a single
    // bit into a second word. A breakPct of 100 leaves streaks of one step only, and 100000 rows
    // are out of reach of 50 steps.
    constexpr Case kCases[] = {
        {"NoSteps", 0, 10, 0, 10, 5, 2},         {"OneStep", 1, 70, 0, 10, 1, 0},
        {"LongRuns", 80, 130, 0, 3, 200, 16},    {"Segments", 80, 130, 8, 3, 100, 8},
        {"ShortRuns", 120, 64, 2, 40, 40, 4},    {"EveryStepAlone", 40, 65, 100, 5, 1, 1},
        {"WideWindow", 200, 200, 1, 2, 300, 30}, {"NothingLong", 50, 100, 0, 5, 100000, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::size_t words = (static_cast<std::size_t>(c.columns) + 63) / 64;
        std::vector<S_StreakStep> steps;
        std::int32_t row = std::uniform_int_distribution<std::int32_t>(0, 10)(random);
        std::int32_t stretches = 0;
        for (int step = 0; step < c.steps; ++step) {
            S_StreakStep own;
            own.firstRow = row;
            own.stretchesBefore = stretches;
            const bool gap = std::uniform_int_distribution<int>(0, 2)(random) != 0;
            own.endRow = row + std::uniform_int_distribution<std::int32_t>(1, 6)(random);
            own.stretchesAtEnd = stretches + (gap ? 1 : 0);
            // The last step must not continue, because MarkLongStreaks may read the bits of the
            // step after one that does.
            own.continues = step + 1 < c.steps &&
                            std::uniform_int_distribution<int>(0, 99)(random) >= c.breakPct;
            // A step that continues hands its endRow and stretch count straight to the next one.
            // After a break, 1 to 9 rows are skipped and one more stretch is counted.
            row =
                own.endRow + (own.continues ? 0 : std::uniform_int_distribution<int>(1, 9)(random));
            stretches = own.stretchesAtEnd + (own.continues ? 0 : 1);
            steps.push_back(own);
        }
        std::vector<std::uint64_t> bits(steps.size() * words, 0);
        for (int column = 0; column < c.columns; ++column) {
            bool set = std::uniform_int_distribution<int>(0, 1)(random) != 0;
            for (std::size_t step = 0; step < steps.size(); ++step) {
                if (std::uniform_int_distribution<int>(0, 99)(random) < c.flipPct) {
                    set = !set;
                }
                bits[step * words + static_cast<std::size_t>(column) / 64] |=
                    std::uint64_t{set ? 1U : 0U} << (column % 64);
            }
        }
        // Whole words can be compared because the unused high bits of the last word are zero in
        // the input and stay zero in both results.
        EXPECT_EQ(MarkLongStreaks(steps, bits, words, c.minRows, c.minStretches),
                  MarkOneColumnAtATime(steps, bits, words, c.columns, c.minRows, c.minStretches));
    }
}

} // namespace

} // namespace Vantrel::QST
