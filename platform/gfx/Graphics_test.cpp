#include "platform/gfx/Graphics.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/GraphicsStateGuard.h"
#include "platform/gfx/ImageAttributes.h"
#include "platform/gfx/LinearGradientBrush.h"
#include "platform/gfx/PathGradientBrush.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RadialGradientBrush.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/gfx/testing/DeviceImage.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/PdftoppmPage.h"
#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace Vantrel::Platform::Gfx {
namespace {

constexpr Argb kWhite = 0xFFFFFFFF;
constexpr Argb kBlack = 0xFF000000;

// A white pixel target with a Graphics on it; aliased unless a test asks for smoothing.
struct Canvas {
    explicit Canvas(int w = 100, int h = 100) : dc(*DeviceContext::CreatePixels(w, h)), g(dc) {
        dc.PatBlt(0, 0, w, h, RasterOp::Whiteness);
    }
    int Count(const std::function<bool(Argb)>& match) const {
        int n = 0;
        for (int y = 0; y < dc.Height(); ++y) {
            for (int x = 0; x < dc.Width(); ++x) {
                n += match(dc.GetPixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
    int Inked() const {
        return Count([](Argb c) { return c != kWhite; });
    }
    // First and last painted column of a row, or (-1, -1).
    std::pair<int, int> RowExtent(int y) const {
        int first = -1, last = -1;
        for (int x = 0; x < dc.Width(); ++x) {
            if (dc.GetPixel(x, y) != kWhite) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return {first, last};
    }
    int TopInkedRow() const {
        for (int y = 0; y < dc.Height(); ++y) {
            if (RowExtent(y).first >= 0) {
                return y;
            }
        }
        return -1;
    }
    DeviceContext dc;
    Graphics g;
};

GraphicsPath Polyline(std::initializer_list<PointF> pts, bool closed) {
    GraphicsPath p;
    p.AddLines(std::vector<PointF>(pts));
    if (closed) {
        p.CloseFigure();
    }
    return p;
}

// A pentagram: its inner pentagon is covered twice.
GraphicsPath Star(FillMode mode) {
    std::vector<PointF> pts;
    for (int i = 0; i < 5; ++i) {
        const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        pts.push_back(
            {static_cast<float>(50 + 45 * std::cos(a)), static_cast<float>(50 + 45 * std::sin(a))});
    }
    GraphicsPath p(mode);
    p.AddLines(pts);
    p.CloseFigure();
    return p;
}

TEST(GraphicsTest, FillModesOnASelfIntersectingStar) {
    Canvas alternate, winding;
    alternate.g.FillPath(SolidBrush(kBlack), Star(FillMode::Alternate));
    winding.g.FillPath(SolidBrush(kBlack), Star(FillMode::Winding));
    EXPECT_EQ(alternate.dc.GetPixel(50, 52), kWhite); // the centre stays open
    EXPECT_EQ(winding.dc.GetPixel(50, 52), kBlack);
    // The inner pentagon (circumradius about 17) is the only difference.
    const double pentagon = 2.5 * 17.2 * 17.2 * std::sin(2 * std::numbers::pi / 5);
    EXPECT_NEAR(winding.Inked() - alternate.Inked(), pentagon, 0.1 * pentagon);
}

TEST(GraphicsTest, PenWidthZeroIsOneDevicePixelWhateverTheScale) {
    struct Case {
        float width;
        int rows; // painted rows of a horizontal line under a 10x world scale
    };
    constexpr Case kCases[] = {{0.0f, 1}, {1.0f, 10}, {0.5f, 5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.width);
        Canvas canvas;
        canvas.g.SetTransform(Matrix(10, 0, 0, 10, 0, 0));
        canvas.g.DrawPath(Pen(kBlack, c.width), Polyline({{1, 5.05f}, {9, 5.05f}}, false));
        EXPECT_EQ(canvas.Count([](Argb p) { return p == kBlack; }), 80 * c.rows);
    }
}

TEST(GraphicsTest, CapsAndJoinsReachWhereTheyShould) {
    struct CapCase {
        LineCap cap;
        int first, last;  // extent of the centre row
        bool cornerInked; // pixel (16, 46): inside a square cap, outside a round one
    };
    constexpr CapCase kCaps[] = {{LineCap::Flat, 20, 79, false},
                                 {LineCap::Square, 15, 84, true},
                                 {LineCap::Round, 15, 84, false}};
    for (const CapCase& c : kCaps) {
        SCOPED_TRACE(static_cast<int>(c.cap));
        Canvas canvas;
        Pen pen(kBlack, 10);
        pen.SetLineCap(c.cap);
        canvas.g.DrawPath(pen, Polyline({{20, 50.5f}, {80, 50.5f}}, false));
        EXPECT_EQ(canvas.RowExtent(50), std::make_pair(c.first, c.last));
        EXPECT_EQ(canvas.dc.GetPixel(16, 46) != kWhite, c.cornerInked);
    }
    struct JoinCase {
        LineJoin join;
        float miterLimit;
        int top; // the apex at y 20 of a 53-degree corner, stroked 10 wide
    };
    constexpr JoinCase kJoins[] = {{LineJoin::Miter, 10, 9},
                                   {LineJoin::Miter, 2, 18}, // past the limit: bevelled
                                   {LineJoin::Bevel, 10, 18},
                                   {LineJoin::Round, 10, 15}};
    for (const JoinCase& c : kJoins) {
        SCOPED_TRACE(static_cast<int>(c.join) * 100 + static_cast<int>(c.miterLimit));
        Canvas canvas;
        Pen pen(kBlack, 10);
        pen.SetLineJoin(c.join);
        pen.SetMiterLimit(c.miterLimit);
        canvas.g.DrawPath(pen, Polyline({{20, 80}, {50, 20}, {80, 80}}, false));
        EXPECT_NEAR(canvas.TopInkedRow(), c.top, 1);
    }
}

TEST(GraphicsTest, InsetPenStaysInsideClosedFigures) {
    Canvas centred, inset;
    const GraphicsPath square = Polyline({{20, 20}, {80, 20}, {80, 80}, {20, 80}}, true);
    Pen pen(kBlack, 10);
    centred.g.DrawPath(pen, square);
    pen.SetAlignment(PenAlignment::Inset);
    inset.g.DrawPath(pen, square);
    EXPECT_EQ(centred.RowExtent(50), std::make_pair(15, 84));
    EXPECT_EQ(inset.RowExtent(50), std::make_pair(20, 79));
    EXPECT_EQ(inset.dc.GetPixel(31, 50), kWhite);
}

TEST(GraphicsTest, DashesAreMultiplesOfThePenWidth) {
    Canvas canvas;
    Pen pen(kBlack, 2);
    const float pattern[] = {3, 2}; // 6 pixels on, 4 off
    pen.SetDashPattern(pattern);
    canvas.g.DrawPath(pen, Polyline({{0, 50}, {100, 50}}, false));
    EXPECT_EQ(canvas.RowExtent(50).first, 0);
    EXPECT_NE(canvas.dc.GetPixel(5, 50), kWhite);
    EXPECT_EQ(canvas.dc.GetPixel(7, 50), kWhite);
    EXPECT_NE(canvas.dc.GetPixel(11, 50), kWhite);
}

// The page set-up's initial transform for each rotation (drawing scale 1, resolution 1,
// box origin 0): the user origin must land on the named device corner.
TEST(GraphicsTest, PageRotationsPutTheUserOriginOnTheRightCorner) {
    constexpr float w = 60, h = 100;
    struct Case {
        int rotation;
        Matrix ctm;
        int x, y; // device pixel next to the corner the origin maps to
    };
    const Case cases[] = {
        {0, Matrix(1, 0, 0, -1, 0, h), 1, 98},
        {90, Matrix(0, 1, 1, 0, 0, 0), 1, 1},
        {180, Matrix(-1, 0, 0, 1, w, 0), 58, 1},
        {270, Matrix(0, -1, -1, 0, w, h), 58, 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        Canvas canvas(static_cast<int>(w), static_cast<int>(h));
        canvas.g.SetTransform(c.ctm);
        canvas.g.FillRectangle(SolidBrush(kBlack), {0, 0, 4, 4});
        EXPECT_EQ(canvas.dc.GetPixel(c.x, c.y), kBlack);
        EXPECT_EQ(canvas.Inked(), 16);
    }
}

TEST(GraphicsTest, SaveAndRestoreComeBackExactly) {
    Canvas canvas;
    const Matrix page(0.3f, 0, 0, -0.3f, 1.7f, 99.1f);
    canvas.g.SetTransform(page);
    canvas.g.SetClip(RectF{10, 10, 200, 200});
    const auto clipBefore = [&] {
        Region r;
        canvas.g.GetClip(r);
        return r.GetRegionScans(canvas.g.GetTransform());
    };
    const auto scans = clipBefore();
    {
        GraphicsStateGuard guard(canvas.g);
        for (int i = 0; i < 5; ++i) {
            canvas.g.MultiplyTransform(Matrix(0.5f, 0.1f, -0.2f, 0.5f, 3.3f, 7.1f));
        }
        canvas.g.SetClip(RectF{0, 0, 1, 1}, CombineMode::Intersect);
        canvas.g.SetSmoothingMode(SmoothingMode::AntiAlias);
    }
    EXPECT_EQ(canvas.g.GetTransform(), page); // bit for bit
    EXPECT_EQ(clipBefore(), scans);
    EXPECT_EQ(canvas.g.GetSmoothingMode(), SmoothingMode::Default);
    // The drawing code's own q/Q: elements read back and set again restore exactly too.
    auto e = canvas.g.GetTransform().GetElements();
    canvas.g.MultiplyTransform(Matrix(0.5f, 0, 0, 0.5f, 0, 0));
    canvas.g.SetTransform(Matrix(e[0], e[1], e[2], e[3], e[4], e[5]));
    EXPECT_EQ(canvas.g.GetTransform(), page);
    EXPECT_EQ(canvas.g.Restore(12345), Status::InvalidParameter);
}

TEST(GraphicsTest, ClipsCombineAndGateEveryPaint) {
    struct Case {
        CombineMode mode;
        int inked; // clip (20,20,40,40) combined with (40,40,40,40), then a full fill
    };
    constexpr Case kCases[] = {{CombineMode::Replace, 1600}, {CombineMode::Intersect, 400},
                               {CombineMode::Union, 2800},   {CombineMode::Xor, 2400},
                               {CombineMode::Exclude, 1200}, {CombineMode::Complement, 1200}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Canvas canvas;
        canvas.g.SetTransform(Matrix(2, 0, 0, 2, 0, 0)); // clips are given in world units
        canvas.g.SetClip(RectF{10, 10, 20, 20});
        canvas.g.SetClip(GraphicsPath(Polyline({{20, 20}, {40, 20}, {40, 40}, {20, 40}}, true)),
                         c.mode);
        canvas.g.FillRectangle(SolidBrush(kBlack), {0, 0, 50, 50});
        EXPECT_EQ(canvas.Inked(), c.inked);
    }
}

GraphicsPath Polygon(std::initializer_list<PointF> points) {
    GraphicsPath path;
    path.AddLines(std::span<const PointF>(points.begin(), points.size()));
    path.CloseFigure();
    return path;
}

// Under a clip of a few hundred rectangles, smoothed fills of lines and curves and thick strokes
// inside it, across its edge and outside it paint the unclipped fills' pixels inside the clip and
// none outside (each paint is clipped by the rectangles near it only, a stroke's reach included).
TEST(GraphicsTest, FillsUnderAClipOfManyRectanglesPaintExactlyInsideIt) {
    GraphicsPath wavy;
    std::vector<PointF> rim;
    for (int i = 0; i < 720; ++i) {
        const double a = 2 * std::numbers::pi * i / 720;
        const double r = 80 + 12 * std::sin(29 * a);
        rim.push_back(
            {static_cast<float>(100 + r * std::cos(a)), static_cast<float>(100 + r * std::sin(a))});
    }
    wavy.AddLines(rim);
    wavy.CloseFigure();
    const std::vector<Rect> scans = Region(wavy).GetRegionScans(Matrix());
    ASSERT_GT(scans.size(), 200U);
    const auto paint = [](Graphics& g) {
        g.SetSmoothingMode(SmoothingMode::HighQuality);
        for (int j = 0; j < 60; ++j) {
            const float x = static_cast<float>((j * 37) % 190) + 0.3F;
            const float y = static_cast<float>((j * 53) % 190) + 0.6F;
            GraphicsPath shape = Polygon({{x, y}, {x + 14.5F, y + 2}, {x + 6, y + 11.7F}});
            shape.AddBezier({x, y + 12}, {x + 20, y + 30}, {x - 10, y + 30}, {x + 3, y + 4});
            g.FillPath(SolidBrush(j % 2 == 0 ? kBlack : 0x80FF0000), shape);
            // Sharp miters and square caps reach well past the points.
            Pen pen(0xFF0000FF, static_cast<float>(1 + j % 4));
            pen.SetLineJoin(LineJoin::Miter);
            pen.SetMiterLimit(10);
            pen.SetLineCap(LineCap::Square);
            g.DrawPath(pen, Polyline({{x + 30, y}, {x + 45, y + 2}, {x + 30, y + 4}}, false));
        }
    };
    Canvas clipped(200, 200);
    clipped.g.SetClip(wavy);
    paint(clipped.g);
    Canvas whole(200, 200);
    paint(whole.g);
    const auto inside = [&](int x, int y) {
        return std::any_of(scans.begin(), scans.end(), [&](const Rect& r) {
            return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
        });
    };
    // Under a complex clip cairo smooths edges with a coarser coverage grid: an edge pixel may
    // be a few steps apart from the unclipped fill's, never a pixel left out or painted.
    const auto apart = [](Argb a, Argb b) {
        return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                         std::abs(BlueOf(a) - BlueOf(b)), std::abs(AlphaOf(a) - AlphaOf(b))});
    };
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Argb got = clipped.dc.GetPixel(x, y);
            differing += inside(x, y) ? (apart(got, whole.dc.GetPixel(x, y)) > 32 ? 1 : 0)
                                      : (got != kWhite ? 1 : 0);
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(clipped.Inked(), 1000);
}

// Whether the clip is one device rectangle: told from its shape for rectangles, rectangular
// paths (under a transform that keeps them so) and their intersections, from its pixels
// otherwise; the answer and the clip's boxes follow every change, a restored state's too.
TEST(GraphicsTest, ClipIsOneRectangleAndItsBoundsFollowEveryChange) {
    struct Case {
        const char* name;
        Matrix world;
        std::function<void(Graphics&)> clip;
        bool oneRectangle;
    };
    const GraphicsPath square = Polygon({{10, 10}, {60, 10}, {60, 50}, {10, 50}});
    const GraphicsPath triangle = Polygon({{10, 10}, {60, 10}, {10, 50}});
    const Case cases[] = {
        {"Infinite", Matrix(), [](Graphics&) {}, true},
        {"Rectangle", Matrix(),
         [](Graphics& g) {
             g.SetClip(RectF{5, 5, 20, 20});
         },
         true},
        {"RectangularPath", Matrix(2, 0, 0, 2, 3, 3), [&](Graphics& g) { g.SetClip(square); },
         true},
        {"RectangularPathsIntersected", Matrix(),
         [&](Graphics& g) {
             g.SetClip(square);
             g.SetClip(RectF{30, 0, 100, 100}, CombineMode::Intersect);
         },
         true},
        {"TurnedSquare", Matrix(0.8f, 0.6f, -0.6f, 0.8f, 40, 0),
         [&](Graphics& g) { g.SetClip(square); }, false},
        {"Triangle", Matrix(), [&](Graphics& g) { g.SetClip(triangle); }, false},
        {"TwoRectanglesApart", Matrix(),
         [](Graphics& g) {
             g.SetClip(RectF{0, 0, 10, 10});
             g.SetClip(RectF{50, 50, 10, 10}, CombineMode::Union);
         },
         false},
        {"Empty", Matrix(),
         [](Graphics& g) {
             g.SetClip(RectF{0, 0, 10, 10});
             g.SetClip(RectF{50, 50, 10, 10}, CombineMode::Intersect);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        canvas.g.SetTransform(c.world);
        c.clip(canvas.g);
        EXPECT_EQ(canvas.g.ClipIsOneRectangle(), c.oneRectangle);
        Region device;
        canvas.g.GetClip(device);
        EXPECT_EQ(device.GetRegionScansCount(c.world) <= 1, c.oneRectangle);
        // The world box, asked again and under another transform, is what the clip gives.
        for (const Matrix& world : {c.world, Matrix(1, 0, 0, 1, 7, 9), c.world}) {
            canvas.g.SetTransform(world);
            RectF cached;
            ASSERT_EQ(canvas.g.GetClipBounds(cached), Status::Ok);
            Region clip;
            ASSERT_EQ(canvas.g.GetClip(clip), Status::Ok);
            EXPECT_EQ(cached, clip.GetBounds());
        }
        canvas.g.ResetTransform();
        Region identity;
        canvas.g.GetClip(identity);
        EXPECT_EQ(canvas.g.GetClipDeviceBounds(), identity.GetBounds());
    }

    // A saved clip put back is the same clip, with what was known about it.
    Canvas canvas;
    canvas.g.SetClip(triangle);
    const ClipState saved = canvas.g.GetClipState();
    const RectF before = canvas.g.GetClipDeviceBounds();
    canvas.g.SetClip(RectF{0, 0, 5, 5});
    EXPECT_TRUE(canvas.g.ClipIsOneRectangle());
    canvas.g.SetClipState(saved);
    EXPECT_FALSE(canvas.g.ClipIsOneRectangle());
    EXPECT_EQ(canvas.g.GetClipDeviceBounds(), before);
    canvas.g.FillRectangle(SolidBrush(kBlack), {0, 0, 100, 100});
    EXPECT_GT(canvas.Count([](Argb c) { return c == kBlack; }), 900);
    EXPECT_EQ(canvas.dc.GetPixel(55, 45), kWhite);
}

TEST(GraphicsTest, ClipIsReadBackInWorldUnitsAndFoldsWhenDeep) {
    Canvas canvas;
    canvas.g.SetTransform(Matrix(50, 0, 0, 50, 20, 10)); // the unit square of a picture
    canvas.g.SetClip(RectF{0, 0, 1, 1});
    canvas.g.ResetTransform();
    canvas.g.SetClip(RectF{45, 0, 100, 100}, CombineMode::Intersect);
    canvas.g.SetTransform(Matrix(50, 0, 0, 50, 20, 10));
    RectF bounds;
    ASSERT_EQ(canvas.g.GetClipBounds(bounds), Status::Ok);
    EXPECT_FLOAT_EQ(bounds.x, 0.5f);
    EXPECT_FLOAT_EQ(bounds.width, 0.5f);

    canvas.g.ResetTransform();
    canvas.g.ResetClip();
    for (int i = 0; i < 3 * Graphics::kClipFoldDepth; ++i) {
        GraphicsPath p;
        p.AddRectangle({static_cast<float>(i) * 0.5f, 0, 100, 100});
        p.AddRectangle({0, 0, 1, 1}); // keeps it a path, so nothing folds early
        canvas.g.SetClip(p, CombineMode::Intersect);
    }
    Region clip;
    canvas.g.GetClip(clip);
    EXPECT_LE(clip.Depth(), Graphics::kClipFoldDepth + 1);
    canvas.g.FillRectangle(SolidBrush(kBlack), {0, 0, 100, 100});
    EXPECT_EQ(canvas.RowExtent(50), std::make_pair(35, 99)); // the last left edge is 35.5
}

TEST(GraphicsTest, BitmapsUploadStraightAlphaAndHonourAttributes) {
    Bitmap bitmap(2, 2);
    for (int i = 0; i < 4; ++i) {
        bitmap.SetPixel(i % 2, i / 2, 0x80FF0000); // half-transparent red
    }
    struct Case {
        const char* name;
        CompositingMode mode;
        float alpha;
        Argb expected;
    };
    constexpr Case kCases[] = {
        {"CopyKeepsTheStoredPixel", CompositingMode::SourceCopy, 1.0f, 0x80FF0000},
        {"OverWhite", CompositingMode::SourceOver, 1.0f, 0xFFFF7F7F},
        {"QuarterOverWhite", CompositingMode::SourceOver, 0.5f, 0xFFFFBFBF},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(20, 20);
        canvas.g.SetCompositingMode(c.mode);
        canvas.g.SetInterpolationMode(InterpolationMode::NearestNeighbor);
        ImageAttributes attributes;
        attributes.SetColorMatrix(IdentityColorMatrix(c.alpha));
        canvas.g.DrawImage(bitmap, RectF{0, 0, 10, 10}, RectF{0, 0, 2, 2}, &attributes);
        const Argb got = canvas.dc.GetPixel(5, 5);
        EXPECT_NEAR(AlphaOf(got), AlphaOf(c.expected), 1);
        EXPECT_NEAR(GreenOf(got), GreenOf(c.expected), 2);
        EXPECT_EQ(canvas.dc.GetPixel(12, 5), kWhite);
    }
}

TEST(GraphicsTest, ImagesFollowTheDestinationParallelogram) {
    // Opaque bitmaps reach cairo as they are stored: rows padded past the width as well.
    const Bitmap packed(2, 2, 2, {kBlack, 0xFFFF0000, kBlack, 0xFFFF0000});
    const Bitmap padded(2, 2, 3, {kBlack, 0xFFFF0000, 0xFF00FF00, kBlack, 0xFFFF0000, 0xFF00FF00});
    for (const Bitmap* bitmap : {&packed, &padded}) {
        Canvas canvas(40, 40);
        canvas.g.SetInterpolationMode(InterpolationMode::NearestNeighbor);
        const PointF turned[3] = {{30, 0}, {30, 20}, {10, 0}}; // a quarter turn clockwise
        canvas.g.DrawImage(*bitmap, std::span<const PointF, 3>(turned), RectF{0, 0, 2, 2});
        EXPECT_EQ(canvas.dc.GetPixel(20, 5), kBlack);
        EXPECT_EQ(canvas.dc.GetPixel(20, 15), 0xFFFF0000);
        EXPECT_EQ(canvas.dc.GetPixel(35, 5), kWhite);
    }
}

TEST(GraphicsTest, MasksPaintTheirColourWholePixelsWhenUprightAndSampledOtherwise) {
    // A 3 x 2 mask (widths not a multiple of four are copied into cairo's rows): full, half
    // and no coverage in its first row, full coverage in its second.
    const std::vector<std::uint8_t> coverage{255, 128, 0, 255, 255, 255};
    struct Case {
        const char* name;
        std::array<PointF, 3> corners;
        Argb colour;
        std::vector<std::pair<std::array<int, 2>, Argb>> pixels;
    };
    const std::vector<Case> cases{
        // Upright and unscaled at a fractional place: moved by whole pixels (10.4 -> 10,
        // 20.6 -> 21), as nearest sampling of the pixel centres places it.
        {"upright",
         {{{10.4F, 20.6F}, {13.4F, 20.6F}, {10.4F, 22.6F}}},
         kBlack,
         {{{10, 21}, kBlack},
          {{12, 21}, kWhite},
          {{12, 22}, kBlack},
          {{10, 20}, kWhite},
          {{13, 22}, kWhite}}},
        // Twice the size: sampled through the transform.
        {"scaled",
         {{{10, 20}, {16, 20}, {10, 24}}},
         0xFFFF0000,
         {{{10, 20}, 0xFFFF0000},
          {{11, 21}, 0xFFFF0000},
          {{15, 21}, kWhite},
          {{15, 23}, 0xFFFF0000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(40, 40);
        ASSERT_EQ(canvas.g.FillMask(c.colour, coverage, 3, 2, c.corners), Status::Ok);
        for (const auto& [at, expected] : c.pixels) {
            EXPECT_EQ(canvas.dc.GetPixel(at[0], at[1]), expected) << at[0] << "," << at[1];
        }
    }
    // The half-covered pixel blends half the colour, and the colour's own alpha scales the
    // coverage again; a mask of the wrong size is refused.
    Canvas canvas(10, 10);
    const std::array<PointF, 3> place{{{0, 0}, {3, 0}, {0, 2}}};
    canvas.g.FillMask(kBlack, coverage, 3, 2, place);
    EXPECT_NEAR(static_cast<int>(canvas.dc.GetPixel(1, 0) & 0xFFU), 127, 2);
    canvas.g.FillMask(0x80000000, std::vector<std::uint8_t>(6, 255), 3, 2,
                      std::array<PointF, 3>{{{5, 5}, {8, 5}, {5, 7}}});
    EXPECT_NEAR(static_cast<int>(canvas.dc.GetPixel(6, 6) & 0xFFU), 127, 2);
    EXPECT_EQ(
        canvas.g.FillMask(kBlack, coverage, 4, 2, std::array<PointF, 3>{{{0, 0}, {4, 0}, {0, 2}}}),
        Status::InvalidParameter);
}

TEST(GraphicsTest, GradientBrushesRunBetweenTheirColours) {
    Canvas linear;
    linear.g.FillRectangle(LinearGradientBrush({0, 0}, {100, 0}, kBlack, kWhite), {0, 0, 100, 10});
    EXPECT_LT(RedOf(linear.dc.GetPixel(2, 5)), 10);
    EXPECT_NEAR(RedOf(linear.dc.GetPixel(50, 5)), 128, 4);
    EXPECT_GT(RedOf(linear.dc.GetPixel(97, 5)), 245);

    Canvas radial;
    GraphicsPath square = Polyline({{10, 10}, {90, 10}, {90, 90}, {10, 90}}, true);
    PathGradientBrush brush(square);
    brush.SetCenterPoint({50, 50});
    brush.SetCenterColor(kBlack);
    brush.SetSurroundColor(0xFF0000FF);
    radial.g.FillRectangle(brush, {0, 0, 100, 100});
    EXPECT_LT(BlueOf(radial.dc.GetPixel(50, 50)), 10);
    EXPECT_NEAR(BlueOf(radial.dc.GetPixel(70, 50)), 128, 8); // halfway along a ray
    EXPECT_NEAR(BlueOf(radial.dc.GetPixel(70, 70)), 128, 8); // squares, not circles
    EXPECT_EQ(radial.dc.GetPixel(5, 5), kWhite);             // nothing outside the path
}

TEST(GraphicsTest, CaptureOnlyPageKeepsClipsWithoutPixels) {
    // An A0 page at 20 drawing units per point.
    DeviceContext dc = DeviceContext::CreateCaptureOnly(2384 * 20, 3370 * 20);
    EXPECT_EQ(dc.Kind(), SurfaceKind::CaptureOnly);
    EXPECT_EQ(dc.PixelBufferBytes(), 0u);
    Graphics g(dc);
    EXPECT_FALSE(g.Paints());
    EXPECT_TRUE(Canvas().g.Paints());
    g.SetClip(RectF{0, 0, 47680, 67400});
    EXPECT_FALSE(g.IsClipEmpty());
    g.SetTransform(Matrix(200, 0, 0, 200, 0, 0));
    g.SetClip(Star(FillMode::Winding), CombineMode::Intersect); // 18000 pixels across
    Region clip;
    ASSERT_EQ(g.GetClip(clip), Status::Ok);
    EXPECT_GT(clip.GetRegionScansCount(g.GetTransform()), 100);
    EXPECT_EQ(g.FillPath(SolidBrush(kBlack), Star(FillMode::Winding)), Status::Ok);
    EXPECT_EQ(g.DrawPath(Pen(kBlack, 1), Star(FillMode::Winding)), Status::Ok);
    EXPECT_EQ(dc.PixelBufferBytes(), 0u);
}

TEST(GraphicsTest, FailuresAreKeptAndDrawingGoesOn) {
    Canvas canvas;
    EXPECT_EQ(canvas.g.SetClip(RectF{NAN, 0, 10, 10}), Status::InvalidParameter);
    EXPECT_EQ(
        canvas.g.FillRectangle(LinearGradientBrush({1, 1}, {1, 1}, kBlack, kBlack), {0, 0, 10, 10}),
        Status::InvalidParameter);
    EXPECT_EQ(canvas.g.FillRectangle(SolidBrush(kBlack), {0, 0, 10, 10}), Status::Ok);
    EXPECT_EQ(canvas.Inked(), 100);
    EXPECT_EQ(canvas.g.GetLastStatus(), Status::InvalidParameter);
    EXPECT_EQ(canvas.g.GetLastStatus(), Status::Ok);
    // A singular world transform paints nothing and breaks nothing after it.
    canvas.g.SetTransform(Matrix(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(canvas.g.FillRectangle(SolidBrush(kBlack), {0, 0, 100, 100}), Status::Ok);
    EXPECT_EQ(canvas.Inked(), 100);
}

// The same vector page drawn here and by pdftoppm at 72 dpi agrees but for edge pixels.
TEST(GraphicsTest, VectorPageMatchesPdftoppm) {
    Testing::TempDir dir;
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>");
    pdf.AddStream("", "0 0 1 rg 10 10 50 30 re f\n"
                      "1 0 0 RG 4 w 1 J 20 80 m 90 60 l S\n"
                      "0 g 50 50 m 90 50 l 70 90 l h f\n");
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(dir / "page.pdf");
    const auto peer = Testing::PdftoppmPage(dir / "page.pdf", 1, 72);
    if (!peer) {
        GTEST_SKIP() << "pdftoppm is not available";
    }

    Canvas canvas;
    canvas.g.SetSmoothingMode(SmoothingMode::AntiAlias);
    canvas.g.SetTransform(Matrix(1, 0, 0, -1, 0, 100));
    canvas.g.FillRectangle(SolidBrush(0xFF0000FF), {10, 10, 50, 30});
    Pen pen(0xFFFF0000, 4);
    pen.SetLineCap(LineCap::Round);
    canvas.g.DrawPath(pen, Polyline({{20, 80}, {90, 60}}, false));
    canvas.g.FillPath(SolidBrush(kBlack), Polyline({{50, 50}, {90, 50}, {70, 90}}, true));

    const Testing::PageBudgetResult r =
        Testing::ComparePageWithBudget(Testing::DeviceImage(canvas.dc), *peer, 0.005);
    EXPECT_TRUE(r.Met()) << r.Describe();
}

// Channel distance of two colours.
int Distance(Argb a, Argb b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF)));
    }
    return most;
}

TEST(GraphicsTest, GradientStopsAndRadialExtendPaintWhereTheySay) {
    const Argb red = 0xFFFF0000, blue = 0xFF0000FF, green = 0xFF00FF00;
    const Argb colours[] = {red, green, blue};
    const float positions[] = {0.0f, 0.5f, 1.0f};
    Canvas linear;
    LinearGradientBrush brush({10, 0}, {90, 0}, red, blue);
    ASSERT_EQ(brush.SetInterpolationColors(colours, positions), Status::Ok);
    EXPECT_EQ(brush.SetInterpolationColors(colours, std::span<const float>(positions, 2)),
              Status::InvalidParameter);
    brush.SetWrapMode(WrapMode::Clamp);
    linear.g.FillRectangle(brush, {0, 0, 100, 100});
    EXPECT_LE(Distance(linear.dc.GetPixel(50, 50), green), 8);
    EXPECT_EQ(linear.dc.GetPixel(2, 50), red); // padded before the start
    EXPECT_EQ(linear.dc.GetPixel(97, 50), blue);

    struct Case {
        const char* name;
        bool extendStart, extendEnd;
        Argb inside, outside; // inside the start circle, outside the end circle
    };
    const Case cases[] = {{"Neither", false, false, kWhite, kWhite},
                          {"StartOnly", true, false, red, kWhite},
                          {"EndOnly", false, true, kWhite, blue},
                          {"Both", true, true, red, blue}};
    const Argb two[] = {red, blue};
    const float ends[] = {0.0f, 1.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        RadialGradientBrush radial({50, 50}, 10, {50, 50}, 40, two, ends);
        radial.SetExtend(c.extendStart, c.extendEnd);
        canvas.g.FillRectangle(radial, {0, 0, 100, 100});
        EXPECT_EQ(canvas.dc.GetPixel(50, 50), c.inside);
        EXPECT_EQ(canvas.dc.GetPixel(3, 3), c.outside);
        EXPECT_LE(Distance(canvas.dc.GetPixel(75, 50), 0xFF800080), 12); // halfway between
    }
    EXPECT_FALSE(RadialGradientBrush({0, 0}, -1, {0, 0}, 5, two, ends).IsUsable());
}

} // namespace
} // namespace Vantrel::Platform::Gfx
