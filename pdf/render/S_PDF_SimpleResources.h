#pragma once

#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/reader/S_PDF_CachedResource.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/fonts/S_FixedPosSize_Font.h"
#include "pdf/render/shading/C_PDF_Pattern.h"
#include "pdf/render/shading/C_PDF_Shading.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The cached record of a graphics-state dictionary: the dictionary, kept for the drawing that
// interprets it (shadings and patterns have their classes, fonts are the font manager's
// S_FixedPosSize_Font). Owned by the document's caches. One thread.

namespace Vantrel::QST {

struct S_PDF_ExtGState : S_PDF_CachedResource {
    std::unique_ptr<S_PDF_Object> dictionary;
};

} // namespace Vantrel::QST
