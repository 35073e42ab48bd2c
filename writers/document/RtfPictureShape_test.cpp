/*
 * Tests the way pictures reach an RTF page, from the choice of mode to the written bytes. The
 * first tests check the twips box, the shape text and the hex lines. The later ones check when
 * page graphics become a picture instead of shapes, at which resolution, and which regions of the
 * page it covers. Each test builds its own input and shares no state with the others.
 */
#include "writers/document/RtfPictureShape.h"

#include "convert/model/ConversionOptions.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/PagePictureMode.h"
#include "writers/document/PagePictures.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Vantrel::QST {
namespace {

// The top and bottom edges are passed swapped, 236 before 200, and must come out sorted as 4000
// and 4720 twips.
TEST(RtfPictureShapeTest, AKnownRectangleBecomesItsTwipsAndTheBytesTheirHexText) {
    // 72 x 36 points at (100.5, 200): 1440 x 720 twips; edges round to the nearest twip.
    const S_TwipsBox box = TwipsBoxOf(100.5, 236.0, 172.5, 200.0);
    EXPECT_EQ(box.left, 2010);
    EXPECT_EQ(box.top, 4000);
    EXPECT_EQ(box.right, 3450);
    EXPECT_EQ(box.bottom, 4720);
    // Both sides collapse when rounded: 10.01 points are 200.2 twips and become 200, like the left
    // edge, so the box is widened to 201.
    const S_TwipsBox thin = TwipsBoxOf(10.0, 10.0, 10.01, 10.0);
    EXPECT_EQ(thin.right - thin.left, 1);
    EXPECT_EQ(thin.bottom - thin.top, 1);

    C_RtfOutput rtf;
    // The length 6 is given because the bytes include a zero, at which a plain C string would end;
    // the expected hex 89504e4700ff proves that it survives.
    S_RtfPicture picture{S_RtfPicture::Format::Png, std::string("\x89PNG\x00\xff", 6), 30, 15};
    ASSERT_TRUE(WriteRtfPictureShape(rtf, picture, box, 7, 3, false));
    const std::string text(rtf.Text());
    EXPECT_NE(text.find("\\shpleft2010\\shptop4000\\shpright3450\\shpbottom4720"),
              std::string::npos);
    EXPECT_NE(text.find("\\shpbxpage\\shpbypage\\shpz7\\shplid3"), std::string::npos);
    EXPECT_NE(text.find("{\\pict\\pngblip\\picw30\\pich15\\picwgoal1440\\pichgoal720\n"
                        "89504e4700ff\n}"),
              std::string::npos);
    // Every group the shape opens it closes.
    std::int32_t depth = 0;
    // Counting braces is enough here because the text holds no escaped ones. The check inside the
    // loop also catches a group that closes before it opens, which the final sum alone would miss.
    for (const char c : text) {
        depth += c == '{' ? 1 : (c == '}' ? -1 : 0);
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);

    C_RtfOutput anchored;
    picture.format = S_RtfPicture::Format::Jpeg;
    ASSERT_TRUE(WriteRtfPictureShape(anchored, picture, box, 7, 4, true));
    EXPECT_NE(anchored.Text().find("\\shpbypara"), std::string::npos);
    EXPECT_NE(anchored.Text().find("\\jpegblip"), std::string::npos);
}

// 130 bytes at 64 a line make two full lines and a rest of two bytes, abab. The first line follows
// the x directly, so no break is put in front of it.
TEST(RtfPictureShapeTest, HexLinesHoldTheirBytesAndTheLastLineTheRest) {
    std::string line;
    for (int i = 0; i < 64; ++i) {
        line += "ab";
    }
    C_RtfOutput rtf;
    rtf.Append("x");
    rtf.AppendHexLines(std::string(130, '\xab'), 64);
    EXPECT_EQ(rtf.Text(), "x" + line + "\n" + line + "\nabab\n");
    // Empty input must add nothing, not even a line feed: the last check expects 01 right after
    // the abab line.
    rtf.AppendHexLines({}, 64);
    rtf.AppendHexLines("\x01", 0); // a line of at least one byte
    EXPECT_TRUE(rtf.EndsWith("abab\n01\n"));
}

// The false result and the empty output belong together: a caller told that no shape was written
// must not find part of one.
TEST(RtfPictureShapeTest, APictureWithoutBytesWritesNoShape) {
    C_RtfOutput rtf;
    EXPECT_FALSE(WriteRtfPictureShape(rtf, S_RtfPicture{}, TwipsBoxOf(0, 0, 10, 10), 1, 1, false));
    WriteRtfPictGroup(rtf, S_RtfPicture{}, TwipsBoxOf(0, 0, 10, 10));
    EXPECT_TRUE(rtf.Text().empty());
}

TEST(PagePictureModeTest, TheCountsChooseBetweenShapesAndAPicture) {
    struct Case {
        const char* what;
        bool smart;
        bool imagesToBackground;
        bool linesToRtf;
        S_PageGraphicsCounts counts;
        bool ocr;
        bool glyphsToPicture;
        bool pictureMode;
        bool shapes;
    };
    // The five counts are, in order, drawings, segments, graphic glyphs, a turned picture and a
    // pattern fill. The pairs 50 and 51, and 4999 and 5000, pin both limits from each side. With
    // bSmartVectGr off the counts no longer decide: with both other options on, 51 drawings give
    // picture and shapes together, and with both off, even a turned picture gives neither.
    const Case cases[] = {
        {"50 drawings stay shapes",
         true,
         true,
         true,
         {50, 0, 0, false, false},
         false,
         false,
         false,
         true},
        {"51 drawings make a picture",
         true,
         true,
         true,
         {51, 0, 0, false, false},
         false,
         false,
         true,
         false},
        {"4999 segments stay shapes",
         true,
         true,
         true,
         {0, 4999, 0, false, false},
         false,
         false,
         false,
         true},
        {"5000 segments make a picture",
         true,
         true,
         true,
         {0, 5000, 0, false, false},
         false,
         false,
         true,
         false},
        {"a turned picture", true, true, true, {0, 0, 0, true, false}, false, false, true, false},
        {"a pattern fill", true, true, true, {0, 0, 0, false, true}, false, false, true, false},
        {"graphic glyphs count only when asked",
         true,
         true,
         true,
         {0, 0, 3, false, false},
         false,
         false,
         false,
         true},
        {"graphic glyphs when asked",
         true,
         true,
         true,
         {0, 0, 3, false, false},
         false,
         true,
         true,
         false},
        {"an OCR page", true, true, true, {}, true, false, true, false},
        {"without the choice: picture and shapes",
         false,
         true,
         true,
         {51, 0, 0, false, false},
         false,
         false,
         true,
         true},
        {"without the choice: neither",
         false,
         false,
         false,
         {51, 0, 0, true, true},
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        ConversionOptions options;
        options.bSmartVectGr = c.smart;
        options.bImagesToBkgrnd = c.imagesToBackground;
        options.bLinesToRTF = c.linesToRtf;
        const S_PagePictureDecision d =
            DecidePagePictureMode(options, c.counts, c.ocr, c.glyphsToPicture);
        EXPECT_EQ(d.pictureMode, c.pictureMode) << c.what;
        EXPECT_EQ(d.vectorShapesMode, c.shapes) << c.what;
    }
}

TEST(PagePicturesTest, RegionsAreCutToThePageAndOverlapsMerged) {
    // A letter page's picture has 1000 pixels on its longer side: 772 across.
    const double dpi = PagePictureDpi(612, 792, 1);
    // 1000 pixels over 792 points give about 90.9 dpi, and 612 points at that resolution are 772.7
    // pixels, which the cast cuts to 772.
    EXPECT_EQ(static_cast<int>(612 * dpi / 72.0), 772);
    EXPECT_EQ(static_cast<int>(792 * PagePictureDpi(612, 792, 2) / 72.0), 2000);
    // Swapping the sides leaves the result unchanged, as the longer one counts, and 9 as the last
    // argument gives the same resolution as 1.
    EXPECT_DOUBLE_EQ(PagePictureDpi(792, 612, 9), dpi);

    std::vector<std::unique_ptr<S_FixedPosSize_TextItem>> items;
    // The constructor takes the bottom before the right and the top last, unlike this helper.
    // Items are linked through next, and holding them by pointer keeps those links valid when the
    // vector grows.
    const auto add = [&](float l, float t, float r, float b, bool graphic) {
        items.push_back(std::make_unique<S_FixedPosSize_TextItem>(l, b, r, t, 0));
        S_FixedPosSize_TextItem& item = *items.back();
        item.isGraphic = graphic ? 1 : 0;
        item.selected = 1;
        if (items.size() > 1) {
            items[items.size() - 2]->next = &item;
        }
    };
    add(-20, -10, 100, 50, true);   // sticks out left and up
    add(500, 700, 700, 900, true);  // sticks out right and down
    add(90, 40, 200, 120, true);    // overlaps the first
    add(190, 110, 260, 160, true);  // overlaps the third: one chain
    add(300, 300, 400, 400, false); // text
    const std::vector<S_PictureRegion> regions =
        PictureRegionsOf(items.front().get(), items.size(), 612, 792);
    // The first and fourth items do not touch, since one ends at 100 and the other starts at 190,
    // but the third joins them. Merging must therefore carry on through the chain, giving 0, 0 to
    // 260, 160. The text item adds no region.
    ASSERT_EQ(regions.size(), 2U);
    EXPECT_DOUBLE_EQ(regions[0].left, 0);
    EXPECT_DOUBLE_EQ(regions[0].top, 0);
    EXPECT_DOUBLE_EQ(regions[0].right, 260);
    EXPECT_DOUBLE_EQ(regions[0].bottom, 160);
    EXPECT_DOUBLE_EQ(regions[1].right, 612);
    EXPECT_DOUBLE_EQ(regions[1].bottom, 792);
}

} // namespace
} // namespace Vantrel::QST
