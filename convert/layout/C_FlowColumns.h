#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// One column of a flow block, twips: the first x and the right edge of its items.
struct S_FlowColumn {
    std::int64_t left = 0;
    std::int64_t right = 0;
    [[nodiscard]] std::int64_t Width() const { return right - left; }
};

// The columns of a flow block in left-to-right order, with the heading pairs (two column
// indexes that a heading or block break links, so the two are not merged). Columns are 0-based
// here; the block's items carry them 1-based in flowColumn, which every change of the columns
// renumbers through the items passed in. At most kMaxColumns columns and kMaxPairs pairs; more
// are refused. One thread.
class C_FlowColumns {
  public:
    static constexpr std::size_t kMaxColumns = 100;
    static constexpr std::size_t kMaxPairs = 199;

    [[nodiscard]] std::size_t Count() const { return columns.size(); }
    [[nodiscard]] const S_FlowColumn& operator[](std::size_t k) const { return columns.at(k); }
    [[nodiscard]] const std::vector<S_FlowColumn>& All() const { return columns; }

    // Inserts a column at `at` (0 to Count()); false, and nothing changed, at kMaxColumns.
    bool
    Insert(std::size_t at, S_FlowColumn column, std::span<S_FixedPosSize_TextItem* const> items);
    // Widens column k to take in left..right.
    void Widen(std::size_t k, std::int64_t left, std::int64_t right);
    // Joins columns a..b (either order) into the lower one, which takes the higher one's right;
    // the columns between disappear (JoinTwoColumns).
    void Join(std::size_t a, std::size_t b, std::span<S_FixedPosSize_TextItem* const> items);
    // Drops the columns that none of the items is in and renumbers the rest (CompactColumns).
    void Compact(std::span<S_FixedPosSize_TextItem* const> items);

    // Records that columns a and b must not be merged; a pair of one column is no pair.
    void AddPair(std::size_t a, std::size_t b);
    [[nodiscard]] bool Tied(std::size_t a, std::size_t b) const;
    // Whether a pair links two columns of first..last.
    [[nodiscard]] bool TiedWithin(std::size_t first, std::size_t last) const;
    [[nodiscard]] bool HasPairs() const { return !pairs.empty(); }

  private:
    // Renumbers items and pairs through a map from old to new 0-based index.
    void Renumber(const std::vector<std::size_t>& newIndex,
                  std::span<S_FixedPosSize_TextItem* const> items);

    std::vector<S_FlowColumn> columns;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
};

} // namespace Vantrel::QST
