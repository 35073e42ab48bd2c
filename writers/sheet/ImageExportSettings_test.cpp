/*
 * Pins down which typed sizes are accepted, where they are clamped, and how extensions pair with
 * image kinds. The tables separate two outcomes: a number out of range moves to a bound, while
 * other text gives nullopt.
 */
#include "writers/sheet/ImageExportSettings.h"

#include <gtest/gtest.h>
#include <optional>

namespace Vantrel::QST {
namespace {

TEST(ImageExportSettingsTest, TypedPercentIsStrictAndClamped) {
    struct Case {
        const char* text;
        std::optional<double> percent;
    };
    // "0" and "0.2" are valid numbers raised to 1. "1e3", "inf" and "0x10" must fail at the digit
    // check, before the conversion could read any of them.
    const Case cases[] = {
        {"150", 150.0},
        {" 62.5 ", 62.5},
        {"12.", 12.0},
        {"0", 1.0},
        {"0.2", 1.0},
        {"1000", 1000.0},
        {"1000.01", 1000.0},
        {"99999999999999999999", 1000.0},
        {"", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"5%", std::nullopt},
        {"1e3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {".5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 0", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTypedPercent(c.text), c.percent);
    }
}

TEST(ImageExportSettingsTest, TypedPixelsAreWholeNumbersClampedToTheSideLimit) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> pixels;
    };
    // The long rows have more digits than a 64-bit integer can hold: leading zeros must leave 42
    // intact, and a run of nines must end at the limit.
    const Case cases[] = {
        {"1224", 1224},
        {" 800\t", 800},
        {"0", 1},
        {"20000", 20000},
        {"20001", 20000},
        {"0000000000000000000000042", 42},
        {"99999999999999999999999", 20000},
        {"", std::nullopt},
        {"12.5", std::nullopt},
        {"-1", std::nullopt},
        {"12px", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTypedPixels(c.text), c.pixels);
    }
}

TEST(ImageExportSettingsTest, ExtensionsNameTheirKinds) {
    EXPECT_EQ(ImageOutputTypeFor(".JPEG"), ImageOutputType::Jpeg);
    EXPECT_EQ(ImageOutputTypeFor("tiff"), ImageOutputType::Tiff);
    EXPECT_EQ(ImageOutputTypeFor(".webp"), std::nullopt);
    // Each kind must survive the trip to its extension and back, so a new kind needs an entry in
    // both directions.
    for (const auto type : {ImageOutputType::Bmp, ImageOutputType::Jpeg, ImageOutputType::Png,
                            ImageOutputType::Gif, ImageOutputType::Tiff}) {
        EXPECT_EQ(ImageOutputTypeFor(ImageOutputExtension(type)), type);
    }
}

} // namespace
} // namespace Vantrel::QST
