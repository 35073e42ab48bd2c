#include "pdf/render/draw/C_PDF_PictureDrawer.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "pdf/render/draw/RenderPdfPage.h"
#include "pdf/render/draw/testing/DrawTestDocument.h"
#include "pdf/render/draw/testing/PageAgainstPdftoppm.h"
#include "platform/gfx/testing/DeviceImage.h"
#include "tests/fixtures/CorpusManifest.h"
#include "tests/fixtures/CorpusPageBudget.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <turbojpeg.h>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::DrawTestDocument;

constexpr int kSide = 48; // pixels of every fixture image, drawn 48 points (pixels at 72 dpi)

// A picture with some structure: gradients in each component, so a wrong bit order, row
// start or component order shows.
std::string Samples(int components, int bits) {
    std::string out;
    for (int y = 0; y < kSide; ++y) {
        std::uint32_t acc = 0;
        int held = 0;
        for (int x = 0; x < kSide; ++x) {
            for (int c = 0; c < components; ++c) {
                const int max = bits == 16 ? 65535 : (1 << bits) - 1;
                const int v = ((x * (c + 1) * 5 + y * (3 - c % 3) * 4) % 256) * max / 255;
                if (bits == 16) {
                    out += static_cast<char>(v >> 8);
                    out += static_cast<char>(v & 0xFF);
                    continue;
                }
                acc = (acc << bits) | static_cast<std::uint32_t>(v);
                held += bits;
                if (held == 8) {
                    out += static_cast<char>(acc & 0xFF);
                    acc = 0;
                    held = 0;
                }
            }
        }
        if (held > 0) {
            out += static_cast<char>((acc << (8 - held)) & 0xFF);
        }
    }
    return out;
}

std::string Jpeg(int components) {
    const std::string raw = Samples(components, 8);
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int format = components == 1 ? TJPF_GRAY : TJPF_RGB;
    const int sampling = components == 1 ? TJSAMP_GRAY : TJSAMP_420;
    const int rc = tjCompress2(handle, reinterpret_cast<const unsigned char*>(raw.data()), kSide,
                               kSide * components, kSide, format, &jpeg, &size, sampling, 90, 0);
    std::string out = rc == 0 ? std::string(reinterpret_cast<char*>(jpeg), size) : std::string();
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

struct ImageCase {
    const char* name;
    std::string dictionary; // entries besides Type, Subtype, Width, Height
    std::string data;
    bool comparePdfimages; // a picture pdfimages writes as it is drawn
    int tolerance;         // against pdftoppm's page
};

std::string Side() {
    return std::to_string(kSide);
}

std::vector<ImageCase> Cases() {
    const std::string smask = "/SMask 6 0 R";
    return {
        {"Gray1", "/ColorSpace /DeviceGray /BitsPerComponent 1", Samples(1, 1), true, 24},
        {"Gray2", "/ColorSpace /DeviceGray /BitsPerComponent 2", Samples(1, 2), true, 24},
        {"Gray4", "/ColorSpace /DeviceGray /BitsPerComponent 4", Samples(1, 4), true, 24},
        {"Gray8Flate", "/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
         Testing::Deflate(Samples(1, 8)), true, 24},
        {"Gray16", "/ColorSpace /DeviceGray /BitsPerComponent 16", Samples(1, 16), true, 24},
        {"Rgb8", "/ColorSpace /DeviceRGB /BitsPerComponent 8", Samples(3, 8), true, 24},
        {"RgbDecodeInverted", "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Decode [1 0 1 0 1 0]",
         Samples(3, 8), false, 24},
        {"Indexed8", "/ColorSpace [/Indexed /DeviceRGB 255 7 0 R] /BitsPerComponent 8",
         Samples(1, 8), true, 24},
        {"Indexed4", "/ColorSpace [/Indexed /DeviceRGB 15 7 0 R] /BitsPerComponent 4",
         Samples(1, 4), true, 24},
        // CMYK converts by the plain subtractive formula; the peer models a press, and dark
        // mixes differ by up to 64 there.
        {"Cmyk8", "/ColorSpace /DeviceCMYK /BitsPerComponent 8", Samples(4, 8), false, 64},
        {"JpegRgb", "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode", Jpeg(3), true,
         24},
        {"JpegGray", "/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode", Jpeg(1),
         true, 24},
        {"StencilMask", "/ImageMask true /BitsPerComponent 1", Samples(1, 1), false, 24},
        {"ColourKey", "/ColorSpace /DeviceGray /BitsPerComponent 8 /Mask [0 120]", Samples(1, 8),
         false, 24},
        {"SoftMask", "/ColorSpace /DeviceRGB /BitsPerComponent 8 " + smask, Samples(3, 8), false,
         24},
    };
}

// Catalog 1, pages 2, page 3, content 4, the image 5, its soft mask 6, a palette 7; the image
// drawn at its own size at (20, 30) from the top-left corner of a 100 x 100 page over a
// coloured square, so masks show what lies under them.
Testing::PdfBuilder ImagePage(const ImageCase& c) {
    const std::string size = "/Width " + Side() + " /Height " + Side();
    const std::string content = "0.2 0.6 0.9 rg 10 10 80 80 re f 1 0 0 rg q " + Side() + " 0 0 " +
                                Side() + " 20 22 cm /Im Do Q";
    Testing::PdfBuilder pdf = DrawTestDocument::OnePage(
        content, "/MediaBox [0 0 100 100] /Resources << /XObject << /Im 5 0 R >> >>");
    pdf.AddStream("/Type /XObject /Subtype /Image " + size + " " + c.dictionary, c.data);
    pdf.AddStream("/Type /XObject /Subtype /Image " + size +
                      " /ColorSpace /DeviceGray /BitsPerComponent 8",
                  Samples(1, 8));
    std::string palette;
    for (int i = 0; i < 256; ++i) {
        palette += static_cast<char>(i);
        palette += static_cast<char>(255 - i);
        palette += static_cast<char>(i / 2);
    }
    pdf.AddStream("", palette);
    return pdf;
}

// The 48 x 48 pixels of the page drawn at 72 dpi where the image lies.
Testing::RgbaImage Crop(const Platform::Gfx::DeviceContext& dc) {
    Testing::RgbaImage out{kSide, kSide, {}};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Platform::Gfx::Argb p = dc.GetPixel(20 + x, 30 + y);
            out.rgba.push_back(Platform::Gfx::RedOf(p));
            out.rgba.push_back(Platform::Gfx::GreenOf(p));
            out.rgba.push_back(Platform::Gfx::BlueOf(p));
            out.rgba.push_back(255);
        }
    }
    return out;
}

// Our own pixels of the image against the samples pdfimages writes: equal within a small
// tolerance per pixel, nothing forgiven.
void ExpectSamplesEqual(const Testing::RgbaImage& ours, const Testing::RgbaImage& peer) {
    Testing::ImageCompareOptions options;
    options.tolerance = 2;
    options.edgeRadius = 0;
    const Testing::PageBudgetResult r = Testing::ComparePageWithBudget(ours, peer, 0.0, options);
    EXPECT_TRUE(r.Met()) << r.Describe() << ", largest difference " << r.ours.maxDifference;
}

// The whole page against pdftoppm's: its image placement takes a pixel more at the far edges
// and smooths across sample steps, which the edge allowance and the budget hold.
void ExpectPageLikePdftoppm(const Testing::RgbaImage& ours,
                            const Testing::RgbaImage& peer,
                            int tolerance) {
    Testing::ImageCompareOptions options;
    options.tolerance = tolerance;
    const Testing::PageBudgetResult r = Testing::ComparePageWithBudget(ours, peer, 0.01, options);
    EXPECT_TRUE(r.Met()) << r.Describe() << ", largest difference " << r.ours.maxDifference;
}

TEST(CPDFPictureDrawerTest, ImagesMatchPdfimagesAndPdftoppm) {
    if (!Testing::PeerAvailable("pdfimages") || !Testing::PeerAvailable("pdftoppm")) {
        GTEST_SKIP() << "poppler-utils are not available";
    }
    for (const ImageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Testing::TempDir dir;
        const Testing::PdfBuilder pdf = ImagePage(c);
        pdf.WriteTo(dir / "image.pdf");
        DrawTestDocument doc(pdf);
        const auto dc = RenderPdfPage(*doc.draw, 1, 72);
        const auto page = Testing::PdftoppmPage(dir / "image.pdf", 1, 72);
        ASSERT_TRUE(page.has_value());
        ExpectPageLikePdftoppm(Testing::DeviceImage(*dc), *page, c.tolerance);
        if (!c.comparePdfimages) {
            continue;
        }
        ASSERT_TRUE(Testing::RunProgram({"pdfimages", "-png", "-f", "1", "-l", "1",
                                         (dir / "image.pdf").string(), (dir / "img").string()})
                        .exitCode == 0);
        const auto own = Testing::ReadPng(dir / "img-000.png");
        ASSERT_TRUE(own.has_value());
        ExpectSamplesEqual(Crop(*dc), *own);
    }
}

TEST(CPDFPictureDrawerTest, PicturesBecomeItemsAndAreListed) {
    struct PlacementCase {
        const char* name;
        const char* cm;
        bool item;     // large enough to be a picture item
        float crop[4]; // the visible part it records
        float box[4];  // left, top, right, bottom of the listed box, points
    };
    // An 8 x 8 image; the page is 100 x 100.
    constexpr PlacementCase kPlacements[] = {
        {"Upright", "40 0 0 30 10 20", true, {0, 0, 1, 1}, {10, 50, 50, 80}},
        {"SmallIsNoItem", "5 0 0 5 10 20", false, {}, {10, 75, 15, 80}},
        {"TallSmallIsItem", "5 0 0 20 10 20", true, {0, 0, 1, 1}, {10, 60, 15, 80}},
        {"HalfOffTheLeftEdge", "40 0 0 30 -20 20", true, {0.5F, 0, 0.5F, 1}, {-20, 50, 20, 80}},
        {"HalfOffTheTop", "40 0 0 40 10 80", true, {0, 0.5F, 1, 0.5F}, {10, -20, 50, 20}},
    };
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        const std::string content = std::string("q ") + c.cm + " cm /Im Do Q";
        Testing::PdfBuilder pdf = DrawTestDocument::OnePage(
            content, "/MediaBox [0 0 100 100] /Resources << /XObject << /Im 5 0 R >> >>");
        pdf.AddStream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray "
                      "/BitsPerComponent 8",
                      std::string(64, '\x80'));
        DrawTestDocument doc(pdf);
        std::vector<S_DrawnPicture> listed;
        doc.draw->SetPictureLog(&listed);
        (void)RenderPdfPage(*doc.draw, 1, 72);
        ASSERT_EQ(listed.size(), 1U);
        EXPECT_EQ(listed[0].width, 8);
        EXPECT_EQ(listed[0].components, 1);
        EXPECT_EQ(listed[0].bits, 8);
        EXPECT_NEAR(listed[0].left, c.box[0], 0.01);
        EXPECT_NEAR(listed[0].top, c.box[1], 0.01);
        EXPECT_NEAR(listed[0].right, c.box[2], 0.01);
        EXPECT_NEAR(listed[0].bottom, c.box[3], 0.01);
        const S_FixedPosSize_TextItem* picture = nullptr;
        for (const S_FixedPosSize_TextItem* item = doc.draw->pageContent->items; item != nullptr;
             item = item->next) {
            picture = item->isGraphic != 0 ? item : picture;
        }
        ASSERT_EQ(picture != nullptr, c.item);
        EXPECT_EQ(doc.draw->pageObject->hasOddPictures, c.item ? 0 : 1);
        if (picture == nullptr) {
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(picture->crop[static_cast<std::size_t>(i)], c.crop[i], 0.01) << i;
        }
        EXPECT_GE(doc.draw->pageObject->drawnRight, 0);
        EXPECT_FALSE(doc.draw->pageObject->drawnAreas.empty());
    }
}

TEST(CPDFPictureDrawerTest, ConversionDrawingDecodesNothing) {
    Testing::PdfBuilder pdf = DrawTestDocument::OnePage(
        "q 40 0 0 30 10 20 cm /Im Do Q",
        "/MediaBox [0 0 100 100] /Resources << /XObject << /Im 5 0 R >> >>");
    pdf.AddStream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray "
                  "/BitsPerComponent 8",
                  std::string(64, '\x80'));
    DrawTestDocument doc(pdf);
    auto context = Platform::Gfx::DeviceContext::CreateCaptureOnly(100, 100);
    (void)doc.draw->DrawPageOn(
        context, 1, 1,
        {.glyphResolution = 72, .height = 2000, .width = 2000, .resolutionFactor = 0.05});
    std::size_t pictures = 0;
    for (const S_FixedPosSize_TextItem* item = doc.draw->pageContent->items; item != nullptr;
         item = item->next) {
        pictures += item->isGraphic != 0 ? 1 : 0;
    }
    EXPECT_EQ(pictures, 1U);
    EXPECT_EQ(doc.draw->globalResources->XObjects().HeldBytes(), 0);
}

// Page 1 of a corpus file with pictures against pdftoppm at 72 dpi, held to the page's own
// budget (page-budgets.tsv). Pictures are resampled differently (pdftoppm spreads an image over
// a pixel more and smooths enlarged samples), which the budgets hold.
// Pages left out are the known gaps (known-gaps.tsv), among them the JPEG 2000 images that
// carry their opacity in their data, which pdftoppm draws with the alpha samples read as
// colours (that page is checked against its reference render below).
// One corpus folder a test, so that a parallel run spreads them.
class CPDFPictureDrawerCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CPDFPictureDrawerCorpusTest, PagesWithPicturesMatchPdftoppm) {
    const auto corpus = Testing::CorpusFolder();
    const auto folder = Testing::CorpusFolder(GetParam());
    if (!corpus || !folder || !Testing::PeerAvailable("pdftoppm") ||
        !Testing::PeerAvailable("pdfimages")) {
        GTEST_SKIP() << "the corpus or poppler-utils are absent";
    }
    for (const auto& item : std::filesystem::recursive_directory_iterator(*folder)) {
        const std::string relative = std::filesystem::relative(item.path(), *corpus).string();
        if (item.path().extension() != ".pdf" || !Testing::KnownGapOf(relative).empty()) {
            continue;
        }
        const auto list =
            Testing::RunPeer({"pdfimages", "-list", "-f", "1", "-l", "1", item.path().string()});
        if (!list || std::count(list->begin(), list->end(), '\n') <= 2) {
            continue; // no picture on page 1
        }
        SCOPED_TRACE(item.path().filename().string());
        const auto pages = Testing::DrawBothWays(item.path(), 1, 72);
        if (!pages) {
            continue; // pdftoppm fails on it or rounds its box to another size
        }
        Testing::ExpectCorpusPageWithinItsBudget(relative, 1, pages->ours, pages->peer);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus,
                         CPDFPictureDrawerCorpusTest,
                         ::testing::ValuesIn(Testing::CorpusFolderNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return Testing::CorpusFolderCaseName(info.param);
                         });

// The top row of the page: a 4 x 4 gray JPEG 2000 image, once opaque and once with an alpha
// channel in its data (SMaskInData 1) that lets the page's gray through in the middle. The rows
// below are left out: the reference blends the RGB image's alpha into its red channel only, and
// DeviceCMYK is converted there through a profile and here without one.
constexpr int kJpxGrayRows = 44;

Testing::RgbaImage TopRows(const Testing::RgbaImage& image, int rows) {
    Testing::RgbaImage out{image.width, std::min(rows, image.height), {}};
    out.rgba.assign(image.rgba.begin(),
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(out.width) * out.height * 4);
    return out;
}

TEST(CPDFPictureDrawerTest, JpxAlphaInDataMatchesTheReferenceRender) {
    const auto corpus = Testing::CorpusFolder();
    const auto file = corpus ? *corpus / "jpx" / "pdfium-gen__jpxdecode.pdf" : "";
    const auto reference = corpus ? *corpus / "jpx" / "pdfium__jpxdecode_expected.pdf.0.png" : "";
    if (!corpus || !std::filesystem::exists(file) || !std::filesystem::exists(reference)) {
        GTEST_SKIP() << "the corpus is absent";
    }
    C_PDF_Document document(C_PDF_Global_Resources::Factory());
    ASSERT_TRUE(document.Open(file, u"", 1));
    C_PDF_Creator creator(document);
    C_PDF_Draw draw(document, creator, nullptr);
    const auto dc = RenderPdfPage(draw, 1, 72);
    const auto expected = Testing::ReadPng(reference);
    ASSERT_TRUE(expected.has_value());
    const Testing::PageBudgetResult r =
        Testing::ComparePageWithBudget(TopRows(Testing::DeviceImage(*dc), kJpxGrayRows),
                                       TopRows(*expected, kJpxGrayRows), 0.0, {8, 0});
    EXPECT_TRUE(r.Met()) << r.Describe();

    // The same RGB image with its alpha but without a ColorSpace entry: the colours come from
    // the decoded data's three components, not from the codestream's four.
    const std::unique_ptr<S_PDF_Object> rgba = document.Resolver().FetchObject(8, 0);
    ASSERT_TRUE(rgba && rgba->Is(PdfType::Stream));
    const std::span<const std::uint8_t> jpx = rgba->Payload();
    Testing::PdfBuilder pdf = DrawTestDocument::OnePage(
        "0.5 g 0 0 32 32 re f q 32 0 0 32 0 0 cm /Im Do Q",
        "/MediaBox [0 0 32 32] /Resources << /XObject << /Im 5 0 R >> >>");
    pdf.AddStream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /BitsPerComponent 8 "
                  "/Filter /JPXDecode /SMaskInData 1",
                  std::string(jpx.begin(), jpx.end()));
    DrawTestDocument doc(pdf);
    const auto small = RenderPdfPage(*doc.draw, 1, 72);
    for (const auto& [x, y, colour] : {std::tuple{4, 4, 0xFFFF0000U},
                                       {28, 4, 0xFF00FF00U},
                                       {28, 28, 0xFF0000FFU},
                                       {4, 28, 0xFF00FF00U}}) {
        EXPECT_EQ(small->GetPixel(x, y), colour) << x << "," << y;
    }
    const Platform::Gfx::Argb middle = small->GetPixel(12, 12); // half opaque red over gray
    EXPECT_NEAR(Platform::Gfx::RedOf(middle), 0xC0, 8);
    EXPECT_NEAR(Platform::Gfx::GreenOf(middle), 0x40, 8);
}

} // namespace
} // namespace Vantrel::QST
