#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/DeviceContext.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/ScopedSwitch.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageEncoder.h"
#include "tests/fixtures/CorpusManifest.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/PdftoppmPage.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "writers/document/C_LayoutDocumentWriter.h"
#include "writers/document/PagePictures.h"
#include "writers/document/testing/OutputCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sstream>

namespace Vantrel::Testing {

namespace {

using QST::S_LayoutWriterRequest;
using QST::S_LayoutWriterResult;

constexpr int kCompareDpi = 50;
constexpr double kNearPt = 12.0;
// The mean channel difference up to which a box of two drawings shows the same picture: JPEG
// and the two renderers' colour conversions (CMYK) differ by less; a missing or misplaced
// picture differs by far more.
constexpr double kAlike = 40.0;

std::string Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return std::to_string(n);
}

// Samples of a w x h image that show where they lie: red across, green down, a blue checker.
std::string RgbSamples(int w, int h) {
    std::string samples;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            samples.push_back(static_cast<char>(x * 255 / w));
            samples.push_back(static_cast<char>(y * 255 / h));
            samples.push_back(static_cast<char>(((x / 5 + y / 5) % 2) * 255));
        }
    }
    return samples;
}

std::string JpegOf(int w, int h) {
    Platform::Gfx::Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t r =
                255U * static_cast<std::uint32_t>(x) / static_cast<std::uint32_t>(w);
            const std::uint32_t b = (x / 8 + y / 8) % 2 == 0 ? 40U : 220U;
            (void)bitmap.SetPixel(x, y, 0xFF000000U | (r << 16) | (0x80U << 8) | b);
        }
    }
    std::string bytes;
    Platform::Image::ImageSaveOptions options;
    options.format = Platform::Image::ImageFileFormat::Jpeg;
    EXPECT_TRUE(Platform::Image::EncodeImage(bitmap, options, bytes));
    return bytes;
}

// One page per content stream, with the images /Im1 (RGB, Flate), /Im2 (JPEG) and /Im3 (grey
// with a soft mask) and Helvetica as /F1.
void WritePicturePdf(const std::filesystem::path& file, const std::vector<std::string>& pages) {
    PdfBuilder pdf;
    const int catalog = pdf.AddObject("");
    const int tree = pdf.AddObject("");
    const int font = pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int rgb = pdf.AddStream("/Type /XObject /Subtype /Image /Width 40 /Height 30 "
                                  "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                                  Deflate(RgbSamples(40, 30)));
    const int jpeg = pdf.AddStream("/Type /XObject /Subtype /Image /Width 64 /Height 48 "
                                   "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                                   JpegOf(64, 48));
    std::string grey;
    std::string alpha;
    for (int i = 0; i < 32 * 32; ++i) {
        grey.push_back(static_cast<char>((i % 32) * 8));
        alpha.push_back(static_cast<char>(i / 32 < 16 ? 255 : 90));
    }
    const int mask = pdf.AddStream("/Type /XObject /Subtype /Image /Width 32 /Height 32 "
                                   "/ColorSpace /DeviceGray /BitsPerComponent 8",
                                   alpha);
    const int soft = pdf.AddStream("/Type /XObject /Subtype /Image /Width 32 /Height 32 "
                                   "/ColorSpace /DeviceGray /BitsPerComponent 8 /SMask " +
                                       std::to_string(mask) + " 0 R",
                                   grey);
    std::string kids;
    for (const std::string& content : pages) {
        const int stream = pdf.AddStream("", content);
        const int page = pdf.AddObject("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 612 792] /Contents " +
                                       std::to_string(stream) + " 0 R /Resources << /Font << /F1 " +
                                       std::to_string(font) + " 0 R >> /XObject << /Im1 " +
                                       std::to_string(rgb) + " 0 R /Im2 " + std::to_string(jpeg) +
                                       " 0 R /Im3 " + std::to_string(soft) + " 0 R >> >> >>");
        kids += std::to_string(page) + " 0 R ";
    }
    pdf.SetObject(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.SetObject(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                            std::to_string(pages.size()) + " >>");
    pdf.SetTrailer("/Root " + std::to_string(catalog) + " 0 R");
    pdf.WriteTo(file);
}

struct Box {
    double left, top, right, bottom;
};

// Paragraphs with pictures and drawings between them and beside them: a photograph and a
// filled box below the first paragraph, a rule, a picture and a filled triangle further down.
std::string AnchoredPage() {
    return "BT /F1 14 Tf 72 740 Td (Anchored pictures and drawings) Tj ET\n"
           "BT /F1 11 Tf 72 710 Td (The first paragraph has three lines of running text that) Tj "
           "0 -14 Td (reach across the page before the first picture stands below) Tj "
           "0 -14 Td (them on the left, with a box of colour beside it.) Tj ET\n"
           "q 200 0 0 150 72 500 cm /Im2 Do Q\n"
           "0.2 0.4 0.8 rg 330 540 150 80 re f\n"
           "BT /F1 11 Tf 72 470 Td (The second paragraph follows the picture and the box and) Tj "
           "0 -14 Td (ends above a rule that runs across the page.) Tj ET\n"
           "0 0 0 RG 1 w 72 425 m 540 425 l S\n"
           "BT /F1 11 Tf 72 405 Td (A line of text under the rule.) Tj ET\n"
           "q 160 0 0 120 330 240 cm /Im1 Do Q\n"
           "1 0 0 rg 72 250 m 200 250 l 136 350 l h f\n"
           "BT /F1 11 Tf 72 215 Td (The third paragraph stands below the picture and the) Tj "
           "0 -14 Td (triangle, and the page ends with one more line.) Tj ET\n"
           "BT /F1 11 Tf 72 100 Td (Closing line of text) Tj ET\n";
}

// Short lines apart from the running text just above and beside pictures and a drawing, and a
// bar above a line at the page's foot (which the writer places as a frame).
std::string AnchoredFramesPage() {
    return "BT /F1 10 Tf 450 740 Td (A note at the right) Tj ET\n"
           "q 200 0 0 150 72 560 cm /Im2 Do Q\n"
           "BT /F1 11 Tf 72 520 Td (Text below the picture on the second page.) Tj ET\n"
           "0 0.6 0 rg 330 440 120 60 re f\n"
           "BT /F1 9 Tf 420 420 Td (A caption at the right) Tj ET\n"
           "q 120 0 0 90 72 300 cm /Im1 Do Q\n"
           "BT /F1 11 Tf 72 250 Td (Last words of the page.) Tj ET\n"
           "0.5 0.5 0.5 rg 72 30 468 8 re f\n"
           "BT /F1 9 Tf 290 12 Td (Page 2) Tj ET\n"
           "0.8 0.2 0.2 rg 500 0 20 8 re f\n";
}

struct SourcePage {
    std::vector<Box> pictures; // points
    RgbaImage pixels;          // at kCompareDpi
};

RgbaImage PixelsOf(const QST::DeviceContext& context) {
    RgbaImage image{context.Width(), context.Height(), {}};
    image.rgba.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = context.GetPixel(x, y);
            const std::uint32_t a = p >> 24;
            // Composited on white, as a reader shows the page.
            for (const int shift : {16, 8, 0}) {
                const std::uint32_t c = (p >> shift) & 0xFFU;
                image.rgba.push_back(static_cast<std::uint8_t>((c * a + 255U * (255U - a)) / 255U));
            }
            image.rgba.push_back(255);
        }
    }
    return image;
}

// The pictures our reader finds on each page, in points (with `drawings`, the boxes of its
// vector drawings too), and each page drawn by our renderer (which draws the corpus's
// translucent JPEG 2000 images as their reference rendering does, where pdftoppm does not).
std::vector<SourcePage> PicturesOf(const std::filesystem::path& file, bool drawings = false) {
    std::vector<SourcePage> pages;
    QST::C_PDF_ConversionSource source(file);
    for (std::int32_t page = 1; page <= source.PageCount(); ++page) {
        pages.emplace_back();
        pages.back().pixels = PixelsOf(*source.RenderPage(page, kCompareDpi));
        // The drawing records the page's paths for the drawing shapes' boxes.
        const QST::ScopedSwitch<bool> record(QST::g_bRecordVectorPaths, drawings);
        const QST::S_FixedPosSize_PageContent* content = source.DrawPageForConversion(page);
        if (drawings) {
            for (const QST::S_PictureRegion& box :
                 QST::DrawingBoxesOf(*source.Document().GetPage(page, 0))) {
                pages.back().pictures.push_back({box.left, box.top, box.right, box.bottom});
            }
        }
        std::size_t budget = content != nullptr ? content->ItemCount() + 1 : 0;
        for (const QST::S_FixedPosSize_TextItem* item = content != nullptr ? content->items
                                                                           : nullptr;
             item != nullptr && budget > 0; item = item->next, --budget) {
            if (item->isGraphic != 0) {
                pages.back().pictures.push_back(
                    {std::min(item->left, item->right), std::min(item->top, item->baseline),
                     std::max(item->left, item->right), std::max(item->top, item->baseline)});
            }
        }
        source.ReleasePage(page);
    }
    return pages;
}

double MeanDifference(
    const RgbaImage& a, const RgbaImage& b, int x0, int y0, int x1, int y1, int dx, int dy) {
    double sum = 0;
    std::int64_t n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const int bx = x + dx;
            const int by = y + dy;
            if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) {
                sum += 255.0 * 3;
            } else {
                for (int c = 0; c < 3; ++c) {
                    sum += std::abs(
                        int{a.rgba[(static_cast<std::size_t>(y) * a.width + x) * 4 + c]} -
                        int{b.rgba[(static_cast<std::size_t>(by) * b.width + bx) * 4 + c]});
                }
            }
            ++n;
        }
    }
    return n > 0 ? sum / (3.0 * static_cast<double>(n)) : 0.0;
}

double DifferenceFromWhite(const RgbaImage& a, int x0, int y0, int x1, int y1) {
    double sum = 0;
    std::int64_t n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            for (int c = 0; c < 3; ++c) {
                sum += 255 - a.rgba[(static_cast<std::size_t>(y) * a.width + x) * 4 + c];
            }
            ++n;
        }
    }
    return n > 0 ? sum / (3.0 * static_cast<double>(n)) : 0.0;
}

// Whether the source's picture shows in the round trip within kNearPt of its place, at 50 dpi:
// the shift within that reach that makes the two drawings' pixels in the box most alike leaves
// them alike, and far more alike than the box is to a blank page. `why` tells the best shift and
// its differences.
bool FoundNear(const RgbaImage& source,
               const RgbaImage& roundTrip,
               const Box& box,
               std::string& why) {
    const double s = kCompareDpi / 72.0;
    const int x0 = std::clamp(static_cast<int>(std::ceil(box.left * s)) + 1, 0, source.width);
    const int y0 = std::clamp(static_cast<int>(std::ceil(box.top * s)) + 1, 0, source.height);
    const int x1 = std::clamp(static_cast<int>(box.right * s) - 1, 0, source.width);
    const int y1 = std::clamp(static_cast<int>(box.bottom * s) - 1, 0, source.height);
    if (x1 <= x0 || y1 <= y0) {
        why = "box too small at 50 dpi";
        return true;
    }
    const double blank = DifferenceFromWhite(source, x0, y0, x1, y1);
    // A box that is almost blank in the source (a scan's margin) cannot show where it went;
    // its picture is counted by pdfimages alone.
    const auto alike = [blank](double d) {
        return d < kAlike && (d < blank * 0.5 || blank < kAlike / 2);
    };
    const int reach = static_cast<int>(kNearPt * s);
    double best = MeanDifference(source, roundTrip, x0, y0, x1, y1, 0, 0);
    int bestX = 0;
    int bestY = 0;
    // The search goes on until a shift shows the picture, or every shift within reach is tried.
    for (int dy = -reach; dy <= reach && !alike(best); ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const double d = MeanDifference(source, roundTrip, x0, y0, x1, y1, dx, dy);
            if (d < best) {
                best = d;
                bestX = dx;
                bestY = dy;
            }
        }
    }
    why = "best shift " + std::to_string(bestX) + "," + std::to_string(bestY) + " px, difference " +
          std::to_string(best) + " against " + std::to_string(blank) + " from white";
    return alike(best);
}

// Converts "<name>.pdf" of the folder to "<out>.rtf" beside it, pictures placed or cut out of
// the page drawn on pixels, anchored to the page or to the paragraphs.
S_LayoutWriterResult ConvertPictures(const std::filesystem::path& folder,
                                     const std::string& name,
                                     const std::string& out,
                                     S_LayoutWriterRequest request,
                                     bool pagePictures = false,
                                     bool anchorToParagraphs = false) {
    QST::C_PDF_ConversionSource source(folder / (name + ".pdf"));
    if (pagePictures) {
        source.Document().options.bSmartVectGr = false;
        source.Document().options.bImagesToBkgrnd = true;
    }
    if (anchorToParagraphs) {
        source.Document().options.bAnchorGraphicsToPar = true;
        source.Document().options.bAnchorGraphicsToParMirror = true;
        // Page pictures take the drawings too.
        source.Document().options.bLinesToRTF = !pagePictures;
    }
    request.outputPath = folder / (out + ".rtf");
    const QST::C_LayoutDocumentWriter writer(source, request);
    return writer.Result();
}

// LibreOffice's PDF of each document's RTF, in one run, into the folder's "pdf" folder.
void RoundTripThroughLibreOffice(const std::filesystem::path& folder,
                                 const std::vector<std::string>& names) {
    std::vector<std::filesystem::path> rtfs;
    for (const std::string& name : names) {
        rtfs.push_back(folder / (name + ".rtf"));
    }
    std::filesystem::create_directory(folder / "pdf");
    const LibreOfficeRun pdf =
        ConvertWithLibreOffice(rtfs, "pdf", folder / "pdf", std::chrono::seconds(600));
    ASSERT_TRUE(pdf.finished) << pdf.log;
}

// Every picture of the source document "<name>.pdf" is found near its place on the pages
// LibreOffice made of its RTF ("pdf/<name>.pdf"), and no page holds fewer images than the
// source's; counts the pictures looked for and found.
void ExpectPicturesAtTheirPlaces(const std::filesystem::path& folder,
                                 const std::string& name,
                                 std::int32_t& pictures,
                                 std::int32_t& found) {
    SCOPED_TRACE(name);
    const std::filesystem::path source = folder / (name + ".pdf");
    const std::filesystem::path roundTrip = folder / "pdf" / (name + ".pdf");
    ASSERT_TRUE(std::filesystem::exists(roundTrip));
    const std::map<int, int> sourceImages = PdfImagesPerPage(source, true);
    const std::map<int, int> roundTripImages = PdfImagesPerPage(roundTrip, true);
    const std::vector<SourcePage> pages = PicturesOf(source, name.starts_with("anchored"));
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const int number = static_cast<int>(page) + 1;
        if (name != "page-pictures") {
            EXPECT_GE(roundTripImages.contains(number) ? roundTripImages.at(number) : 0,
                      sourceImages.contains(number) ? sourceImages.at(number) : 0)
                << "page " << number;
        }
        const auto b = PdftoppmPage(roundTrip, number, kCompareDpi);
        ASSERT_TRUE(b) << "page " << number;
        for (const Box& box : pages[page].pictures) {
            std::string why;
            ++pictures;
            const bool near = FoundNear(pages[page].pixels, *b, box, why);
            found += near ? 1 : 0;
            EXPECT_TRUE(near) << "page " << number << " picture at " << box.left << "," << box.top
                              << ": " << why;
        }
    }
}

// The fixtures made here, converted once and read back by one LibreOffice run.
class LayoutWriterPicturesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        // Placed pictures: RGB, JPEG and soft-masked images apart from the text; one image
        // mirrored top to bottom, one cut by a clip to its lower-left quarter; a second page
        // of pictures only.
        WritePicturePdf(*dir / "placed.pdf",
                        {"BT /F1 14 Tf 72 740 Td (Pictures on the page) Tj ET\n"
                         "q 160 0 0 120 72 560 cm /Im1 Do Q\n"
                         "q 200 0 0 150 330 530 cm /Im2 Do Q\n"
                         "q 100 0 0 100 72 380 cm /Im3 Do Q\n"
                         "q 150 0 0 -100 330 480 cm /Im1 Do Q\n"
                         "q 72 100 90 60 re W n 180 0 0 120 72 100 cm /Im2 Do Q\n"
                         "BT /F1 11 Tf 300 100 Td (Closing line of text) Tj ET\n",
                         "q 400 0 0 300 100 300 cm /Im2 Do Q\nq 120 0 0 90 420 80 cm /Im1 Do Q\n"});
        fixtures.push_back("placed");
        Convert("placed", "placed", {});
        S_LayoutWriterRequest frames;
        frames.framesMode = true;
        std::filesystem::copy_file(*dir / "placed.pdf", *dir / "placed-frames.pdf");
        Convert("placed-frames", "placed-frames", frames);
        fixtures.push_back("placed-frames");
        // Pictures cut out of the page drawn on pixels.
        std::filesystem::copy_file(*dir / "placed.pdf", *dir / "page-pictures.pdf");
        Convert("page-pictures", "page-pictures", {}, true);
        fixtures.push_back("page-pictures");
        // Pictures and drawings between paragraphs, anchored to the paragraphs: as placed
        // images and drawing shapes, and cut out of the page drawn on pixels.
        WritePicturePdf(*dir / "anchored.pdf", {AnchoredPage(), AnchoredFramesPage()});
        std::filesystem::copy_file(*dir / "anchored.pdf", *dir / "anchored-pictures.pdf");
        Convert("anchored", "anchored", {}, false, true);
        Convert("anchored-pictures", "anchored-pictures", {}, true, true);
        fixtures.push_back("anchored");
        fixtures.push_back("anchored-pictures");
        if (LibreOfficeAvailable()) {
            RoundTripThroughLibreOffice(dir->Path(), fixtures);
        }
    }
    static void TearDownTestSuite() { dir.reset(); }

    static void Convert(const std::string& name,
                        const std::string& out,
                        const S_LayoutWriterRequest& request,
                        bool pagePictures = false,
                        bool anchorToParagraphs = false) {
        results[out] =
            ConvertPictures(dir->Path(), name, out, request, pagePictures, anchorToParagraphs);
    }

    static std::unique_ptr<TempDir> dir;
    static std::vector<std::string> fixtures;
    static std::map<std::string, S_LayoutWriterResult> results;
};

std::unique_ptr<TempDir> LayoutWriterPicturesTest::dir;
std::vector<std::string> LayoutWriterPicturesTest::fixtures;
std::map<std::string, S_LayoutWriterResult> LayoutWriterPicturesTest::results;

TEST_F(LayoutWriterPicturesTest, EveryPictureOfTheFixtureIsAPictureShape) {
    for (const char* name : {"placed", "placed-frames"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(results[name].Succeeded()) << results[name].message;
        EXPECT_TRUE(results[name].warnings.empty());
        const std::string rtf = ReadTextFile(results[name].rtfPath);
        // Seven pictures: the soft-masked one keeps its transparency as PNG.
        EXPECT_EQ(Count(rtf, "{\\shp"), "7");
        EXPECT_EQ(Count(rtf, "\\jpegblip"), "6");
        EXPECT_EQ(Count(rtf, "\\pngblip"), "1");
        EXPECT_EQ(rtf.find("NO PIC"), std::string::npos);
        // The first picture's box: 160 x 120 points at (72, 112) from the top left.
        EXPECT_NE(rtf.find("\\shpleft1440\\shptop2240\\shpright4640\\shpbottom4640"),
                  std::string::npos);
    }
    const std::string pages = ReadTextFile(results["page-pictures"].rtfPath);
    EXPECT_EQ(Count(pages, "{\\shp"), "7");
    EXPECT_EQ(Count(pages, "\\jpegblip"), "7");
}

TEST_F(LayoutWriterPicturesTest, AnchoredGraphicsStandInTheParagraphsTheyFollow) {
    // Two pictures and three drawings (box, rule, triangle) on the first page, two pictures,
    // a box on the second, anchored to paragraphs; a bar above and a mark below the second
    // page's foot line, which only its frame reaches, anchored to the page.
    const std::string placed = ReadTextFile(results["anchored"].rtfPath);
    ASSERT_TRUE(results["anchored"].Succeeded()) << results["anchored"].message;
    EXPECT_EQ(Count(placed, "\\jpegblip"), "4");
    EXPECT_EQ(Count(placed, "{\\shp"), "10");
    EXPECT_EQ(Count(placed, "\\shpbypara"), "8");
    EXPECT_EQ(Count(placed, "\\shpbypage"), "2");
    // The first picture follows the first paragraph's text and comes before the second's.
    const std::size_t picture = placed.find("\\jpegblip");
    EXPECT_LT(placed.find("them on the left"), picture);
    EXPECT_GT(placed.find("The second paragraph"), picture);
    // The foot line of the second page is a frame; the bar above it still stands at its place
    // (checked by the round trip).
    EXPECT_NE(placed.find("\\pvpg"), std::string::npos);
    // Cut out of the page drawn on pixels: the pictures and the drawings as region pictures.
    const std::string pages = ReadTextFile(results["anchored-pictures"].rtfPath);
    ASSERT_TRUE(results["anchored-pictures"].Succeeded()) << results["anchored-pictures"].message;
    // The pictures, the boxes, the rule, the triangle, the bar and the mark: the drawings are
    // not lost when they are not written as shapes. The mark, below the foot line, comes after
    // its frame and is placed from the page.
    EXPECT_EQ(Count(pages, "\\jpegblip"), "10");
    EXPECT_EQ(Count(pages, "\\shpbypara"), "9");
    EXPECT_EQ(Count(pages, "\\shpbypage"), "1");
    EXPECT_LT(pages.find("them on the left"), pages.find("\\jpegblip"));
}

TEST_F(LayoutWriterPicturesTest, LibreOfficeShowsEveryPictureAtItsPlace) {
    if (!LibreOfficeAvailable()) {
        GTEST_SKIP() << "soffice is not installed";
    }
    std::int32_t pictures = 0;
    std::int32_t found = 0;
    for (const std::string& name : fixtures) {
        ASSERT_TRUE(results[name].Succeeded()) << name << ": " << results[name].message;
        ExpectPicturesAtTheirPlaces(dir->Path(), name, pictures, found);
    }
    std::cout << "pictures " << pictures << ", found within " << kNearPt << " pt: " << found
              << "\n";
}

// One corpus folder of pictures a test, so that a parallel run spreads them: each document
// (up to 4 MB) placed and anchored to its paragraphs, read back by one LibreOffice run.
class LayoutWriterPicturesCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutWriterPicturesCorpusTest, LibreOfficeShowsEveryPictureAtItsPlace) {
    const auto corpus = CorpusFolder(GetParam());
    if (!corpus) {
        GTEST_SKIP() << "the shared corpus is absent";
    }
    if (!LibreOfficeAvailable()) {
        GTEST_SKIP() << "soffice is not installed";
    }
    const TempDir dir;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(*corpus)) {
        if (entry.path().extension() != ".pdf" || entry.file_size() > 4 * 1024 * 1024) {
            continue;
        }
        const std::string name = entry.path().stem().string();
        std::filesystem::copy_file(entry.path(), dir / (name + ".pdf"));
        std::filesystem::copy_file(entry.path(), dir / ("anchored-" + name + ".pdf"));
        for (const auto& [converted, anchored] :
             {std::pair{name, false}, std::pair{"anchored-" + name, true}}) {
            const S_LayoutWriterResult result =
                ConvertPictures(dir.Path(), converted, converted, {}, false, anchored);
            ASSERT_TRUE(result.Succeeded()) << converted << ": " << result.message;
            names.push_back(converted);
        }
    }
    std::sort(names.begin(), names.end());
    RoundTripThroughLibreOffice(dir.Path(), names);
    std::int32_t pictures = 0;
    std::int32_t found = 0;
    for (const std::string& name : names) {
        ExpectPicturesAtTheirPlaces(dir.Path(), name, pictures, found);
    }
    std::cout << "pictures " << pictures << ", found within " << kNearPt << " pt: " << found
              << "\n";
}

INSTANTIATE_TEST_SUITE_P(Corpus,
                         LayoutWriterPicturesCorpusTest,
                         ::testing::Values("ccitt", "dct", "jbig2", "jpx", "scanned"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return CorpusFolderCaseName(info.param);
                         });

} // namespace
} // namespace Vantrel::Testing
