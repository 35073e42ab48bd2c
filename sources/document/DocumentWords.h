#pragma once

#include "sources/document/C_Document.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// The words of a drawn page: each text item cut at its blanks, in item order, with a box in the
// item's page units (display points). An upright word's box runs from its first character's x
// to where the next character starts (the item's ink end for its last word), and from the
// item's top to a quarter of its height below the baseline, so descenders are hit too. A turned
// word's box bounds the same rectangle turned about its baseline by the item's angle. Pictures
// and empty items give none. The walk is bounded by the content's item count.
[[nodiscard]] std::vector<S_DocumentWord> WordsOfPage(const S_FixedPosSize_PageContent& content);

// The first word whose box holds the point (edges included).
[[nodiscard]] std::optional<std::size_t> WordAt(std::span<const S_DocumentWord> words,
                                                S_PagePoint point);
// The words whose boxes meet the rectangle (edges included; its corners in either order).
[[nodiscard]] std::vector<std::size_t> WordsIn(std::span<const S_DocumentWord> words,
                                               S_PageRect rect);

} // namespace Vantrel::QST
