#include "writers/sheet/C_OdpWriter.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/DeviceContext.h"
#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontFileBytes.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "writers/document/testing/OutputCheck.h"
#include "writers/sheet/testing/HtmlTestDocuments.h"
#include "writers/sheet/testing/OdpReaders.h"
#include "writers/sheet/testing/OdpTestDocuments.h"

#include <gtest/gtest.h>
#include <map>

namespace Vantrel::QST {
namespace {

using Testing::kProsePages;
using Testing::TempDir;
using Testing::WritePicturePdf;

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += word + ' ';
    }
    return text;
}

// Text meant to leave its element or attribute, characters XML cannot hold (NUL and other
// controls, U+FFFF, a lone surrogate), emoji, right-to-left and CJK text.
const std::u16string kHostileText = std::u16string(u"&<>\"'{}\\|; before") + char16_t{0} +
                                    u"after\x01\x1F\tTAB\nLF \u20AC\u00FF \U0001F600 "
                                    u"\u05E9\u05DC\u05D5\u05DD \u6F22\u5B57 \xFFFF\xD800 end";
const std::u16string kHostileFace = u"A&B <x> \"q\" 'y'\x01 Bold";
constexpr std::int32_t kHostileFontId = 9999;

// The document's own font table with one more entry of a hostile face name.
class HostileFonts final : public IFontTable {
  public:
    explicit HostileFonts(std::unique_ptr<IFontTable> inner) : inner(std::move(inner)) {
        hostile.id = kHostileFontId;
        hostile.size = 11.0;
        hostile.faceName = kHostileFace;
    }
    std::int32_t FindOrAdd(char16_t code,
                           double size,
                           std::uint32_t colour,
                           S_FixedPosSize_Font* font) override {
        return inner->FindOrAdd(code, size, colour, font);
    }
    const S_FixedPosSize_FontTableEntry* Find(std::int32_t id) const override {
        return id == kHostileFontId ? &hostile : inner->Find(id);
    }
    std::int32_t FindOrAddMarked(std::int32_t id) override { return inner->FindOrAddMarked(id); }
    std::u16string_view FontFaceName(const S_FixedPosSize_Font* font) const override {
        return inner->FontFaceName(font);
    }

  private:
    std::unique_ptr<IFontTable> inner;
    S_FixedPosSize_FontTableEntry hostile;
};

// A PDF source whose items, once drawn, hold the hostile text, its first half in the hostile
// face.
class HostileSource final : public IConversionSource {
  public:
    explicit HostileSource(const std::filesystem::path& pdf) : inner(pdf) {
        C_FixedPosSize_Document& document = inner.Document();
        document.fontTable = std::make_unique<HostileFonts>(std::move(document.fontTable));
    }
    C_FixedPosSize_Document& Document() override { return inner.Document(); }
    S_FixedPosSize_PageContent* DrawPageForConversion(std::int32_t pageNumber) override {
        S_FixedPosSize_PageContent* content = inner.DrawPageForConversion(pageNumber);
        for (S_FixedPosSize_TextItem* item = content != nullptr ? content->items : nullptr;
             item != nullptr; item = item->next) {
            if (item->empty != 0 || item->isGraphic != 0) {
                continue;
            }
            const std::int32_t ownFont = item->fontIds.empty() ? 1 : item->fontIds[0];
            item->length = 0;
            for (std::size_t i = 0; i < kHostileText.size(); ++i) {
                item->AppendCharacter(kHostileText[i],
                                      i < kHostileText.size() / 2 ? kHostileFontId : ownFont,
                                      item->left);
            }
        }
        return content;
    }
    void ReleasePage(std::int32_t pageNumber) override { inner.ReleasePage(pageNumber); }
    std::unique_ptr<DeviceContext> RenderPage(std::int32_t pageNumber, double dpi) override {
        return inner.RenderPage(pageNumber, dpi);
    }

  private:
    C_PDF_ConversionSource inner;
};

// Installed fonts whose files FreeType cannot open: every face is unreadable.
class UnreadableFonts final : public Platform::Fonts::FontCatalog {
  public:
    std::vector<Platform::Fonts::InstalledFace> Faces() const override { return {}; }
    Platform::Fonts::FaceData ReadFaceData(std::u16string_view) const override {
        return {Platform::Fonts::FontFileBytes(std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a'}),
                {}};
    }
    std::vector<std::uint8_t> ReadDingbatsFace() const override { return {}; }
};

class COdpWriterTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        Testing::MakePdfFromPostScript(*dir / "prose.pdf", kProsePages);
        Testing::ReportDocument().WriteTo(*dir / "report.pdf");
        WritePicturePdf(*dir / "pictures.pdf");
        const Testing::ProgramRun columns = Testing::RunProgram(
            {"/usr/bin/python3", Testing::SourceDir() + "/tests/fixtures/make-layout-pdf.py",
             "columns2", (*dir / "columns.pdf").string()});
        ASSERT_EQ(columns.exitCode, 0) << columns.err;
        for (const char* name : {"prose", "report", "pictures", "columns"}) {
            Convert(name, name, {});
        }
        // The second page alone, in fonts that cannot be measured.
        S_OdpWriterRequest unmeasured;
        static const UnreadableFonts unreadable;
        unmeasured.fontCatalog = &unreadable;
        unmeasured.pages = {2};
        Convert("prose", "prose-unmeasured", unmeasured);
        HostileSource hostile(*dir / "pictures.pdf");
        S_OdpWriterRequest request;
        request.outputPath = *dir / "hostile.odp";
        results["hostile"] = C_OdpWriter(hostile, request).Result();
        if (!Testing::LibreOfficeAvailable()) {
            return;
        }
        std::vector<std::filesystem::path> written;
        for (const auto& [name, result] : results) {
            written.push_back(*dir / (name + ".odp"));
        }
        std::filesystem::create_directory(*dir / "lo");
        const Testing::LibreOfficeRun run =
            Testing::ConvertWithLibreOffice(written, "pdf", *dir / "lo", std::chrono::seconds(240));
        ASSERT_TRUE(run.finished) << run.log;
    }
    static void TearDownTestSuite() { dir.reset(); }

    static void
    Convert(const std::string& source, const std::string& out, S_OdpWriterRequest request) {
        C_PDF_ConversionSource pdf(*dir / (source + ".pdf"));
        request.outputPath = *dir / (out + ".odp");
        results[out] = C_OdpWriter(pdf, request).Result();
    }

    static std::unique_ptr<TempDir> dir;
    static std::map<std::string, S_OdpWriterResult> results;
};

std::unique_ptr<TempDir> COdpWriterTest::dir;
std::map<std::string, S_OdpWriterResult> COdpWriterTest::results;

// Every package: "mimetype" first and stored, each XML part well formed, every part listed in
// the manifest and every name it uses defined; python3-odf loads it and finds one slide per
// page written and the frames the writer counted.
TEST_F(COdpWriterTest, PackagesAreValidAndEveryReferenceResolves) {
    const std::map<std::string, int> slides = {
        {"prose", 2},   {"report", 3},           {"pictures", 1},
        {"columns", 1}, {"prose-unmeasured", 1}, {"hostile", 1}};
    for (const auto& [name, result] : results) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(result.written) << result.message;
        const auto summary = Testing::ReadOdpSummary(*dir / (name + ".odp"));
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->first, "mimetype 0");
        for (const char* part : {"content.xml", "styles.xml", "META-INF/manifest.xml"}) {
            EXPECT_EQ(summary->xml.count(part), 1U) << part;
        }
        for (const auto& [part, code] : summary->xml) {
            EXPECT_EQ(code, 0) << part;
        }
        EXPECT_TRUE(summary->problems.empty()) << summary->problems.front();
        EXPECT_TRUE(summary->loaded);
        ASSERT_EQ(static_cast<int>(summary->slides.size()), slides.at(name));
        EXPECT_EQ(result.slidesWritten, slides.at(name));
        int text = 0;
        int pictures = 0;
        for (const Testing::OdpSlideSummary& slide : summary->slides) {
            text += slide.textFrames;
            pictures += slide.pictureFrames;
        }
        EXPECT_EQ(text, result.textFramesWritten);
        EXPECT_EQ(pictures, result.picturesWritten);
    }
}

// Each slide's background is its own page's picture; the pictures of a page are frames of
// their own, an opaque one as JPEG and one with a soft mask as PNG.
TEST_F(COdpWriterTest, BackgroundsAndPicturesBelongToTheirPages) {
    const auto report = Testing::ReadOdpSummary(*dir / "report.odp");
    ASSERT_TRUE(report);
    ASSERT_EQ(report->slides.size(), 3U);
    EXPECT_EQ(report->slides[0].fill, "bg1");
    EXPECT_EQ(report->slides[2].fill, "bg3");
    EXPECT_EQ(report->slides[2].textFrames, 0); // a page with only a blue block
    // A page written alone is the first slide, with its own page's picture.
    const auto second = Testing::ReadOdpSummary(*dir / "prose-unmeasured.odp");
    ASSERT_TRUE(second);
    ASSERT_EQ(second->slides.size(), 1U);
    EXPECT_EQ(second->slides[0].fill, "bg2");
    const auto pictures = Testing::ReadOdpSummary(*dir / "pictures.odp");
    ASSERT_TRUE(pictures);
    ASSERT_EQ(pictures->slides.size(), 1U);
    EXPECT_EQ(pictures->slides[0].pictureFrames, 2);
    const Testing::ProgramRun list =
        Testing::RunProgram({"unzip", "-Z1", (*dir / "pictures.odp").string()});
    EXPECT_NE(list.out.find("Pictures/1000000000.jpg"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("Pictures/1000000001.png"), std::string::npos) << list.out;
}

// The slide is as large as the largest page (400 x 400 points for pages of 400 x 300, 300 x 400
// and 200 x 100); a smaller page's background keeps its own size at the top left, where its
// frames are placed.
TEST_F(COdpWriterTest, SmallerPagesKeepTheirSizeOnTheSlide) {
    const std::string styles =
        Testing::RunProgram({"unzip", "-p", (*dir / "report.odp").string(), "styles.xml"}).out;
    EXPECT_NE(styles.find("fo:page-width=\"14.111cm\" fo:page-height=\"14.111cm\""),
              std::string::npos);
    const std::string content =
        Testing::RunProgram({"unzip", "-p", (*dir / "report.odp").string(), "content.xml"}).out;
    EXPECT_NE(content.find("draw:fill-image-name=\"bg3\" style:repeat=\"no-repeat\" "
                           "draw:fill-image-width=\"7.056cm\" draw:fill-image-height=\"3.528cm\" "
                           "draw:fill-image-ref-point=\"top-left\""),
              std::string::npos);
}

// LibreOffice shows each slide with its page's words in their order, as pdftotext reads them
// from the source page; the same when no font could be measured (each run then keeps its
// page width), with a warning naming the font.
TEST_F(COdpWriterTest, LibreOfficeShowsEachPagesWordsInOrder) {
    ASSERT_TRUE(Testing::LibreOfficeAvailable());
    struct Written {
        const char* name;
        const char* source;
        int firstPage; // the source page of the first slide
        int pages;
    };
    const Written outputs[] = {{"prose", "prose", 1, 2},
                               {"report", "report", 1, 3},
                               {"pictures", "pictures", 1, 1},
                               {"columns", "columns", 1, 1},
                               {"prose-unmeasured", "prose", 2, 1}};
    for (const Written& w : outputs) {
        SCOPED_TRACE(w.name);
        const std::filesystem::path ours = *dir / "lo" / (std::string(w.name) + ".pdf");
        const std::filesystem::path source = *dir / (std::string(w.source) + ".pdf");
        ASSERT_EQ(Testing::PdfPageCount(ours), w.pages);
        for (int slide = 1; slide <= w.pages; ++slide) {
            SCOPED_TRACE(slide);
            const std::vector<std::string> expected =
                Testing::PdfPageWords(source, w.firstPage + slide - 1);
            const std::vector<std::string> got = Testing::PdfPageWords(ours, slide);
            EXPECT_GE(Testing::WordSimilarity(expected, got), 0.99) << Joined(got);
        }
    }
    const std::vector<std::string>& warnings = results["prose-unmeasured"].warnings;
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("cannot be read"), std::string::npos) << warnings[0];
    EXPECT_TRUE(results["prose"].warnings.empty()) << results["prose"].warnings.front();
}

// Hostile text and face names reach the frames and styles as the text they are, the characters
// XML cannot hold left out, and LibreOffice opens the package.
TEST_F(COdpWriterTest, HostileTextAndFaceNamesStayText) {
    const auto summary = Testing::ReadOdpSummary(*dir / "hostile.odp");
    ASSERT_TRUE(summary);
    ASSERT_FALSE(summary->frameTexts.empty());
    const std::string& text = summary->frameTexts[0];
    for (const char* piece : {"&<>\"'{}\\|; beforeafter\tTAB", "LF \u20AC\u00FF \U0001F600",
                              "\u05E9\u05DC\u05D5\u05DD \u6F22\u5B57 \uFFFD end"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    }
    EXPECT_NE(std::find(summary->fonts.begin(), summary->fonts.end(), "A&B <x> \"q\" 'y'"),
              summary->fonts.end());
    if (Testing::LibreOfficeAvailable()) {
        EXPECT_EQ(Testing::PdfPageCount(*dir / "lo" / "hostile.pdf"), 1);
    }
}

// A target that cannot be written fails with the message that names it and leaves nothing.
TEST_F(COdpWriterTest, AnUnwritableTargetFailsWithItsMessage) {
    const TempDir folder;
    C_PDF_ConversionSource pdf(*dir / "prose.pdf");
    S_OdpWriterRequest request;
    request.outputPath = folder / "no-such-folder" / "out.odp";
    const S_OdpWriterResult result = C_OdpWriter(pdf, request).Result();
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.message.find("Cannot write file"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("out.odp"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(request.outputPath.parent_path()));
}

} // namespace
} // namespace Vantrel::QST
