/*
 * Turns a resolved shading dictionary into the object that fits its type and feeds that object the
 * dictionary's entries. Read picks the class, fills the fields common to all types, then hands
 * geometry and function to the virtual Set operations, whose versions here do nothing. The colour
 * space and the Domain must be in place before the function, because setting the function
 * evaluates colours at once. ClipToBBox works from the box that Read stored.
 */
#include "pdf/render/shading/C_PDF_Shading.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/colour/PdfFunctionValues.h"
#include "pdf/render/shading/C_PDF_Shading_Type3.h"
#include "platform/gfx/Region.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// A value of the dictionary, resolved; null when absent.
std::unique_ptr<S_PDF_Object>
Entry(const S_PDF_Object& dictionary, std::string_view key, C_PDF_ObjectResolver& resolver) {
    const S_PDF_Object* value = dictionary.Lookup(key);
    return value != nullptr ? resolver.Resolve(value) : nullptr;
}

} // namespace

std::unique_ptr<C_PDF_Shading> C_PDF_Shading::Read(const S_PDF_Object& dictionary,
                                                   std::int32_t objectNumber,
                                                   std::int32_t generation,
                                                   S_PDF_ColorSpaceEntry* colorSpace,
                                                   const S_PDF_FunctionContext& context) {
    C_PDF_ObjectResolver& resolver = context.resolver;
    const std::optional<double> type = ReadNumber(dictionary.Lookup("ShadingType"), resolver);
    std::unique_ptr<C_PDF_Shading> shading;
    // A missing type is an empty optional, which equals neither number, so it ends up in the base
    // just as type 4 does.
    if (type == 2.0) {
        shading = std::make_unique<C_PDF_Shading_Type2>(context, objectNumber, generation, 2);
    } else if (type == 3.0) {
        shading = std::make_unique<C_PDF_Shading_Type3>(context, objectNumber, generation, 3);
    } else {
        shading = std::make_unique<C_PDF_Shading>(context);
    }
    shading->colorSpace = colorSpace;
    // Background is part of the dictionary but not of what is painted.
    if (const std::optional<std::vector<double>> box =
            ReadNumberArray(dictionary.Lookup("BBox"), resolver, 4);
        box && box->size() == 4) {
        for (std::size_t i = 0; i < 4; ++i) {
            shading->bbox[i] = static_cast<float>((*box)[i]);
        }
    }
    if (const auto antiAlias = Entry(dictionary, "AntiAlias", resolver)) {
        shading->antiAlias = antiAlias->Text() == "true" ? 1 : 0;
    }
    // The constructors of the painted types have set 2 or 3 by now, so a negative value means the
    // base, which ignores the entries below.
    if (shading->shadingType < 0) {
        return shading;
    }
    shading->SetCoords(Entry(dictionary, "Coords", resolver).get());
    shading->SetDomain(Entry(dictionary, "Domain", resolver).get());
    // Passed unresolved, unlike its neighbours: the painted types resolve it themselves and keep a
    // clone of the value as given. It has to follow SetDomain, since the end colours are taken at
    // t0 and t1.
    shading->SetFunction(dictionary.Lookup("Function"));
    shading->SetExtend(Entry(dictionary, "Extend", resolver).get());
    return shading;
}

void C_PDF_Shading::SetCoords(const S_PDF_Object* /*coords*/) {}
void C_PDF_Shading::SetDomain(const S_PDF_Object* /*domain*/) {}
void C_PDF_Shading::SetFunction(const S_PDF_Object* /*function*/) {}
void C_PDF_Shading::SetExtend(const S_PDF_Object* /*extend*/) {}

void C_PDF_Shading::ClipToBBox(Platform::Gfx::Region& region) const {
    if (std::find(bbox.begin(), bbox.end(), kUnsetBBox) != bbox.end()) {
        return;
    }
    // The corners may come in any order; the box is the same.
    const float left = std::min(bbox[0], bbox[2]);
    // A BBox of [50 50 10 10] gives left 10, bottom 10 and a width and height of 40.
    const float bottom = std::min(bbox[1], bbox[3]);
    region.Combine(Platform::Gfx::RectF{left, bottom, std::max(bbox[0], bbox[2]) - left,
                                        std::max(bbox[1], bbox[3]) - bottom},
                   Platform::Gfx::CombineMode::Intersect);
}

} // namespace Vantrel::QST
