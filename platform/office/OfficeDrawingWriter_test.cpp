/*
 * Writes small models to a temporary folder, reads single parts back out of the saved packages and
 * searches them for exact pieces of XML. The expected strings therefore fix the order of
 * attributes, the two decimals of lengths and the numbering of styles, and a change to any of
 * these in the XML builder has to be made here too.
 */
#include "platform/office/OfficeDrawingWriter.h"

#include "platform/office/C_PresentationModel.h"
#include "platform/office/C_PublicationModel.h"
#include "platform/zip/ZipReader.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Office {
namespace {

// Gives empty text when the package cannot be opened or the entry cannot be read. A check that
// something is absent would pass on empty text, so each of those stands beside a check that finds
// something in the same part.
std::string Part(const std::filesystem::path& package, const char* name) {
    Zip::ZipReader reader;
    std::string text;
    if (!reader.Open(package) || !reader.ReadEntry(name, text)) {
        return {};
    }
    return text;
}

// A publication's pages keep their own size through a page layout and master page each (equal
// sizes share one); runs are spans closed after their text, with tabs, breaks and repeated
// blanks as elements and the colour in its byte order.
TEST(OfficeDrawingWriterTest, PublicationPagesAndRuns) {
    const Testing::TempDir dir;
    C_PublicationModel publication;
    const std::int32_t sizes[][2] = {{400, 300}, {200, 100}, {400, 300}};
    for (std::int32_t i = 0; i < 3; ++i) {
        // A new publication already has its first page, so only the second and third are added,
        // each after page i.
        if (i > 0) {
            ASSERT_TRUE(publication.AddPages(1, i));
        }
        C_OfficePage* page = publication.Item(i + 1);
        ASSERT_NE(page, nullptr);
        publication.SetPageWidth(sizes[i][0]);
        publication.SetPageHeight(sizes[i][1]);
    }
    // The height of -5 has to come out as 0pt, while the other three values are ordinary.
    S_OfficeTextBox* box = publication.Item(1)->AddTextBox({10, 20, 100, -5});
    ASSERT_NE(box, nullptr);
    S_OfficeFont red;
    // Red is the low byte, so 0x0000FF is expected as #ff0000.
    red.colourBgr = 0x0000FF;
    ASSERT_TRUE(box->text.InsertAfter(u"a\tb  c\nd<", red));
    // The default font differs from the red one, which gives this run the second text style, T2.
    // Its leading blank follows "<", not another blank, so it stays a plain character.
    ASSERT_TRUE(box->text.InsertAfter(u" e", {}));
    ASSERT_TRUE(WritePublicationOdg(publication, dir / "out.odg"));
    const std::string content = Part(dir / "out.odg", "content.xml");
    const std::string styles = Part(dir / "out.odg", "styles.xml");
    EXPECT_NE(content.find("draw:master-page-name=\"MP1\""), std::string::npos);
    EXPECT_NE(content.find("draw:name=\"page2\" draw:style-name=\"dp1\" "
                           "draw:master-page-name=\"MP2\""),
              std::string::npos);
    EXPECT_NE(content.find("draw:name=\"page3\" draw:style-name=\"dp1\" "
                           "draw:master-page-name=\"MP1\""),
              std::string::npos);
    // The third page is 400 by 300 like the first, so only two numbered layouts exist.
    EXPECT_EQ(styles.find("PM3"), std::string::npos);
    EXPECT_NE(styles.find("fo:page-width=\"200.00pt\" fo:page-height=\"100.00pt\""),
              std::string::npos);
    EXPECT_NE(content.find(">a<text:tab/>b <text:s/>c<text:line-break/>d&lt;</text:span>"
                           "<text:span text:style-name=\"T2\"> e</text:span>"),
              std::string::npos)
        << content;
    EXPECT_NE(content.find("fo:color=\"#ff0000\""), std::string::npos);
    EXPECT_NE(content.find("svg:height=\"0pt\""), std::string::npos);
    EXPECT_EQ(content.find("=\"-"), std::string::npos);
}

// A presentation's slides share its one page layout; a target in a missing folder fails with
// its name and leaves nothing.
TEST(OfficeDrawingWriterTest, PresentationLayoutAndFailure) {
    const Testing::TempDir dir;
    C_PresentationModel presentation;
    ASSERT_NE(presentation.AddSlide(1, C_PresentationModel::kBlankLayout), nullptr);
    presentation.SetSlideWidth(595);
    presentation.SetSlideHeight(842);
    ASSERT_TRUE(presentation.SetSlideOrientation(2));
    ASSERT_TRUE(WritePresentationOdp(presentation, dir / "out.odp"));
    EXPECT_NE(Part(dir / "out.odp", "styles.xml")
                  .find("fo:page-width=\"595.00pt\" fo:page-height=\"842.00pt\" "
                        "style:print-orientation=\"portrait\""),
              std::string::npos);
    EXPECT_NE(Part(dir / "out.odp", "mimetype").find("presentation"), std::string::npos);
    // The folder "none" was never created, and the failed save must not create it either.
    const S_OfficeResult failed = WritePresentationOdp(presentation, dir / "none" / "out.odp");
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.message.find("out.odp"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "none"));
}

} // namespace
} // namespace Vantrel::Platform::Office
