/*
 * Runs the OCR engine against a missing language, malformed images, a blank image and a page
 * printed for the test. The refusal tests use small buffers of white pixels. The reading test
 * renders known sentences through Ghostscript, recognises the image and compares words, line
 * ranges and baselines with what was printed. All but the missing-language test need the default
 * English data installed, since they assert that the engine is ready.
 */
#include "platform/ocr/OcrEngine.h"

#include "platform/ocr/OcrLanguages.h"
#include "tests/fixtures/ScanImages.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::Platform::Ocr {

namespace {

// Replaces each non-ASCII UTF-16 unit with one '?', so the result keeps the length of its input.
std::string Narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

// The rows are taken as packed, with the stride equal to the width. The image only views the
// pixels, so `grey` must outlive it.
OcrImage ImageOf(const Testing::GreyImage& grey) {
    return {grey.width, grey.height, grey.width, grey.pixels, 300};
}

TEST(OcrEngineTest, AMissingLanguageIsRefusedWithItsPackage) {
    OcrEngine engine({"xyz", FindOcrDataFolder()});
    EXPECT_FALSE(engine.Ready());
    EXPECT_NE(engine.LoadError().find("tesseract-ocr-xyz"), std::string::npos)
        << engine.LoadError();
    const std::vector<std::uint8_t> pixels(100, 255);
    OcrPageResult result;
    // The image itself is valid, so the refusal can come only from the failed start.
    EXPECT_EQ(engine.Recognise({10, 10, 10, pixels, 300}, result).message, engine.LoadError());
}

TEST(OcrEngineTest, RefusesImagesThatDoNotHoldTheirSize) {
    OcrEngine engine(OcrSettings{});
    // Without a ready engine every case below would be refused for the load error, and the image
    // checks would go untested.
    ASSERT_TRUE(engine.Ready()) << engine.LoadError();
    const std::vector<std::uint8_t> pixels(100, 255);
    struct Case {
        const char* name;
        OcrImage image;
    };
    // The buffer holds 100 bytes. TooFewBytes needs 10 * 10 + 10 = 110; StrideBelowWidth needs
    // only 9 * 9 + 10 = 91, so there the stride check alone refuses.
    const Case cases[] = {
        {"ZeroWidth", {0, 10, 10, pixels, 300}},
        {"ZeroHeight", {10, 0, 10, pixels, 300}},
        {"StrideBelowWidth", {10, 10, 9, pixels, 300}},
        {"TooFewBytes", {10, 11, 10, pixels, 300}},
        {"SideTooLong", {OcrEngine::kMaxSide + 1, 1, OcrEngine::kMaxSide + 1, pixels, 300}},
        {"NoResolution", {10, 10, 10, pixels, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OcrPageResult result;
        // A leftover block shows that even a refused call empties the result.
        result.blocks.emplace_back();
        EXPECT_FALSE(engine.Recognise(c.image, result));
        EXPECT_TRUE(result.blocks.empty());
    }
    OcrPageResult blank;
    // Exactly enough bytes, 9 * 10 + 10 = 100, so the size check passes at its limit. A white page
    // is a success with no blocks, not an error.
    EXPECT_TRUE(engine.Recognise({10, 10, 10, pixels, 300}, blank));
    EXPECT_TRUE(blank.blocks.empty());
}

// A printed page read back: every word, the lines in order with their baselines, and each
// paragraph's text, characters and line ranges agreeing with each other.
TEST(OcrEngineTest, ReadsPrintedSentencesWithTheirLinesInOrder) {
    const std::vector<Testing::PrintedLine> printed = {
        {"The quick brown fox jumps over the lazy dog.", 36, 120, 14},
        {"Pack my box with five dozen liquor jugs.", 36, 96, 14},
        {"Sphinx of black quartz, judge my vow.", 36, 72, 14},
    };
    const Testing::TempDir dir;
    Testing::WritePrintedPage(dir / "page.ps", 400, 150, printed);
    // The 300 dpi here must match the value ImageOf passes on; the point sizes and line spacing
    // checked below depend on it.
    ASSERT_TRUE(Testing::RunGhostscript(dir / "page.ps", "pgmraw", 300, dir / "page.pgm"));
    const auto grey = Testing::ReadPgm(dir / "page.pgm");
    ASSERT_TRUE(grey);
    OcrEngine engine(OcrSettings{});
    ASSERT_TRUE(engine.Ready()) << engine.LoadError();
    OcrPageResult result;
    ASSERT_TRUE(engine.Recognise(ImageOf(*grey), result));

    std::vector<std::string> lineTexts;
    std::vector<std::int32_t> baselines;
    for (const OcrBlock& block : result.blocks) {
        for (const OcrParagraph& paragraph : block.paragraphs) {
            // Characters run parallel to the text, one entry for each UTF-16 unit, so one index
            // serves both.
            ASSERT_EQ(paragraph.characters.size(), paragraph.text.size());
            for (const OcrLine& line : paragraph.lines) {
                // Line ranges are offsets into their own paragraph's text. These checks are fatal
                // because substr throws when its start lies past the end.
                ASSERT_GE(line.firstCharacter, 0);
                ASSERT_LE(static_cast<std::size_t>(line.firstCharacter + line.characterCount),
                          paragraph.text.size());
                lineTexts.push_back(
                    Narrow(std::u16string_view(paragraph.text)
                               .substr(static_cast<std::size_t>(line.firstCharacter),
                                       static_cast<std::size_t>(line.characterCount))));
                baselines.push_back(line.baseline);
                EXPECT_GE(line.box.left, 0);
                EXPECT_LE(line.box.right, grey->width);
                EXPECT_LE(line.box.top, line.baseline);
                // Lets the baseline lie up to two pixels below the box.
                EXPECT_LE(line.baseline, line.box.bottom + 2);
            }
            for (const OcrWord& word : paragraph.words) {
                // 14-point type: the engine's estimate is near it.
                EXPECT_NEAR(word.pointSize, 14, 4) << word.firstCharacter;
            }
        }
    }
    // Fatal, because the loop below indexes lineTexts and baselines by the printed line's number.
    ASSERT_EQ(lineTexts.size(), printed.size());
    std::vector<std::string> expectedWords;
    std::vector<std::string> readWords;
    for (std::size_t k = 0; k < printed.size(); ++k) {
        SCOPED_TRACE(lineTexts[k]);
        const auto expected = Testing::WordsOf(printed[k].text);
        const auto read = Testing::WordsOf(lineTexts[k]);
        EXPECT_GE(Testing::WordRecall(expected, read), 0.98);
        expectedWords.insert(expectedWords.end(), expected.begin(), expected.end());
        readWords.insert(readWords.end(), read.begin(), read.end());
        // The first line has no predecessor. Pixel rows count downwards, so a difference near +100
        // also proves that the lines come top to bottom.
        if (k > 0) {
            // 24 points apart at 300 dpi is 100 pixels.
            EXPECT_NEAR(baselines[k] - baselines[k - 1], 100, 3);
        }
    }
    // Repeats the comparison over the words of the whole page, gathered line by line above.
    EXPECT_GE(Testing::WordRecall(expectedWords, readWords), 0.98);
}

} // namespace

} // namespace Vantrel::Platform::Ocr
