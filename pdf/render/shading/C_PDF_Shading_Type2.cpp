/*
 * Reads the entries of an axial shading, turns its function into gradient stops, and cuts a clip
 * at the ends of the axis. SetFunction loads the function, takes the two end colours through
 * ColourAt and stores a clone with the current Domain; the first Stops call loads that clone and
 * lets MakeStops sample it. Evaluate and ColourAt work on whichever functions are loaded at that
 * moment, so they follow the function only between LoadFunctions and DropFunctions.
 * SplitExtendRegions stands apart from this and needs only the coordinates.
 */
#include "pdf/render/shading/C_PDF_Shading_Type2.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/colour/PdfFunctionValues.h"
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/Matrix.h"
#include "platform/gfx/Region.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vantrel::QST {

using namespace Platform::Gfx;

namespace {

// Samples of the function along the Domain before the stops are thinned out: enough that a
// stitched ramp's bends land within a pixel or two of a page-wide gradient.
constexpr int kSamples = 256;
// Channel levels by which a straight stop may miss the function.
constexpr int kStopTolerance = 2;

int Channel(Argb colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

// Blends all four channels, alpha included, and rounds to the nearest level: from 0 to 255 at f =
// 0.5 gives 127.5, which becomes 128.
Argb Mix(Argb a, Argb b, double f) {
    Argb out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double v = Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * f;
        out |= static_cast<Argb>(std::lround(v)) << shift;
    }
    return out;
}

bool Near(Argb a, Argb b) {
    for (int shift = 0; shift < 32; shift += 8) {
        // Each channel is judged alone: a difference of 2 still passes, 3 in one channel fails the
        // colour.
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > kStopTolerance) {
            return false;
        }
    }
    return true;
}

// The rectangle (in axis units: u along the axis from 0 to 1, v across it) mapped into the
// shading's space as a region.
Region AxisRegion(const Matrix& axis, RectF rect) {
    GraphicsPath path;
    path.AddRectangle(rect);
    path.Transform(axis);
    return Region(path);
}

} // namespace

C_PDF_Shading_Type2::C_PDF_Shading_Type2(const S_PDF_FunctionContext& context,
                                         std::int32_t number,
                                         std::int32_t gen,
                                         std::int32_t type)
    : C_PDF_Shading(context) {
    objectNumber = number;
    generation = gen;
    shadingType = type;
    stops = {{0.0f, startColour}, {1.0f, endColour}};
}

void C_PDF_Shading_Type2::SetCoords(const S_PDF_Object* coords) {
    const std::optional<std::vector<double>> values = ReadNumberArray(coords, context.resolver, 4);
    // Without exactly four numbers the end points keep their values, by default all 0; that is an
    // axis of no length, which SplitExtendRegions refuses.
    if (!values || values->size() != 4) {
        return;
    }
    x0 = static_cast<float>((*values)[0]);
    y0 = static_cast<float>((*values)[1]);
    x1 = static_cast<float>((*values)[2]);
    y1 = static_cast<float>((*values)[3]);
}

void C_PDF_Shading_Type2::SetDomain(const S_PDF_Object* domain) {
    // Reset first, so that an absent, short or non-finite Domain leaves 0 to 1 and not an earlier
    // one.
    t0 = 0.0;
    t1 = 1.0;
    const std::optional<std::vector<double>> values = ReadNumberArray(domain, context.resolver, 2);
    if (values && values->size() == 2 && std::isfinite((*values)[0]) &&
        std::isfinite((*values)[1])) {
        t0 = (*values)[0];
        t1 = (*values)[1];
    }
}

void C_PDF_Shading_Type2::SetExtend(const S_PDF_Object* extend) {
    extendStart = extendEnd = 0;
    if (extend == nullptr || !extend->Is(PdfType::Array)) {
        return;
    }
    const S_PDF_Object* first = extend->firstChild.get();
    if (first == nullptr) {
        return;
    }
    // An array with a single element sets only the start; the end stays 0.
    extendStart = first->Text() == "true" ? 1 : 0;
    if (first->next != nullptr) {
        extendEnd = first->next->Text() == "true" ? 1 : 0;
    }
}

// Fills either functionSet or componentFunctions, never both, provided that both were dropped
// beforehand. A failure can leave some of them filled, so the caller has to call DropFunctions
// after a false.
bool C_PDF_Shading_Type2::LoadFunctions(const S_PDF_Object& function) {
    const std::unique_ptr<S_PDF_Object> resolved = context.resolver.Resolve(&function);
    if (!resolved->Is(PdfType::Array)) {
        if (const S_PDF_Object* type = resolved->Lookup("FunctionType")) {
            functionType = static_cast<std::int32_t>(type->GetInteger().value_or(-1));
        }
        functionSet = std::make_unique<C_PDF_FunctionSet>(context);
        return functionSet->LoadValue(&function);
    }
    // One single-output function per colour component.
    std::size_t count = 0;
    for (const S_PDF_Object* element = resolved->firstChild.get(); element != nullptr;
         element = element->next.get()) {
        // A fifth element fails the whole array, as there are four component slots; an empty array
        // fails at the end.
        if (++count > 4) {
            return false;
        }
        auto set = std::make_unique<C_PDF_FunctionSet>(context);
        if (!set->LoadValue(element)) {
            return false;
        }
        componentFunctions.push_back(std::move(set));
    }
    return count > 0;
}

void C_PDF_Shading_Type2::DropFunctions() {
    functionSet.reset();
    componentFunctions.clear();
}

void C_PDF_Shading_Type2::SetFunction(const S_PDF_Object* function) {
    DropFunctions();
    pendingFunction.reset();
    const bool loaded = function != nullptr && LoadFunctions(*function);
    if (!loaded) {
        DropFunctions();
    }
    // With nothing loaded these calls return black and white, so a failed function needs no branch
    // of its own.
    startColour = ColourAt(0.0);
    endColour = ColourAt(1.0);
    DropFunctions();
    // Two stops stand for the ramp until the stops are asked for; a function that did not
    // load keeps them.
    stops = {{0.0f, startColour}, {1.0f, endColour}};
    if (loaded) {
        pendingFunction = function->CloneValue();
        // t0 and t1 are public and may change before the stops are made, so the Domain is saved
        // beside the function.
        pendingT0 = t0;
        pendingT1 = t1;
    }
}

const std::vector<GradientStop>& C_PDF_Shading_Type2::Stops() {
    if (pendingFunction == nullptr) {
        return stops;
    }
    // Moving the value out leaves pendingFunction null, so later calls return the finished stops,
    // even when the load below fails.
    const std::unique_ptr<S_PDF_Object> function = std::move(pendingFunction);
    // ColourAt reads t0 and t1, so the saved Domain is swapped in for the sampling and the current
    // one put back afterwards.
    const double domainStart = std::exchange(t0, pendingT0);
    const double domainEnd = std::exchange(t1, pendingT1);
    if (!LoadFunctions(*function)) {
        DropFunctions();
    }
    MakeStops();
    DropFunctions();
    t0 = domainStart;
    t1 = domainEnd;
    return stops;
}

bool C_PDF_Shading_Type2::Evaluate(double t, std::array<double, 4>& out) {
    // Components that the function does not give stay at -1; outputs beyond the fourth are
    // dropped.
    out.fill(-1.0);
    const double inputs[] = {t};
    if (functionSet != nullptr) {
        const int count = functionSet->EvaluateSmooth(inputs);
        const std::span<const double> given = functionSet->Outputs();
        for (std::size_t i = 0; i < out.size() && i < static_cast<std::size_t>(count); ++i) {
            out[i] = given[i];
        }
        return count > 0;
    }
    for (std::size_t i = 0; i < componentFunctions.size(); ++i) {
        // One component that fails makes the whole colour fail, so no half-filled colour is used.
        if (componentFunctions[i]->EvaluateSmooth(inputs) <= 0) {
            return false;
        }
        out[i] = componentFunctions[i]->Outputs()[0];
    }
    return !componentFunctions.empty();
}

Argb C_PDF_Shading_Type2::ColourAt(double s) {
    std::array<double, 4> components{};
    if (!Evaluate(t0 + (t1 - t0) * s, components)) {
        // Position 0 gives black and position 1 white, the same pair as the default end colours.
        return s < 0.5 ? kBlack : kWhite;
    }
    if (colorSpace == nullptr || colorSpace->colorSpace == nullptr) {
        // Without a colour space the first component is taken as grey: 0.5 becomes 128, hence
        // 0xFF808080.
        const auto grey = static_cast<Argb>(std::lround(std::clamp(components[0], 0.0, 1.0) * 255));
        return kBlack | grey << 16 | grey << 8 | grey;
    }
    return ArgbFromColorRef(colorSpace->colorSpace->ToRGB(components));
}

// Samples the ramp and keeps the samples where a straight run from the last kept stop would
// miss the function by more than the tolerance.
void C_PDF_Shading_Type2::MakeStops() {
    stops = {{0.0f, startColour}};
    // The load failed, so the ramp is just the two end colours found when the function was set.
    if (functionSet == nullptr && componentFunctions.empty()) {
        stops.push_back({1.0f, endColour});
        return;
    }
    std::vector<Argb> samples(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i) {
        samples[static_cast<std::size_t>(i)] = ColourAt(static_cast<double>(i) / kSamples);
    }
    std::size_t from = 0;
    // Starts at 2 because neighbouring samples have nothing between them to miss. Each pass tests
    // every sample between from and to against the straight blend: with from 0 and to 4, sample 1
    // is compared with the blend at 0.25.
    for (std::size_t to = 2; to <= kSamples; ++to) {
        bool straight = true;
        for (std::size_t k = from + 1; k < to && straight; ++k) {
            const double f = static_cast<double>(k - from) / static_cast<double>(to - from);
            straight = Near(Mix(samples[from], samples[to], f), samples[k]);
        }
        if (!straight) {
            // The run up to the previous sample was still straight, so that sample becomes the
            // stop and the next run starts there. If the run from 0 first fails at 100, the stop
            // is sample 99, at 99/256.
            from = to - 1;
            stops.push_back({static_cast<float>(from) / kSamples, samples[from]});
        }
    }
    stops.push_back({1.0f, samples[kSamples]});
}

bool C_PDF_Shading_Type2::SplitExtendRegions(Region& clip,
                                             Region& before,
                                             Region& after,
                                             const RectF& area) const {
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y1) - y0;
    const double length = std::hypot(dx, dy);
    // Written as a negation so that a NaN length is refused too. This comes before any region is
    // touched.
    if (!(length > 0.0) || !std::isfinite(length)) {
        return false;
    }
    // Far enough, in axis lengths, to reach every corner of the area; capped so that the
    // rectangles stay within float range.
    double reach = 1.0;
    for (const auto& [x, y] : {std::pair{area.x, area.y}, std::pair{area.x + area.width, area.y},
                               std::pair{area.x, area.y + area.height},
                               std::pair{area.x + area.width, area.y + area.height}}) {
        // For an axis from (10, 0) to (20, 0) and an area of x 0 to 100, y -50 to 50, the farthest
        // corner is about 103 away, so reach is 10.3 + 1 = 11.3 axis lengths.
        reach = std::max(reach, std::hypot(x - x0, y - y0) / length + 1.0);
    }
    const auto extent = static_cast<float>(std::min(reach, 1.0e6));
    // Maps (0, 0) to the start and (1, 0) to the end of the axis. The v direction is perpendicular
    // and has the same scale, which is why one extent serves both ways.
    const Matrix axis(static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(-dy),
                      static_cast<float>(dx), x0, y0);
    before = clip;
    before.Combine(AxisRegion(axis, {-extent, -extent, extent, 2 * extent}),
                   CombineMode::Intersect);
    after = clip;
    after.Combine(AxisRegion(axis, {1.0f, -extent, extent, 2 * extent}), CombineMode::Intersect);
    // The two rectangles stop at u = 0 and start at u = 1, so what remains in the clip is the
    // strip between the ends, plus anything farther out than the rectangles reach.
    clip.Combine(before, CombineMode::Exclude);
    clip.Combine(after, CombineMode::Exclude);
    return true;
}

} // namespace Vantrel::QST
