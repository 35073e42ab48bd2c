#pragma once

#include "pdf/render/fonts/CMapLibrary.h"
#include "pdf/render/fonts/EncodingCMap.h"
#include "pdf/render/fonts/ToUnicodeCMap.h"

#include <memory>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Object;

// A Type0 font's Encoding value as a map: a name (built in, or a predefined CMap the library
// finds), or a CMap stream with its UseCMap (a name or another stream). Null when the value is
// neither, the stream cannot be decoded, or a map it uses cannot be had; the font then works
// without a map. One walk (CMaps::S_CMapWalk) covers the whole chain, names and streams alike:
// it stops at CMaps::BasicCMap::kMaxChainDepth and at the first repeat.
[[nodiscard]] std::unique_ptr<CMaps::EncodingCMap> LoadEncodingCMap(const S_PDF_Object* value,
                                                                    C_PDF_ObjectResolver& resolver,
                                                                    CMaps::CMapLibrary& library);

// A font's ToUnicode value (a stream, or a reference to one; a CMap name is accepted too) as a
// map; null as above.
[[nodiscard]] std::unique_ptr<CMaps::ToUnicodeCMap> LoadToUnicodeCMap(
    const S_PDF_Object* value, C_PDF_ObjectResolver& resolver, CMaps::CMapLibrary& library);

} // namespace Vantrel::QST
