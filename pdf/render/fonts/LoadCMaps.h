#pragma once

#include "pdf/render/fonts/EncodingCMap.h"
#include "pdf/render/fonts/ToUnicodeCMap.h"

#include <memory>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Object;

// A Type0 font's Encoding value as a map: a built-in name, or a CMap stream (with its UseCMap,
// a name or another stream). Null when the value is neither, the stream cannot be decoded, or
// its usecmap cannot be had; the font then works without a map. Chains of UseCMap streams stop
// at CMaps::BasicCMap::kMaxChainDepth and at the first repeat.
[[nodiscard]] std::unique_ptr<CMaps::EncodingCMap> LoadEncodingCMap(const S_PDF_Object* value,
                                                                    C_PDF_ObjectResolver& resolver,
                                                                    const S_PDF_Limits& limits);

// A font's ToUnicode value (a stream, or a reference to one; the name of a built-in map is
// accepted too) as a map; null as above.
[[nodiscard]] std::unique_ptr<CMaps::ToUnicodeCMap> LoadToUnicodeCMap(
    const S_PDF_Object* value, C_PDF_ObjectResolver& resolver, const S_PDF_Limits& limits);

} // namespace Vantrel::QST
