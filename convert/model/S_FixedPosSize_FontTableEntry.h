#pragma once

#include <cstdint>
#include <string>

namespace Vantrel::QST {

// One entry of a conversion document's font table: a face name at one size in one text colour,
// plain or underlined. Ids count from 1 in order of creation. A plain value; the table that
// hands it out keeps it at a stable address for the document's life.
struct S_FixedPosSize_FontTableEntry {
    std::int32_t id = 0;
    double size = 0.0;
    std::uint32_t textColour = 0;  // as the caller gave it
    std::uint8_t mark = 0;         // 1 for the underlined variant
    std::u16string faceName;       // at most 63 units
    std::u16string secondFaceName; // the installed family that matched, or the face name
};

} // namespace Vantrel::QST
