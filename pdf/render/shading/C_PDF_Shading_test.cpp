/*
 * Checks shadings from dictionary text through to colours, stops and regions. ShadingFixture
 * builds a small document, parses the text and runs C_PDF_Shading::Read on it; the cases then look
 * at the public fields or call the region operations. Holds probes a region one pixel at a time,
 * so the region cases state which points lie inside and which do not. The cases share the function
 * text kBlend, a straight run from red to blue.
 */
#include "pdf/render/shading/C_PDF_Shading.h"

#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"
#include "pdf/render/colour/testing/ColourTestDocument.h"
#include "pdf/render/shading/C_PDF_Shading_Type3.h"
#include "platform/gfx/Matrix.h"
#include "platform/gfx/Region.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Platform::Gfx::Argb;
using Platform::Gfx::Region;
using Testing::ColourTestDocument;

// Reads the shading dictionary `text` (DeviceRGB); further objects come first.
struct ShadingFixture {
    explicit ShadingFixture(const std::string& text, const std::vector<std::string>& extra = {}) {
        for (const std::string& body : extra) {
            // Objects have to be added before Open. The first extra body is the one that the cases
            // refer to as 3 0 R.
            doc.Builder().AddObject(body);
        }
        doc.Open();
        const auto dictionary = doc.Parse(text);
        shading = C_PDF_Shading::Read(*dictionary, 7, 0, rgb.get(), doc.Context());
    }
    [[nodiscard]] C_PDF_Shading_Type2& Axial() const {
        // The cast to a reference throws for a shading that is not axial or radial, so a wrong
        // class fails the case at once.
        return dynamic_cast<C_PDF_Shading_Type2&>(*shading);
    }

    // The shading borrows the colour space and the document's context. Members are destroyed in
    // reverse order, so it has to stay declared after both.
    ColourTestDocument doc;
    std::unique_ptr<S_PDF_ColorSpaceEntry> rgb =
        S_PDF_ColorSpaceEntry::MakeDevice(S_PDF_ColorSpace::kDeviceRGB);
    std::unique_ptr<C_PDF_Shading> shading;
};

// Whether the region holds the device pixel whose centre is (x + 0.5, y + 0.5).
bool Holds(const Region& region, float x, float y) {
    // Works on a copy, because Combine changes the region it is called on and the caller goes on
    // using the original.
    Region probe = region;
    probe.Combine(Platform::Gfx::RectF{x, y, 1, 1}, Platform::Gfx::CombineMode::Intersect);
    return !probe.IsEmpty(Platform::Gfx::Matrix());
}

const std::string kBlend = "/FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1";

// Object 3 of the stops cases: a sampled function of two points, red then blue.
const std::string kRedToBlueSamples =
    "<< /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /BitsPerSample 8 /Size [2] /Length 6 "
    ">>\nstream\n\xFF" +
    std::string(4, '\0') + "\xFF\nendstream";

TEST(CPDFShadingTest, AxialEndColoursAndStopsFollowTheFunction) {
    // The stop count is given as a range, since the exact number for a bend or a curve depends on
    // the sampling and the tolerance; a straight blend must give exactly two.
    struct Case {
        const char* name;
        std::string function;
        Argb start, end;
        std::size_t minStops, maxStops;
    };
    const Case cases[] = {
        {"LinearBlendIsTwoStops", "<< " + kBlend + " >>", 0xFFFF0000, 0xFF0000FF, 2, 2},
        {"UnloadableIsBlackToWhite", "<< /FunctionType 9 >>", 0xFF000000, 0xFFFFFFFF, 2, 2},
        {"StitchedRampBends",
         "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [<< "
         "/FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >> << /FunctionType 2 "
         "/Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1 >>] >>",
         0xFFFF0000, 0xFF0000FF, 3, 4},
        {"OneFunctionPerComponent",
         "[<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> << /FunctionType 2 /Domain "
         "[0 1] /C0 [0] /C1 [0] /N 1 >> << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>]",
         0xFFFF0000, 0xFF0000FF, 2, 2},
        {"SampledFunctionBlendsBetweenItsPoints", "3 0 R", 0xFFFF0000, 0xFF0000FF, 2, 2},
        {"CurveHasMoreStops", "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 3 >>",
         0xFF000000, 0xFFFFFFFF, 5, 64},
    };
    // Each case gets its own document. The sampled function is added to all of them, though only
    // the case with 3 0 R refers to it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShadingFixture f("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] "
                         "/Function " +
                             c.function + " >>",
                         {kRedToBlueSamples});
        C_PDF_Shading_Type2& axial = f.Axial();
        // Checked before the first Stops call: the end colours must be there as soon as the
        // shading is read.
        EXPECT_EQ(axial.startColour, c.start);
        EXPECT_EQ(axial.endColour, c.end);
        // This call makes the stops; the ones after it return the same vector.
        EXPECT_GE(axial.Stops().size(), c.minStops);
        EXPECT_LE(axial.Stops().size(), c.maxStops);
        EXPECT_EQ(axial.Stops().front().position, 0.0f);
        EXPECT_EQ(axial.Stops().back().position, 1.0f);
    }
}

TEST(CPDFShadingTest, EntriesAreReadAsTheyStand) {
    ShadingFixture axial("<< /ShadingType 2 /Coords [1 2 3 4] /Domain [0.2 0.8] /Extend [true "
                         "false] /BBox [0 0 50 60] /AntiAlias true /Function << " +
                         kBlend + " >> >>");
    EXPECT_EQ(axial.Axial().shadingType, 2);
    EXPECT_EQ(axial.Axial().functionType, 2);
    EXPECT_EQ(axial.Axial().x1, 3.0f);
    // The Domain is kept as double, so 0.2 compares exactly; the coordinates are narrowed to
    // float.
    EXPECT_EQ(axial.Axial().t0, 0.2);
    EXPECT_EQ(axial.Axial().extendStart, 1);
    EXPECT_EQ(axial.Axial().extendEnd, 0);
    EXPECT_EQ(axial.Axial().antiAlias, 1);
    EXPECT_EQ(axial.Axial().bbox[3], 60.0f);

    // Leaves out Extend to show that neither end extends by default, and gives the function as a
    // reference, which Read passes on unresolved.
    ShadingFixture noExtend("<< /ShadingType 2 /Coords [0 0 1 0] /Function 3 0 R >>",
                            {"<< " + kBlend + " >>"});
    EXPECT_EQ(noExtend.Axial().extendStart + noExtend.Axial().extendEnd, 0);
    EXPECT_EQ(noExtend.Axial().startColour, 0xFFFF0000) << "a function by reference";

    // The six numbers differ in order from the axial four: the third is a radius, not x1, so this
    // also shows that the radial override is the one called.
    ShadingFixture radial("<< /ShadingType 3 /Coords [0 0 0 100 100 50] /Function << " + kBlend +
                          " >> >>");
    const auto& r = dynamic_cast<const C_PDF_Shading_Type3&>(*radial.shading);
    EXPECT_EQ(r.shadingType, 3);
    EXPECT_EQ(std::vector<float>({r.x0, r.y0, r.r0, r.x1, r.y1, r.r1}),
              std::vector<float>({0, 0, 0, 100, 100, 50}));

    // Type 4 is not painted, yet its BBox must still be read, as that happens before Read returns
    // early for the base.
    ShadingFixture mesh("<< /ShadingType 4 /BBox [1 2 3 4] /Function << " + kBlend + " >> >>");
    EXPECT_EQ(mesh.shading->shadingType, -1) << "kept without geometry";
    EXPECT_EQ(dynamic_cast<C_PDF_Shading_Type2*>(mesh.shading.get()), nullptr);
    EXPECT_EQ(mesh.shading->bbox[0], 1.0f);
}

TEST(CPDFShadingTest, SplitExtendRegionsCutsTheClipAtBothEnds) {
    // The axis runs from x = 10 to x = 20, so x below 10 belongs to before, x above 20 to after,
    // and the strip between stays in the clip.
    ShadingFixture f("<< /ShadingType 2 /Coords [10 0 20 0] /Function << " + kBlend + " >> >>");
    Region clip(Platform::Gfx::RectF{0, -50, 100, 100});
    Region before, after;
    ASSERT_TRUE(f.Axial().SplitExtendRegions(clip, before, after, {0, -50, 100, 100}));
    // The probes at y = 40, -45 and 45 lie several axis lengths to the side and show that the cut
    // reaches right across the area.
    EXPECT_TRUE(Holds(before, 5, 40));
    EXPECT_FALSE(Holds(before, 12, 0));
    EXPECT_TRUE(Holds(after, 95, -45));
    EXPECT_FALSE(Holds(after, 18, 0));
    EXPECT_TRUE(Holds(clip, 15, 45));
    EXPECT_FALSE(Holds(clip, 5, 0));
    EXPECT_FALSE(Holds(clip, 25, 0));

    // Both ends are the same point, so there is no direction to cut along; the call must return
    // false and leave the region whole.
    ShadingFixture point("<< /ShadingType 2 /Coords [5 5 5 5] /Function << " + kBlend + " >> >>");
    Region kept(Platform::Gfx::RectF{0, 0, 10, 10});
    EXPECT_FALSE(point.Axial().SplitExtendRegions(kept, before, after, {0, 0, 10, 10}));
    EXPECT_TRUE(Holds(kept, 5, 5));
}

TEST(CPDFShadingTest, ClipToBBoxOnlyWithAWholeBBox) {
    // The corners are given upper right first; the box is still 10 to 50 both ways, so x = 20 is
    // inside and x = 60 is cut off.
    ShadingFixture boxed("<< /ShadingType 3 /BBox [50 50 10 10] /Coords [0 0 0 1 1 1] >>");
    Region region(Platform::Gfx::RectF{0, 0, 100, 100});
    boxed.shading->ClipToBBox(region);
    EXPECT_TRUE(Holds(region, 20, 20)) << "corners in any order";
    EXPECT_FALSE(Holds(region, 60, 20));

    // All four BBox values stay unset here, so the pixel that the box above removed must survive.
    ShadingFixture open("<< /ShadingType 3 /Coords [0 0 0 1 1 1] >>");
    Region whole(Platform::Gfx::RectF{0, 0, 100, 100});
    open.shading->ClipToBBox(whole);
    EXPECT_TRUE(Holds(whole, 60, 20));
}

} // namespace
} // namespace Vantrel::QST
