#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantrel::QST {

// Renumbers 1-based numbers (rows, columns) so the unused ones leave no gaps: each used number is
// lowered by the count of unused numbers below it. Numbers outside 1 to the highest number are
// not renumbered. The table only reaches as far as numbers are used, so a huge highest number
// costs nothing. One thread.
class C_NumberCompactor {
  public:
    // `highest`: the greatest number that counts; `uses`: how many numbers will be marked at most.
    C_NumberCompactor(std::int32_t highest, std::size_t uses);

    void MarkUsed(std::int32_t number);
    // The number with the unused ones below it taken out; unchanged when outside the range.
    [[nodiscard]] std::int32_t Compacted(std::int32_t number);

  private:
    std::int32_t highest;
    std::vector<std::int32_t> used;   // the used numbers, sorted once marking is done
    std::vector<std::int32_t> unique; // distinct used numbers, ascending
    bool sorted = false;
};

} // namespace Vantrel::QST
