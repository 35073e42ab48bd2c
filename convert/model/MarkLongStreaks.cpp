#include "convert/model/MarkLongStreaks.h"

#include <algorithm>
#include <cassert>

namespace Vantrel::QST {

namespace {

constexpr std::uint64_t kAllColumns = ~std::uint64_t{0};

// The AND of the bit rows of a window of steps [low, high] whose ends only move forward, kept as
// two stacks: the older steps as suffix ANDs up to a split, the newer ones as one running AND.
// Each step's row enters the suffixes once, so a walk over n steps costs O(n) row operations
// whatever the window's length.
class WindowAnd {
  public:
    WindowAnd(std::span<const std::uint64_t> bits, std::size_t words, std::size_t steps)
        : bits(bits), words(words), suffix(steps * words), newer(words, kAllColumns) {}

    // Steps enter in order, each once.
    void Push(std::size_t step) {
        high = step;
        const std::span<const std::uint64_t> row = Row(step);
        for (std::size_t word = 0; word < words; ++word) {
            newer[word] &= row[word];
        }
    }

    // Moves the window's start to low (never back, never past the last step pushed).
    void DropBefore(std::size_t low) {
        assert(low >= start && low <= high);
        start = low;
        if (start < split) {
            return;
        }
        // The older stack ran out: every step of the window moves into it.
        std::copy_n(Row(high).begin(), words, Suffix(high).begin());
        for (std::size_t step = high; step-- > start;) {
            const std::span<const std::uint64_t> row = Row(step);
            const std::span<const std::uint64_t> later = Suffix(step + 1);
            const std::span<std::uint64_t> own = Suffix(step);
            for (std::size_t word = 0; word < words; ++word) {
                own[word] = row[word] & later[word];
            }
        }
        split = high + 1;
        std::fill(newer.begin(), newer.end(), kAllColumns);
    }

    // The AND of the window's rows into out.
    void Read(std::span<std::uint64_t> out) const {
        const std::span<const std::uint64_t> older = Suffix(start);
        for (std::size_t word = 0; word < words; ++word) {
            out[word] = older[word] & newer[word];
        }
    }

  private:
    [[nodiscard]] std::span<const std::uint64_t> Row(std::size_t step) const {
        return bits.subspan(step * words, words);
    }
    [[nodiscard]] std::span<const std::uint64_t> Suffix(std::size_t step) const {
        return std::span<const std::uint64_t>(suffix).subspan(step * words, words);
    }
    [[nodiscard]] std::span<std::uint64_t> Suffix(std::size_t step) {
        return std::span<std::uint64_t>(suffix).subspan(step * words, words);
    }

    std::span<const std::uint64_t> bits;
    std::size_t words;
    std::vector<std::uint64_t> suffix; // per step, the AND of its row and the rows up to split
    std::vector<std::uint64_t> newer;  // the AND of the rows from split to high
    std::size_t start = 0;
    std::size_t split = 0;
    std::size_t high = 0;
};

// Whether a streak from step first to a step ending at last's endRow is long.
bool IsLong(const S_StreakStep& first,
            const S_StreakStep& last,
            std::int32_t minRows,
            std::int32_t minStretches) {
    return std::int64_t{last.endRow} - first.firstRow >= minRows &&
           std::int64_t{last.stretchesAtEnd} - first.stretchesBefore >= minStretches;
}

} // namespace

std::vector<std::uint64_t> MarkLongStreaks(std::span<const S_StreakStep> steps,
                                           std::span<const std::uint64_t> bits,
                                           std::size_t words,
                                           std::int32_t minRows,
                                           std::int32_t minStretches) {
    std::vector<std::uint64_t> marked(steps.size() * words, 0);
    const auto rowOf = [words](auto& rows, std::size_t step) {
        return std::span(rows).subspan(step * words, words);
    };
    WindowAnd window(bits, words, steps.size());
    // Streaks that start at a step before longFrom are long when they end at the current step;
    // both only grow, as the steps' rows and stretch counts rise.
    std::size_t longFrom = 0;
    std::size_t segmentStart = 0;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        window.Push(step);
        while (longFrom <= step && IsLong(steps[longFrom], steps[step], minRows, minStretches)) {
            ++longFrom;
        }
        const bool anyLong = longFrom > segmentStart;
        window.DropBefore(anyLong ? longFrom - 1 : segmentStart);
        if (anyLong) {
            // A column set through the window and not in the next step ends a long streak here.
            const std::span<std::uint64_t> ending = rowOf(marked, step);
            window.Read(ending);
            if (steps[step].continues) {
                const std::span<const std::uint64_t> next = rowOf(bits, step + 1);
                for (std::size_t word = 0; word < words; ++word) {
                    ending[word] &= ~next[word];
                }
            }
        }
        if (!steps[step].continues) {
            segmentStart = step + 1;
        }
    }
    // Back up each long streak from its last step to its first.
    for (std::size_t step = steps.size(); step-- > 0;) {
        if (step + 1 == steps.size() || !steps[step].continues) {
            continue;
        }
        const std::span<std::uint64_t> own = rowOf(marked, step);
        const std::span<const std::uint64_t> later = rowOf(marked, step + 1);
        const std::span<const std::uint64_t> row = rowOf(bits, step);
        for (std::size_t word = 0; word < words; ++word) {
            own[word] |= later[word] & row[word];
        }
    }
    return marked;
}

} // namespace Vantrel::QST
