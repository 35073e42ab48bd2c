/*
 * Tests template reading on its own and through the selection manager, which is driven both by
 * LoadPageTemplates and by a page range given with a template file. The tests write XML into a
 * temporary directory, read it back, and compare the regions, the log lines and the reported
 * messages. kTwoRegions serves as the well-formed sample; ManyRegions and Nested generate inputs
 * that are too long or too deep to write out. The counts of messages and log lines matter as much
 * as the regions, because a template must not be reported again for each page.
 */
#include "convert/model/PageTemplateFile.h"

#include "common/RecordingMessageListener.h"
#include "convert/model/C_FixedPosSize_SelectionManager.h"
#include "convert/model/testing/PagedTestDocument.h"
#include "convert/model/testing/RecordingLogSink.h"
#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::PagedTestDocument;
using Region = S_FixedPosSize_SelectionRegion;
using Vantrel::Common::RecordingMessageListener;
using Vantrel::Common::ScopedMessageListener;

// The tests rely on details of this sample: page 7 lies beyond the documents of five pages while
// page 2 exists, the second region leaves out most limits and the factor, and there is one unknown
// element inside a region and another directly under the root.
const char* const kTwoRegions = R"(<?xml version="1.0"?>
<pageTemplates>
  <pageTemplate>
    <pageNumber>7</pageNumber>
    <selectionMode>3</selectionMode>
    <leftLimit>10.5</leftLimit>
    <rightLimit>200</rightLimit>
    <lowerLimit>20</lowerLimit>
    <upperLimit>300.25</upperLimit>
    <coordinateConversionFactor>2</coordinateConversionFactor>
    <comment>ignored</comment>
  </pageTemplate>
  <pageTemplate>
    <pageNumber>2</pageNumber>
    <selectionMode>1</selectionMode>
    <upperLimit>40</upperLimit>
  </pageTemplate>
  <note/>
</pageTemplates>
)";

std::filesystem::path
Write(const Vantrel::Testing::TempDir& dir, const std::string& name, std::string_view text) {
    const std::filesystem::path file = dir / name;
    // The stream is a temporary that closes at the end of this statement, so the text is fully
    // written before the path is returned. Opening it also truncates, which lets a test reuse one
    // file name.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

TEST(PageTemplateFileTest, ReadsEveryFieldAndKeepsFreshValuesForTheRest) {
    const Vantrel::Testing::TempDir dir;
    Vantrel::Testing::RecordingLogSink log;
    const std::optional<PageTemplate> regions =
        ReadPageTemplateFile(Write(dir, "two.xml", kTwoRegions));
    ASSERT_TRUE(regions);
    ASSERT_EQ(regions->size(), 2U);
    const Region& first = (*regions)[0];
    EXPECT_EQ(first.pageNumber, 7);
    EXPECT_EQ(first.mode, Region::kRectangleMode);
    EXPECT_EQ(first.left, 10.5);
    EXPECT_EQ(first.right, 200);
    EXPECT_EQ(first.lower, 20);
    EXPECT_EQ(first.upper, 300.25);
    EXPECT_EQ(first.factor, 2);
    const Region& second = (*regions)[1];
    EXPECT_EQ(second.mode, Region::kBandMode);
    EXPECT_EQ(second.upper, 40);
    // The second entry gives neither leftLimit nor coordinateConversionFactor, so both must still
    // hold the values of a fresh region.
    EXPECT_EQ(second.left, Region::kUnsetLimit);
    EXPECT_EQ(second.factor, 0);
    // The two unknown elements are mentioned once for the file.
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_NE(log.Lines()[0].find("2 unknown elements"), std::string::npos);
}

TEST(PageTemplateFileTest, ARangeLaysTheTemplateOnEveryPageOnce) {
    const Vantrel::Testing::TempDir dir;
    const std::filesystem::path file = Write(dir, "two.xml", kTwoRegions);
    PagedTestDocument document(5);
    C_FixedPosSize_SelectionManager manager(&document, nullptr);
    manager.ParsePageRange("1-3", 2, &file, 1.0);
    // Three pages with two regions each; the page numbers 7 and 2 from the file are overridden by
    // the range.
    EXPECT_EQ(manager.regionCount, 6);
    EXPECT_EQ(manager.GetSelectedPages(), (std::vector<std::int32_t>{1, 2, 3}));
    std::int32_t expectedPage = 1;
    std::size_t index = 0;
    for (const Region& region : manager.Regions()) {
        EXPECT_EQ(region.pageNumber, expectedPage);
        EXPECT_EQ(region.mode, index % 2 == 0 ? Region::kRectangleMode : Region::kBandMode);
        // The page moves on after each odd index: indexes 0 and 1 belong to page 1, 2 and 3 to
        // page 2, 4 and 5 to page 3.
        expectedPage += static_cast<std::int32_t>(index % 2);
        ++index;
    }
}

TEST(PageTemplateFileTest, PageZeroKeepsTheFilePagesThatExist) {
    const Vantrel::Testing::TempDir dir;
    PagedTestDocument document(5);
    C_FixedPosSize_SelectionManager manager(&document, nullptr);
    LoadPageTemplates(manager, Write(dir, "two.xml", kTwoRegions), 0);
    // Page 7 lies beyond the document; page 2 is kept.
    ASSERT_EQ(manager.Regions().size(), 1U);
    EXPECT_EQ(manager.Regions().front().pageNumber, 2);
    // A page number other than 0 overrides the file's own pages, so both regions are added this
    // time: 1 + 2 = 3.
    LoadPageTemplates(manager, Write(dir, "two.xml", kTwoRegions), 4);
    EXPECT_EQ(manager.regionCount, 3);
}

// Builds a well-formed template with the given number of minimal regions, so that the count alone
// decides whether it is refused.
std::string ManyRegions(std::size_t count) {
    std::string text = "<pageTemplates>";
    for (std::size_t i = 0; i < count; ++i) {
        text += "<pageTemplate><selectionMode>3</selectionMode></pageTemplate>";
    }
    return text + "</pageTemplates>";
}

// Gives properly closed elements nested to the given depth, so a refusal comes from the depth and
// not from broken markup.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

TEST(PageTemplateFileTest, DamagedTemplatesAreRefusedWholeAndReportedOnce) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The cases cover different stages of reading. Some fail as XML, such as the sample cut off
    // inside its first region; others are well-formed but have a wrong root, a value out of range
    // (1e999 overflows a double, 99999999999 a 32-bit integer), an unknown mode or one region too
    // many. The last two test nesting depth and sheer size, with a little over 1 MiB of text.
    const std::vector<Case> cases = {
        {"BadXml", "<pageTemplates><pageTemplate></pageTemplates>"},
        {"Truncated", std::string(kTwoRegions).substr(0, 200)},
        {"Empty", ""},
        {"OtherRoot", "<templates><pageTemplate/></templates>"},
        {"NotANumber", "<pageTemplates><pageTemplate><leftLimit>x</leftLimit></pageTemplate>"
                       "</pageTemplates>"},
        {"Infinite", "<pageTemplates><pageTemplate><upperLimit>1e999</upperLimit></pageTemplate>"
                     "</pageTemplates>"},
        {"HugePage", "<pageTemplates><pageTemplate><pageNumber>99999999999</pageNumber>"
                     "</pageTemplate></pageTemplates>"},
        {"UnknownMode", "<pageTemplates><pageTemplate><selectionMode>2</selectionMode>"
                        "</pageTemplate></pageTemplates>"},
        {"TooManyRegions", ManyRegions(kMaxPageTemplateRegions + 1)},
        {"TooDeep", "<pageTemplates>" + Nested(100) + "</pageTemplates>"},
        {"Huge", "<pageTemplates>" + std::string(std::size_t{1} << 20, ' ') + "</pageTemplates>"},
    };
    const Vantrel::Testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener and the log are created afresh for each case, so the counts below belong to
        // that case alone.
        RecordingMessageListener listener;
        const ScopedMessageListener installed(listener);
        Vantrel::Testing::RecordingLogSink log;
        const std::filesystem::path file = Write(dir, "bad.xml", c.text);
        EXPECT_FALSE(ReadPageTemplateFile(file));
        PagedTestDocument document(4);
        C_FixedPosSize_SelectionManager manager(&document, nullptr);
        manager.ParsePageRange("1-4", 2, &file, 1.0);
        EXPECT_TRUE(manager.Regions().empty());
        // Once for ReadPageTemplateFile and once for the whole range, not once per page.
        ASSERT_EQ(listener.Entries().size(), 2U);
        EXPECT_EQ(listener.Entries()[1].text, u"XML Load Error");
        // One error line per read: a refused file does not also get the line about ignored
        // elements.
        EXPECT_EQ(log.Lines().size(), 2U);
    }
}

// Counterpart of the TooManyRegions case, which has one region more and is refused.
TEST(PageTemplateFileTest, TheLimitAcceptsExactlyTheMostRegions) {
    const Vantrel::Testing::TempDir dir;
    const std::optional<PageTemplate> regions =
        ReadPageTemplateFile(Write(dir, "most.xml", ManyRegions(kMaxPageTemplateRegions)));
    ASSERT_TRUE(regions);
    EXPECT_EQ(regions->size(), kMaxPageTemplateRegions);
}

TEST(PageTemplateFileTest, AFullSelectionStopsTheRange) {
    const Vantrel::Testing::TempDir dir;
    const std::filesystem::path file = Write(dir, "two.xml", kTwoRegions);
    PagedTestDocument document(10);
    // With room for 5 regions and 2 per page, pages 1 and 2 take four, page 3 gets its first
    // region, and the second one is turned down.
    C_FixedPosSize_SelectionManager manager(&document, nullptr, 5);
    Vantrel::Testing::RecordingLogSink log;
    manager.ParsePageRange("1-10", 2, &file, 1.0);
    EXPECT_EQ(manager.regionCount, 5);
    // Seven pages of the range are still to come when the limit is hit, so a single line shows
    // that the range stopped there and did not try the rest.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& line) {
                                return line.find("region limit") != std::string::npos;
                            }),
              1);
}

} // namespace

} // namespace Vantrel::QST
