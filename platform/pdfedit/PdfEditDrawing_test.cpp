#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageEncoder.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/pdfedit/PdfImage.h"
#include "platform/pdfedit/StandardFonts.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::Platform::PdfEdit {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::RunProgram;
using Vantrel::Testing::TempDir;

// A new document of one white page `width` x `height` points, selected.
void NewWhitePage(PdfEditLibrary& library, double width, double height) {
    ASSERT_NE(library.NewDocument(), 0);
    ASSERT_NE(library.InsertPages(1, 1), 0) << library.LastError();
    ASSERT_NE(library.SelectPage(1), 0);
    ASSERT_NE(library.SetPageDimensions(width, height), 0);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// How many times `needle` stands in the file's objects as qpdf writes them uncompressed.
int CountInQdf(const std::filesystem::path& file, const std::string& needle) {
    const auto run = RunProgram({"qpdf", "--qdf", "--object-streams=disable", file.string(), "-"});
    int count = 0;
    for (auto at = run.out.find(needle); at != std::string::npos;
         at = run.out.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

// The codes and widths come from the installed AFM files: the URW faces carry the standard
// fonts' metrics, and WinAnsi codes are not StandardEncoding ones (0x27 is quotesingle, not
// quoteright).
TEST(StandardFontsTest, CodesAndWidthsFromTheInstalledMetrics) {
    struct Case {
        int font;
        std::u16string text;
        std::string codes;
        double width;
        std::u32string missing;
    };
    const Case cases[] = {
        {4, u"Hello", "Hello", 722 + 556 + 222 + 222 + 556, U""},
        {0, u"abc", "abc", 1800, U""},
        {4, u"'", "'", 191, U""},
        {8, u"\u00E9\u20AC", "\xE9\x80", 444 + 500, U""},
        {4, u"A\u03B1B\u03B1\u0416", "AB", 667 + 667, U"\u03B1\u0416"},
        {12, u"\u03B1\u03B2", "ab", -1, U""},
        {12, u"a", "", 0, U"a"},
        {13, u"n", "n", -1, U""},
        {4, u"\U0001F600", "", 0, U"\U0001F600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        const EncodedText encoded = EncodeForStandardFont(c.font, c.text);
        EXPECT_EQ(encoded.codes, c.codes);
        EXPECT_EQ(encoded.missing, c.missing);
        if (c.width >= 0) {
            EXPECT_DOUBLE_EQ(CodedTextWidth(StandardFont(c.font), encoded.codes), c.width);
        }
    }
    const auto& helvetica = StandardFont(4);
    EXPECT_EQ(helvetica.baseFont, "Helvetica");
    EXPECT_GT(helvetica.ascender, 650);
    EXPECT_LT(helvetica.descender, -150);
    EXPECT_THROW((void)StandardFont(14), std::out_of_range);
    EXPECT_EQ(CodePointList(U"\u03B1\U0001F600"), "U+03B1 U+1F600");
}

// Latin text reads back exactly; text with a character the font cannot hold is refused and
// nothing is drawn; the measures follow the size and the unit.
TEST(PdfEditDrawingTest, TextReadsBackOrIsRefused) {
    TempDir dir;
    PdfEditLibrary library;
    NewWhitePage(library, 400, 200);
    EXPECT_EQ(library.DrawText(10, 10, u"no font"), 0);
    const int font = library.AddStandardFont(4);
    ASSERT_NE(font, 0) << library.LastError();
    ASSERT_NE(library.SetTextSize(20), 0);
    EXPECT_NEAR(library.GetTextWidth(u"Hello"), 2278 * 20 / 1000.0, 1e-9);
    EXPECT_NEAR(library.GetTextHeight(),
                (StandardFont(4).ascender - StandardFont(4).descender) * 20 / 1000.0, 1e-9);
    ASSERT_NE(library.DrawText(20, 100, u"Gr\u00FC\u00DFe & \u20AC100 (x)"), 0);
    EXPECT_EQ(library.DrawText(20, 50, u"\u041F\u0440\u0438\u0432\u0435\u0442"), 0);
    EXPECT_NE(library.LastError().find("U+041F"), std::string::npos) << library.LastError();
    ASSERT_NE(library.SaveToFile(dir / "text.pdf"), 0) << library.LastError();
    EXPECT_TRUE(QpdfCheckPasses(dir / "text.pdf"));
    EXPECT_EQ(PdfText(dir / "text.pdf", 1, 1), "Gr\u00FC\u00DFe & \u20AC100 (x)\n\n\f");

    ASSERT_NE(library.SetMeasurementUnit(1), 0);
    EXPECT_NEAR(library.GetTextWidth(u"Hello"), 2278 * 20 / 1000.0 * 25.4 / 72, 1e-9);
    EXPECT_EQ(library.SetTextSize(0), 0);
    EXPECT_EQ(library.SetTextColor(1.5, 0, 0), 0);
    EXPECT_EQ(library.SelectFont(font + 7), 0);
}

// A text turned by 0 or 90 degrees lies in the box its measures give, with its box's corner
// where it was asked for.
TEST(PdfEditDrawingTest, TurnedTextStaysInItsBox) {
    struct Case {
        double angle;
        double x, y;
    };
    for (const Case c : {Case{0, 30, 40}, Case{90, 100, 30}}) {
        SCOPED_TRACE(c.angle);
        TempDir dir;
        PdfEditLibrary library;
        NewWhitePage(library, 200, 200);
        ASSERT_NE(library.AddStandardFont(5), 0);
        ASSERT_NE(library.SetTextSize(24), 0);
        const double width = library.GetTextWidth(u"Hgjy");
        const double height = library.GetTextHeight();
        ASSERT_NE(library.DrawRotatedText(c.x, c.y, c.angle, u"Hgjy"), 0);
        ASSERT_NE(library.SaveToFile(dir / "turned.pdf"), 0);
        // 72 dpi: pixels are points, rows counted from the top.
        const InkBox ink = PageInk(dir / "turned.pdf", 1, 72);
        double left = c.x, right = c.x + width, bottom = c.y, top = c.y + height;
        if (c.angle == 90) {
            left = c.x - height;
            right = c.x;
            top = c.y + width;
        }
        EXPECT_GE(ink.left, left - 1.5);
        EXPECT_LE(ink.right, right + 1.5);
        EXPECT_GE(ink.top, 200 - top - 1.5);
        EXPECT_LE(ink.bottom, 200 - bottom + 1.5);
        // The glyphs fill most of the box (the descenders of g, j, y reach its bottom).
        if (c.angle == 0) {
            EXPECT_LE(ink.bottom, 200 - bottom + 1.5);
            EXPECT_GE(ink.bottom, 200 - bottom - 3);
        } else {
            EXPECT_GE(ink.right, right - 3);
        }
    }
}

// An underlay goes beneath the page's own content (hidden by an opaque page), a drawing in
// front covers it; a drawing repeated on many pages is one form.
TEST(PdfEditDrawingTest, UnderlayTransparencyAndSharedForms) {
    TempDir dir;
    PdfEditLibrary library;
    NewWhitePage(library, 100, 100);
    ASSERT_NE(library.InsertPages(2, 4), 0);
    // Every page gets an opaque white disc over the whole page first.
    for (int page = 1; page <= 5; ++page) {
        ASSERT_NE(library.SelectPage(page), 0);
        ASSERT_NE(library.SetFillColor(1, 1, 1), 0);
        ASSERT_NE(library.DrawCircle(50, 50, 80, 1), 0);
    }
    ASSERT_NE(library.SetFillColor(0, 0, 0), 0);
    EXPECT_EQ(library.DrawCircle(50, 50, 0, 1), 0);
    EXPECT_EQ(library.SetTransparency(101), 0);
    ASSERT_NE(library.SetTransparency(50), 0);
    for (int page = 1; page <= 5; ++page) {
        ASSERT_NE(library.SelectPage(page), 0);
        ASSERT_NE(library.SetUnderlay(page == 1 ? 1 : 0), 0);
        ASSERT_NE(library.DrawCircle(50, 50, 20, 1), 0);
    }
    ASSERT_NE(library.SaveToFile(dir / "layers.pdf"), 0) << library.LastError();
    EXPECT_TRUE(QpdfCheckPasses(dir / "layers.pdf"));
    const InkBox hidden = PageInk(dir / "layers.pdf", 1, 72);
    EXPECT_EQ(hidden.right, 0) << "the underlay shows through the page";
    const InkBox shown = PageInk(dir / "layers.pdf", 2, 72);
    EXPECT_NEAR(shown.left, 30, 1.5);
    EXPECT_NEAR(shown.right, 70, 1.5);
    EXPECT_NEAR(shown.top, 30, 1.5);
    // One form for the white disc of all five pages and one for the black disc, beneath page 1
    // and in front of the others: the layer is where the page names it, not in the form.
    EXPECT_EQ(CountInQdf(dir / "layers.pdf", "/Subtype /Form"), 2);
    EXPECT_EQ(CountInQdf(dir / "layers.pdf", "/ca 0.5"), 1);
}

Gfx::Bitmap TwoColourBitmap(int width, int height, std::uint8_t alpha) {
    Gfx::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            (void)bitmap.SetPixel(x, y, Gfx::MakeArgb(alpha, x < width / 2 ? 0 : 200, 0, 0));
        }
    }
    return bitmap;
}

// A JPEG goes in as its own bytes; a PNG with transparency gets a soft mask; an image is
// drawn where it was asked for, and a file that is no image is refused.
TEST(PdfEditDrawingTest, ImagesKeepTheirDataAndLandInTheirRectangle) {
    TempDir dir;
    std::string jpeg;
    Image::ImageSaveOptions jpegOptions;
    jpegOptions.format = Image::ImageFileFormat::Jpeg;
    ASSERT_TRUE(Image::EncodeImage(TwoColourBitmap(40, 20, 255), jpegOptions, jpeg));
    std::ofstream(dir / "picture.jpg", std::ios::binary) << jpeg;
    Image::ImageSaveOptions pngOptions;
    ASSERT_TRUE(Image::SaveImage(TwoColourBitmap(30, 10, 128), dir / "glass.png", pngOptions));
    std::ofstream(dir / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\nnot really";

    PdfEditLibrary library;
    NewWhitePage(library, 200, 100);
    EXPECT_EQ(library.DrawImage(0, 0, 10, 10), 0);
    EXPECT_EQ(library.AddImageFromFile(dir / "broken.png", 0), 0);
    EXPECT_FALSE(library.LastError().empty());
    const int photo = library.AddImageFromFile(dir / "picture.jpg", 0);
    ASSERT_NE(photo, 0) << library.LastError();
    EXPECT_EQ(library.ImageWidth(), 40);
    EXPECT_EQ(library.ImageHeight(), 20);
    // Top-left (20, 90) in the bottom-left origin: 40 x 20 points down from there.
    ASSERT_NE(library.DrawImage(20, 90, 40, 20), 0) << library.LastError();
    ASSERT_NE(library.AddImageFromFile(dir / "glass.png", 0), 0) << library.LastError();
    ASSERT_NE(library.DrawRotatedImage(150, 10, 30, 10, 90), 0);
    ASSERT_NE(library.SaveToFile(dir / "images.pdf"), 0) << library.LastError();
    EXPECT_TRUE(QpdfCheckPasses(dir / "images.pdf"));

    const auto list = RunProgram({"pdfimages", "-list", (dir / "images.pdf").string()});
    EXPECT_NE(list.out.find("image      40    20  rgb     3   8  jpeg"), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("smask      30    10  gray    1   8"), std::string::npos) << list.out;
    const auto extracted =
        RunProgram({"pdfimages", "-j", (dir / "images.pdf").string(), (dir / "out").string()});
    ASSERT_EQ(extracted.exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "out-000.jpg"), jpeg) << "the JPEG data was not kept as it was";

    const InkBox ink = PageInk(dir / "images.pdf", 1, 72);
    EXPECT_NEAR(ink.left, 20, 1.5);
    EXPECT_NEAR(ink.top, 10, 1.5);
    // The turned PNG stands upright left of x = 150, from y = 10 to 40.
    EXPECT_NEAR(ink.right, 150, 1.5);
    EXPECT_NEAR(ink.bottom, 90, 1.5);

    JpegHeader header;
    const std::string notJpeg = "\xFF\xD8\xFF\xDA";
    EXPECT_FALSE(ReadJpegHeader(std::as_bytes(std::span(notJpeg.data(), notJpeg.size())), header));
}

} // namespace
} // namespace Vantrel::Platform::PdfEdit
