#include "platform/office/OfficeDrawingModel.h"

#include "platform/office/C_PresentationModel.h"
#include "platform/office/C_PublicationModel.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Office {
namespace {

// Text goes in at the end: a carriage return starts the next paragraph in the same format,
// runs of one format join, and a symbol takes its own face.
TEST(OfficeDrawingModelTest, TextRangeSplitsParagraphsAndJoinsRuns) {
    const S_OfficeModelLimits limits;
    C_OfficeTextCounter counter(limits.maxTextUnits);
    C_OfficeTextRange range(limits, counter);
    range.Paragraph(1)->format.leftIndentPt = 12.0;
    S_OfficeFont bold;
    bold.bold = true;
    ASSERT_TRUE(range.InsertAfter(u"\tone ", {}));
    ASSERT_TRUE(range.InsertAfter(u"two\r", {}));
    ASSERT_TRUE(range.InsertAfter(u"three", bold));
    ASSERT_TRUE(range.InsertSymbol("Symbol", u'\u2192', bold));
    const auto& paragraphs = range.Paragraphs();
    ASSERT_EQ(paragraphs.size(), 2U);
    ASSERT_EQ(paragraphs[0].runs.size(), 1U);
    EXPECT_EQ(paragraphs[0].runs[0].text, u"\tone two");
    EXPECT_EQ(paragraphs[1].format.leftIndentPt, 12.0);
    ASSERT_EQ(paragraphs[1].runs.size(), 2U);
    EXPECT_EQ(paragraphs[1].runs[1].font.name, "Symbol");
    EXPECT_TRUE(paragraphs[1].runs[1].font.bold);
    EXPECT_EQ(range.Length(), 15U);
}

// Tab stops stay sorted without repeats and answer their index; the paragraph's bound holds.
TEST(OfficeDrawingModelTest, TabStopsAreSortedAndBounded) {
    S_OfficeModelLimits limits;
    limits.maxTabStopsPerParagraph = 3;
    C_OfficeTextCounter counter(limits.maxTextUnits);
    C_OfficeTextRange range(limits, counter);
    EXPECT_EQ(range.AddTabStop(72.0), 1);
    EXPECT_EQ(range.AddTabStop(36.0), 1);
    EXPECT_EQ(range.AddTabStop(72.0), 2);
    EXPECT_EQ(range.AddTabStop(-5.0), 1); // held at the frame's left edge
    EXPECT_EQ(range.AddTabStop(100.0), 0);
    EXPECT_EQ(range.Last().format.tabStopsPt, (std::vector<double>{0.0, 36.0, 72.0}));
}

// Every bound is taken at its value and refused one past it, and a refused call adds nothing.
TEST(OfficeDrawingModelTest, BoundsRefuseWithoutChange) {
    S_OfficeModelLimits limits;
    limits.maxPages = 2;
    limits.maxShapesPerPage = 1;
    limits.maxTextUnits = 4;
    C_PresentationModel presentation(limits);
    EXPECT_EQ(presentation.AddSlide(2, C_PresentationModel::kBlankLayout), nullptr); // not the end
    EXPECT_EQ(presentation.AddSlide(1, 1), nullptr);                                 // not blank
    C_OfficePage* first = presentation.AddSlide(1, C_PresentationModel::kBlankLayout);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(presentation.AddSlide(2, C_PresentationModel::kBlankLayout), nullptr);
    EXPECT_EQ(presentation.AddSlide(3, C_PresentationModel::kBlankLayout), nullptr);
    EXPECT_EQ(presentation.Item(3), nullptr);
    EXPECT_EQ(presentation.Item(0), nullptr);
    S_OfficeTextBox* box = first->AddTextBox({0, 0, 10, 10});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(first->AddTextBox({0, 0, 10, 10}), nullptr);
    EXPECT_TRUE(box->text.InsertAfter(u"abcd", {}));
    EXPECT_FALSE(box->text.InsertAfter(u"e", {}));
    EXPECT_EQ(box->text.Length(), 4U);
    EXPECT_FALSE(presentation.SetSlideOrientation(3));
}

// Slides share the presentation's size; publication pages keep each their own.
TEST(OfficeDrawingModelTest, PageSizes) {
    C_PresentationModel presentation;
    ASSERT_NE(presentation.AddSlide(1, C_PresentationModel::kBlankLayout), nullptr);
    presentation.SetSlideHeight(842);
    presentation.SetSlideWidth(595);
    EXPECT_EQ(presentation.Item(1)->WidthPt(), 595.0);
    C_PublicationModel publication;
    ASSERT_NE(publication.Item(1), nullptr);
    publication.SetPageHeight(300);
    publication.SetPageWidth(400);
    ASSERT_TRUE(publication.AddPages(1, 1));
    EXPECT_FALSE(publication.AddPages(1, 5));
    ASSERT_NE(publication.Item(2), nullptr);
    publication.SetPageHeight(-7); // held at one point
    publication.SetPageWidth(200);
    EXPECT_EQ(publication.PageAt(0).WidthPt(), 400.0);
    EXPECT_EQ(publication.PageAt(0).HeightPt(), 300.0);
    EXPECT_EQ(publication.PageAt(1).WidthPt(), 200.0);
    EXPECT_EQ(publication.PageAt(1).HeightPt(), 1.0);
}

} // namespace
} // namespace Vantrel::Platform::Office
