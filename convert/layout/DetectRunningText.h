#pragma once

#include <cstdint>
#include <span>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// Recognises running text inside table groups 0 to lastGroup: a group of more than four table-line
// items that are nearly all words (not numbers) and mostly start with a small letter or a sign.
// Its items get runningText 1, and the narrower ones are widened (inkEnd) to the group's mean
// width so that their centres line up with the rest.
void DetectRunningText(std::span<S_FixedPosSize_TextItem* const> items, std::int32_t lastGroup);

} // namespace Vantrel::QST
