#include "pdf/render/draw/S_PDF_GraphicsState.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "pdf/render/S_PDF_XObject.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Platform::Gfx::PointF;

class TestPage final : public C_Minimal_4_Conversion_PageTreeNode_or_Page {
  public:
    ImageRecordPtr GetImage(const S_ImageReference&) override {
        return {nullptr, DeleteImageRecord};
    }
};

struct RotationCase {
    const char* name;
    std::int32_t rotation;
    PointF origin;  // device point of the box's lower-left corner (x0, y0)
    PointF topLeft; // device point of the unrotated page's upper-left corner
};

// A 200 x 100 pt box at (10, 20) drawn at one device pixel per point; quarter-turned pages
// show as 100 x 200.
constexpr RotationCase kRotations[] = {
    {"Upright", 0, {0, 100}, {0, 0}},
    {"Quarter", 90, {0, 0}, {100, 0}},
    {"Half", 180, {200, 0}, {200, 100}},
    {"ThreeQuarters", 270, {100, 200}, {0, 200}},
    {"MinusQuarter", -90, {100, 200}, {0, 200}},
    {"FullTurnPlusQuarter", 450, {0, 0}, {100, 0}},
    {"OddAngleIsUpright", 45, {0, 100}, {0, 0}},
};

void ExpectNear(PointF actual, PointF expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST(SPDFGraphicsStateTest, InitialTransformPlacesCornersByRotation) {
    for (const auto& c : kRotations) {
        SCOPED_TRACE(c.name);
        TestPage page;
        page.width = 200;
        page.height = 100;
        page.originX = 10;
        page.originY = 20;
        page.rotation = c.rotation;
        const bool quarter = c.rotation % 180 != 0 && c.rotation != 45;
        const double h = (quarter ? 200 : 100) * 20.0;
        const double w = (quarter ? 100 : 200) * 20.0;
        const S_PDF_GraphicsState state({0.05, h, w, 20.0, &page}, nullptr);
        const auto m = state.CtmMatrix();
        ExpectNear(m.Transform({10, 20}), c.origin);
        ExpectNear(m.Transform({10, 120}), c.topLeft);
        EXPECT_EQ(state.matrix, m);
    }
}

TEST(SPDFGraphicsStateTest, SavedCopyCarriesFieldsAndReappliesAlphas) {
    S_PDF_GraphicsState state({1.0, 100, 100, 20.0, nullptr}, nullptr);
    state.lineWidth = 3;
    state.fillAlpha = 0.5;
    state.fillColour = 0xFFFF0000;
    state.SetCtm({2, 0, 0, 2, 5, 5});
    const auto copy = state.CopyForSave(Platform::Gfx::ClipState());
    EXPECT_EQ(copy->ctm, state.ctm);
    EXPECT_EQ(copy->lineWidth, 3);
    EXPECT_EQ(copy->fillColour, 0x7FFF0000U);
    // The saved record's matrix stays the page's initial one, as a fresh record has it.
    EXPECT_EQ(copy->matrix, InitialPageMatrix(copy->frame));
}

} // namespace
} // namespace Vantrel::QST
