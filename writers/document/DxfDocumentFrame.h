#pragma once

#include "writers/document/DxfEntities.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// What a page's DXF file needs around its entities: the drawing's extent (drawing units), its
// unit, and the first handle that no entity took ($HANDSEED).
struct S_DxfFrame {
    S_DxfPoint extentMin;
    S_DxfPoint extentMax;
    bool unitsMM = true;
    std::uint32_t handSeed = 0;
};

// The whole DXF text of one page: HEADER ($ACADVER AC1021, whose readers take the text as
// UTF-8; $DWGCODEPAGE; $HANDSEED; units; extents), TABLES (VPORT, LTYPE, LAYER with the
// layers "0", "T", "P", "H" and "B", STYLE, VIEW, UCS, APPID, DIMSTYLE, BLOCK_RECORD), BLOCKS
// (*Model_Space, *Paper_Space), the entities as given, and OBJECTS (the root dictionary, the
// group and layout dictionaries and the two layouts), then EOF. The frame's own objects use
// fixed handles below kDxfFirstEntityHandle, all hexadecimal. Pure; throws only bad_alloc.
[[nodiscard]] std::string BuildDxfDocument(std::string_view entities, const S_DxfFrame& frame);

} // namespace Vantrel::QST
