#pragma once

#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/colour/C_PDF_FunctionSet.h"
#include "pdf/render/shading/C_PDF_Shading.h"
#include "platform/gfx/Brush.h"

#include <memory>
#include <vector>

namespace Vantrel::Platform::Gfx {
class Region;
struct RectF;
} // namespace Vantrel::Platform::Gfx

namespace Vantrel::QST {

// An axial shading: colours along the axis from (x0, y0) at t0 to (x1, y1) at t1, constant
// across it, with the end colours going on beyond an end that extends. The colour function
// (one function, or an array of one function per colour component) is evaluated into the end
// colours when it is set, and into the gradient stops that the drawing paints with when they
// are first asked for (a drawing that paints nothing, as a text extraction's, never pays for
// them); the loaded functions are let go after each, so a shading holds no sample table, only
// the function's value. Sampled functions blend between their grid points
// here, so a ramp built from a few samples is smooth rather than banded. A function that cannot be
// loaded or evaluated leaves opaque black to opaque white. Also the base of the radial shading,
// which reads six Coords. Owned by the shading cache. One thread.
class C_PDF_Shading_Type2 : public C_PDF_Shading {
  public:
    static constexpr Platform::Gfx::Argb kBlack = 0xFF000000;
    static constexpr Platform::Gfx::Argb kWhite = 0xFFFFFFFF;

    C_PDF_Shading_Type2(const S_PDF_FunctionContext& context,
                        std::int32_t objectNumber,
                        std::int32_t generation,
                        std::int32_t shadingType);

    void SetCoords(const S_PDF_Object* coords) override;
    void SetDomain(const S_PDF_Object* domain) override;
    void SetFunction(const S_PDF_Object* function) override;
    void SetExtend(const S_PDF_Object* extend) override;

    // Splits the parts of `clip` before the start and after the end of the axis off into
    // `before` and `after` (new regions), removing them from `clip`; all in the shading's
    // space. `area` (same space) is what the parts must cover at least. False, changing
    // nothing, for an axis of no length.
    [[nodiscard]] bool SplitExtendRegions(Platform::Gfx::Region& clip,
                                          Platform::Gfx::Region& before,
                                          Platform::Gfx::Region& after,
                                          const Platform::Gfx::RectF& area) const;

    // Stops from the start colour (0) to the end colour (1) that follow the function within a
    // few levels per channel: two for a linear blend, more for curves and stitched ramps.
    // Made on the first call, over the Domain the function was set with.
    [[nodiscard]] const std::vector<Platform::Gfx::GradientStop>& Stops();

    double t0 = 0.0;
    double t1 = 1.0;
    std::uint8_t extendStart = 0;
    std::uint8_t extendEnd = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Platform::Gfx::Argb startColour = kBlack;
    Platform::Gfx::Argb endColour = kWhite;

  private:
    // The colour at position s from 0 (t0) to 1 (t1) of the Domain, opaque ARGB.
    [[nodiscard]] Platform::Gfx::Argb ColourAt(double s);
    [[nodiscard]] bool LoadFunctions(const S_PDF_Object& function);
    [[nodiscard]] bool Evaluate(double t, std::array<double, 4>& out);
    void MakeStops();
    void DropFunctions();

    std::unique_ptr<C_PDF_FunctionSet> functionSet;
    std::vector<std::unique_ptr<C_PDF_FunctionSet>> componentFunctions;
    std::vector<Platform::Gfx::GradientStop> stops;
    // The function value the stops are made from (null: none could be loaded), with the Domain
    // in force when it was set; cleared once the stops are made.
    std::unique_ptr<S_PDF_Object> pendingFunction;
    double pendingT0 = 0.0;
    double pendingT1 = 1.0;
};

} // namespace Vantrel::QST
