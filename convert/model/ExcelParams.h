#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Vantrel::QST {

// The custom-Excel parameters of a document or of one column template of a page: header and
// footer lines, the column lines with their type codes ("D" data, "-" left out, other codes text
// columns) and the split settings. Field names are the element names of the template file.
// A plain copyable value.
struct ExcelParams {
    static constexpr int kMaxVLines = 250;

    std::int32_t YHLine1 = 12;
    std::int32_t YHLine2 = 12;
    std::int32_t KVLines = -1;
    std::int32_t XShiftEvenPages = 0;
    std::array<std::int32_t, kMaxVLines> aVLines{};
    std::array<std::u16string, kMaxVLines> aVLineTypes{};
    std::int32_t iVLinesSplit = 0;
    std::int32_t iKSpacesToCutTokens = 1;
    // Column templates of a page only: the y from which the template applies.
    std::int32_t top = 0;
};

} // namespace Vantrel::QST
