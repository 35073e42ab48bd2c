#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::QST {

// One step of a column walk down the character grid (one band of text rows), as the streak
// search sees it. Rows are grid rows; stretches count the empty-line stretches above a row.
struct S_StreakStep {
    std::int32_t firstRow = 0;        // where a streak that starts at this step starts
    std::int32_t stretchesBefore = 0; // stretches above firstRow
    std::int32_t endRow = 0;          // one past the last row of a streak that ends at this step
    std::int32_t stretchesAtEnd = 0;  // stretches above endRow, a stretch it ends in included
    bool continues = false;           // a streak at this step may go on into the next one
};

// Finds long streaks in every column at once. bits holds one row of column bits (words words)
// per step; a column's streak is a run of consecutive steps with its bit set that does not go
// past a step that does not continue. A streak is long when, from its first step's firstRow to
// its last step's endRow, it spans at least minRows rows and minStretches stretches. Returns,
// per step, the columns whose long streak takes in that step (same layout as bits). Steps must
// have rising rows and stretch counts; the work is linear in steps times words.
[[nodiscard]] std::vector<std::uint64_t> MarkLongStreaks(std::span<const S_StreakStep> steps,
                                                         std::span<const std::uint64_t> bits,
                                                         std::size_t words,
                                                         std::int32_t minRows,
                                                         std::int32_t minStretches);

} // namespace Vantrel::QST
