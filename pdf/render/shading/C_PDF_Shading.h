#pragma once

#include "pdf/reader/S_PDF_CachedResource.h"
#include "pdf/render/colour/C_PDF_Function.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantrel::Platform::Gfx {
class Region;
}

namespace Vantrel::QST {

struct S_PDF_ColorSpaceEntry;
struct S_PDF_Object;

// A shading dictionary as the document's shading cache keeps it: its type, colour space,
// BBox and AntiAlias for every type, and through the Set operations the geometry and colour
// function of the types that are painted (axial and radial, see C_PDF_Shading_Type2). Other
// types are kept as this base, without geometry, and paint nothing. Owned by the cache;
// borrows the colour-space entry (owned by the colour-space cache, which outlives it) and the
// function context. One thread; throws only bad_alloc.
class C_PDF_Shading : public S_PDF_CachedResource {
  public:
    // A BBox value that was never read.
    static constexpr float kUnsetBBox = -1000000.0f;

    explicit C_PDF_Shading(const S_PDF_FunctionContext& context) : context(context) {}
    ~C_PDF_Shading() override = default;
    C_PDF_Shading(const C_PDF_Shading&) = delete;
    C_PDF_Shading& operator=(const C_PDF_Shading&) = delete;

    // Reads a resolved shading dictionary (or stream): an axial or radial shading with its
    // entries, or this base for the other types. `colorSpace` is the entry of its ColorSpace
    // (DeviceGray when it cannot be read). A missing or unusable entry keeps its default.
    [[nodiscard]] static std::unique_ptr<C_PDF_Shading> Read(const S_PDF_Object& dictionary,
                                                             std::int32_t objectNumber,
                                                             std::int32_t generation,
                                                             S_PDF_ColorSpaceEntry* colorSpace,
                                                             const S_PDF_FunctionContext& context);

    // The geometry entries of the painted types; the base ignores them. Values are resolved.
    virtual void SetCoords(const S_PDF_Object* coords);
    virtual void SetDomain(const S_PDF_Object* domain);
    virtual void SetFunction(const S_PDF_Object* function);
    virtual void SetExtend(const S_PDF_Object* extend);

    // Intersects the region (in the shading's space) with the BBox; without a BBox (any of
    // its four values unset) the region is left as it is.
    void ClipToBBox(Platform::Gfx::Region& region) const;

    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    std::int32_t shadingType = -1; // 2 or 3 for the painted types, -1 for the others
    std::int32_t functionType = -1;
    std::uint8_t antiAlias = 0;
    std::array<float, 4> bbox{kUnsetBBox, kUnsetBBox, kUnsetBBox, kUnsetBBox};
    S_PDF_ColorSpaceEntry* colorSpace = nullptr;

  protected:
    S_PDF_FunctionContext context;
};

} // namespace Vantrel::QST
