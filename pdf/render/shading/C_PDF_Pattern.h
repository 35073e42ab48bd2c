#pragma once

#include "pdf/reader/S_PDF_CachedResource.h"

#include <array>
#include <cstdint>
#include <span>

namespace Vantrel::QST {

class C_PDF_Shading;
struct S_PDF_ExtGState;
struct S_PDF_Object;

// A pattern dictionary as the document's pattern cache keeps it: its type and Matrix (pattern
// space to the default space of the page), and through the Set operations what its type reads
// (a shading pattern's shading, a tiling pattern's cell). The base ignores what its type does
// not read. Owned by the pattern cache. One thread; throws only bad_alloc.
class C_PDF_Pattern : public S_PDF_CachedResource {
  public:
    C_PDF_Pattern() = default;
    ~C_PDF_Pattern() override = default;
    C_PDF_Pattern(const C_PDF_Pattern&) = delete;
    C_PDF_Pattern& operator=(const C_PDF_Pattern&) = delete;

    virtual void SetShading(C_PDF_Shading* /*shading*/, S_PDF_ExtGState* /*extGState*/) {}
    virtual void SetTypes(std::int32_t /*paintType*/, std::int32_t /*tilingType*/) {}
    virtual void SetBBox(const S_PDF_Object* /*box*/) {}
    virtual void SetStep(double /*xStep*/, double /*yStep*/) {}
    virtual void SetContent(std::span<const std::uint8_t> /*bytes*/) {}

    // Six numbers of a Matrix array; identity for null or an array of another length.
    void SetMatrix(const S_PDF_Object* matrixArray);

    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    std::int32_t patternType = -1;
    std::array<float, 6> matrix{1, 0, 0, 1, 0, 0};
};

// PatternType 2: paints its shading (borrowed from the shading cache, which outlives the
// pattern cache) with the pattern's Matrix, with its own graphics state when it has one.
class C_PDF_ShadingPattern final : public C_PDF_Pattern {
  public:
    void SetShading(C_PDF_Shading* given, S_PDF_ExtGState* state) override {
        shading = given;
        extGState = state;
    }

    C_PDF_Shading* shading = nullptr;
    S_PDF_ExtGState* extGState = nullptr;
};

} // namespace Vantrel::QST
