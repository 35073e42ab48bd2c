/*
 * Runs CreateBitmapFromImageRecord on small hand-built image records and compares the pixels it
 * returns with exact ARGB values. MakeRecord turns a BitmapCase into a record without parsing a
 * PDF, its samples already decoded, and borrows a colour space from a Spaces object. The first
 * test walks the table in Cases(); the others build their cases in place to cover size limits,
 * reduction and cropping, and soft masks. Each test declares its Spaces before its records, so the
 * records are destroyed first and their colour space pointers stay valid.
 */
#include "pdf/render/images/CreateBitmapFromImageRecord.h"

#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/render/S_PDF_XObject.h"
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Platform::Gfx::Argb;

// Owns the colour spaces that records point to without owning, so it has to outlive every record
// MakeRecord builds from it.
struct Spaces {
    std::unique_ptr<S_PDF_ColorSpaceEntry> gray = S_PDF_ColorSpaceEntry::MakeDevice(22);
    std::unique_ptr<S_PDF_ColorSpaceEntry> rgb = S_PDF_ColorSpaceEntry::MakeDevice(20);
    std::unique_ptr<S_PDF_ColorSpaceEntry> cmyk = S_PDF_ColorSpaceEntry::MakeDevice(21);
};

enum class Space { Gray, Rgb, Cmyk };

// Filled by position, so reordering the fields breaks the table rows. Cases built outside the
// table leave expected empty, as only SamplesBecomePixels reads it.
struct BitmapCase {
    const char* name;
    Space space;
    int width;
    int height;
    int bits;
    std::vector<std::uint8_t> data;
    std::vector<double> decode;
    bool imageMask;
    // Low and high end of the sample range that turns clear: with {15, 25} the sample 20 vanishes
    // while 10 and 30 keep their grey.
    std::vector<std::int32_t> colourKey;
    std::vector<Argb> expected; // row by row
};

constexpr Argb kBlack = 0xFF000000U;
constexpr Argb kWhite = 0xFFFFFFFFU;
// Alpha 0 over white colour channels; pixels are compared as whole values, so a clear pixel with
// other colour bits would fail.
constexpr Argb kClear = 0x00FFFFFFU;
constexpr Argb kRed = 0xFFFF0000U;

// The table is built on the first call and lives until the program ends, so the reference stays
// valid for the caller.
const std::vector<BitmapCase>& Cases() {
    static const std::vector<BitmapCase> cases = {
        {"Gray1RowsStartOnBytes",
         Space::Gray,
         3,
         2,
         1,
         {0b10100000, 0b01000000},
         {},
         false,
         {},
         {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack}},
        {"Gray2",
         Space::Gray,
         4,
         1,
         2,
         {0b00011011},
         {},
         false,
         {},
         {kBlack, 0xFF555555U, 0xFFAAAAAAU, kWhite}},
        // Odd width: the second row starts on a fresh byte.
        {"Gray4OddWidth",
         Space::Gray,
         3,
         2,
         4,
         {0x0F, 0x80, 0xF0, 0x00},
         {},
         false,
         {},
         {kBlack, kWhite, 0xFF888888U, kWhite, kBlack, kBlack}},
        {"Gray8", Space::Gray, 2, 1, 8, {0x00, 0x80}, {}, false, {}, {kBlack, 0xFF808080U}},
        // 16-bit samples by their high byte, not read as 0.
        {"Gray16HighByte",
         Space::Gray,
         2,
         1,
         16,
         {0xFF, 0x00, 0x80, 0xFF},
         {},
         false,
         {},
         {kWhite, 0xFF808080U}},
        {"DecodeInvertsGray",
         Space::Gray,
         2,
         1,
         8,
         {0x00, 0xFF},
         {1, 0},
         false,
         {},
         {kWhite, kBlack}},
        {"Rgb8", Space::Rgb, 2, 1, 8, {255, 0, 0, 0, 0, 255}, {}, false, {}, {kRed, 0xFF0000FFU}},
        {"Cmyk8",
         Space::Cmyk,
         2,
         1,
         8,
         {0, 255, 255, 0, 0, 0, 0, 255},
         {},
         false,
         {},
         {kRed, kBlack}},
        {"MaskPaintsZeros",
         Space::Gray,
         4,
         1,
         1,
         {0b01010000},
         {},
         true,
         {},
         {kRed, kClear, kRed, kClear}},
        {"MaskDecodeOneZeroPaintsOnes",
         Space::Gray,
         4,
         1,
         1,
         {0b01010000},
         {1, 0},
         true,
         {},
         {kClear, kRed, kClear, kRed}},
        {"ColourKeyMakesRangeClear",
         Space::Gray,
         3,
         1,
         8,
         {10, 20, 30},
         {},
         false,
         {15, 25},
         {0xFF0A0A0AU, kClear, 0xFF1E1E1EU}},
        // Only one complete row: the missing second row repeats it.
        {"ShortDataRepeatsLastRow",
         Space::Gray,
         2,
         2,
         8,
         {0x00, 0xFF, 0x00},
         {},
         false,
         {},
         {kBlack, kWhite, kBlack, kWhite}},
        // Less than one row of data: the samples past its end read as 0.
        {"PartRowReadsZeroPastTheData",
         Space::Gray,
         10,
         1,
         1,
         {0xFF},
         {},
         false,
         {},
         {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kBlack, kBlack}},
        {"MaskPartRowPaintsPastTheData",
         Space::Gray,
         10,
         1,
         1,
         {0xFF},
         {},
         true,
         {},
         {kClear, kClear, kClear, kClear, kClear, kClear, kClear, kClear, kRed, kRed}},
    };
    return cases;
}

std::unique_ptr<S_PDF_XObject> MakeRecord(const BitmapCase& c, Spaces& spaces) {
    auto made = std::make_unique<S_PDF_XObject>();
    S_PDF_XObject& record = *made;
    record.kind = S_PDF_XObject::Kind::Image;
    record.width = c.width;
    record.height = c.height;
    record.bitsPerComponent = c.bits;
    // These bytes are taken as samples after all filters, packed at the case's bit depth, with
    // each row starting on a fresh byte.
    record.decoded = c.data;
    record.length = static_cast<std::int64_t>(c.data.size());
    record.decode = c.decode;
    record.imageMask = c.imageMask ? 1 : 0;
    record.colourKey = c.colourKey;
    // Only the raw pointer is stored; ownership stays with spaces.
    record.colorSpace = c.space == Space::Gray  ? spaces.gray.get()
                        : c.space == Space::Rgb ? spaces.rgb.get()
                                                : spaces.cmyk.get();
    return made;
}

TEST(CreateBitmapFromImageRecordTest, SamplesBecomePixels) {
    Spaces spaces;
    const S_PDF_Limits limits;
    for (const BitmapCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<S_PDF_XObject> record = MakeRecord(c, spaces);
        S_ImageBitmapRequest request;
        // Shows up only in the two-colour mask cases, where painted pixels take it; the red in
        // Rgb8 and Cmyk8 comes from their samples.
        request.maskColour = kRed;
        const auto bitmap = CreateBitmapFromImageRecord(*record, request, limits);
        // A failed ASSERT leaves the whole test, so later table rows do not run; a wrong pixel is
        // only an EXPECT and lets the comparison go on.
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->GetWidth(), c.width);
        ASSERT_EQ(bitmap->GetHeight(), c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                Argb pixel = 0;
                ASSERT_EQ(bitmap->GetPixel(x, y, pixel), Platform::Gfx::Status::Ok);
                // Row-major index: in the 3 x 2 case Gray1RowsStartOnBytes, pixel (1, 1) is entry
                // 1 * 3 + 1 = 4, white, from the second bit of the second byte.
                EXPECT_EQ(pixel, c.expected[static_cast<std::size_t>(y * c.width + x)])
                    << "at " << x << "," << y;
            }
        }
    }
}

TEST(CreateBitmapFromImageRecordTest, BadSizesFailTheImage) {
    Spaces spaces;
    S_PDF_Limits limits;
    // Lowered so that tiny images reach the limit: 101 x 1 passes it by one pixel, while 100 x 1
    // below just meets it.
    limits.maxImagePixels = 100;
    struct SizeCase {
        const char* name;
        int width;
        int height;
    };
    constexpr SizeCase kSizes[] = {
        {"ZeroWidth", 0, 5}, {"NegativeHeight", 5, -1}, {"AtLimitPlusOne", 101, 1}};
    for (const SizeCase& s : kSizes) {
        SCOPED_TRACE(s.name);
        // The three data bytes fit none of these sizes, yet the failure expected is BadSize, so
        // the size has to be judged ahead of the data.
        BitmapCase c{"", Space::Gray, s.width, s.height, 8, {1, 2, 3}, {}, false, {}, {}};
        std::unique_ptr<S_PDF_XObject> record = MakeRecord(c, spaces);
        ImageBitmapFailure failure = ImageBitmapFailure::None;
        EXPECT_EQ(CreateBitmapFromImageRecord(*record, {}, limits, &failure), nullptr);
        EXPECT_EQ(failure, ImageBitmapFailure::BadSize);
    }
    // Exactly 100 pixels is still allowed, and a single byte for a 100-byte row does not fail the
    // image either.
    BitmapCase atLimit{"", Space::Gray, 100, 1, 8, {1}, {}, false, {}, {}};
    std::unique_ptr<S_PDF_XObject> record = MakeRecord(atLimit, spaces);
    EXPECT_NE(CreateBitmapFromImageRecord(*record, {}, limits), nullptr);
}

TEST(CreateBitmapFromImageRecordTest, ReductionAndVisiblePart) {
    Spaces spaces;
    const S_PDF_Limits limits;
    // 7,000 x 100: the width is reduced by 7000 / 1700, the height keeps its 100 rows.
    BitmapCase wide{"", Space::Gray, 7000, 100, 8, std::vector<std::uint8_t>(700000, 0x40),
                    {}, false,       {},   {}};
    std::unique_ptr<S_PDF_XObject> record = MakeRecord(wide, spaces);
    auto bitmap = CreateBitmapFromImageRecord(*record, {}, limits);
    ASSERT_NE(bitmap, nullptr);
    // The call writes the reduced width back into the record, which is why the record is passed as
    // a mutable object.
    EXPECT_EQ(record->reducedWidth, 1700);
    EXPECT_EQ(bitmap->GetWidth(), 1700);
    EXPECT_EQ(bitmap->GetHeight(), 100);
    Argb pixel = 0;
    // The last column of the last row, to show that the reduction fills the bitmap to its edge;
    // every sample is 0x40, so averaging cannot change the value.
    EXPECT_EQ(bitmap->GetPixel(1699, 99, pixel), Platform::Gfx::Status::Ok);
    EXPECT_EQ(pixel, 0xFF404040U);

    // A visible part of (0.25, 0, 0.5, 1) of a 400-pixel row: 200 pixels from column 100.
    std::vector<std::uint8_t> ramp(400);
    // Halving keeps 400 columns within a byte (column 399 gives 199), and column 100 gives 50,
    // which is 0x32.
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<std::uint8_t>(i / 2);
    }
    BitmapCase row{"", Space::Gray, 400, 1, 8, ramp, {}, false, {}, {}};
    record = MakeRecord(row, spaces);
    const std::array<float, 4> part{0.25F, 0.0F, 0.5F, 1.0F};
    S_ImageBitmapRequest request;
    // The request holds a pointer to part, so part has to live until the call returns.
    request.visiblePart = &part;
    bitmap = CreateBitmapFromImageRecord(*record, request, limits);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 200);
    EXPECT_EQ(bitmap->GetPixel(0, 0, pixel), Platform::Gfx::Status::Ok);
    EXPECT_EQ(pixel, 0xFF323232U); // column 100

    // The device footprint: a 64-pixel row shown 16 pixels wide averages blocks of 4.
    BitmapCase fine{"", Space::Gray, 64, 1, 8, std::vector<std::uint8_t>(64), {}, false, {}, {}};
    // Every other sample is 200 and the rest stay 0, so each block of 4 averages (200 + 0 + 200 +
    // 0) / 4 = 100, which is 0x64. Picking single samples instead of averaging would give 0 or
    // 200.
    for (std::size_t i = 0; i < 64; i += 2) {
        fine.data[i] = 200;
    }
    record = MakeRecord(fine, spaces);
    // Clears visiblePart from the previous case, which would otherwise crop this row as well.
    request = {};
    request.deviceWidth = 16;
    request.deviceHeight = 1;
    bitmap = CreateBitmapFromImageRecord(*record, request, limits);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 16);
    EXPECT_EQ(bitmap->GetPixel(3, 0, pixel), Platform::Gfx::Status::Ok);
    EXPECT_EQ(pixel, 0xFF646464U);
}

TEST(CreateBitmapFromImageRecordTest, SoftMaskBecomesAlpha) {
    Spaces spaces;
    const S_PDF_Limits limits;
    // Twelve zero bytes are 2 x 2 pixels of 3 components, all black, so anything but zero in the
    // result comes from the mask.
    BitmapCase image{"", Space::Rgb, 2, 2, 8, std::vector<std::uint8_t>(12, 0), {}, false, {}, {}};
    std::unique_ptr<S_PDF_XObject> record = MakeRecord(image, spaces);
    // A 1 x 1 soft mask stretches over the whole image.
    BitmapCase mask{"", Space::Gray, 1, 1, 8, {0x80}, {}, false, {}, {}};
    // The record takes over the mask, whose own colour space pointer also leads into spaces.
    record->softMask = MakeRecord(mask, spaces);
    const auto bitmap = CreateBitmapFromImageRecord(*record, {}, limits);
    ASSERT_NE(bitmap, nullptr);
    // Visits the four pixels row by row: i = 3 gives column 1, row 1.
    for (int i = 0; i < 4; ++i) {
        Argb pixel = 0;
        EXPECT_EQ(bitmap->GetPixel(i % 2, i / 2, pixel), Platform::Gfx::Status::Ok);
        // The mask sample 0x80 lands in the alpha byte and the black colour channels stay 0.
        EXPECT_EQ(pixel, 0x80000000U);
    }
}

} // namespace
} // namespace Vantrel::QST
