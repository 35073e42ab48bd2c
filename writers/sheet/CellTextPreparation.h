#pragma once

#include "convert/model/NumberRecognition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantrel::QST {

// The changes an item's text goes through before it is written as a cell, in this order. Each
// keeps `fontIds` (one per character, or empty) in step with the text. Pure; any thread.

// A number followed by a minus (bTrailMinusesExcel) gets the minus in front: scanning back from
// the end, blanks and signs are passed over up to a "-" (or U+2212 with `courierMinus`, the
// minus of a cell font that sets one); a letter or digit first means there is none. The text
// before it must read as a number (also blank-grouped, or European with europeanNumbers).
void MoveTrailingMinusToFront(std::u16string& text,
                              std::vector<std::int32_t>& fontIds,
                              bool europeanNumbers,
                              bool courierMinus,
                              NumberConventions conventions);

// European numbers (bEuropNumbers): "." and "," change places so that the number tests read
// them; a text that is no European number stays.
void SwapEuropeanSeparators(std::u16string& text);

// A number grouped by blanks loses its blanks.
void DropBlanksOfGroupedNumber(std::u16string& text,
                               std::vector<std::int32_t>& fontIds,
                               NumberConventions conventions);

} // namespace Vantrel::QST
