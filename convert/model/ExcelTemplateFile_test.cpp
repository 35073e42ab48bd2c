/*
 * Exercises saving and loading of the custom Excel template through real files, each test in a
 * temporary directory of its own. One reference text, kThreeLinesFile, serves both directions:
 * saves are compared with it byte for byte, and WithElement damages it for loads that have to
 * fail. Round trips save one document, load the file into another and compare the two. Failing
 * loads are checked for two things, that the document still equals a snapshot and that the
 * expected message arrived. A message listener or log sink has to be installed before the call it
 * observes. The second half repeats this for the lines that belong to single pages.
 */
#include "convert/model/ExcelTemplateFile.h"

#include "common/RecordingMessageListener.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/testing/PagedTestDocument.h"
#include "convert/model/testing/RecordingLogSink.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace Vantrel::QST {

namespace {

using Vantrel::Common::RecordingMessageListener;
using Vantrel::Common::ScopedMessageListener;
using Vantrel::Testing::PagedTestDocument;
using Vantrel::Testing::TempDir;

// Reads in binary mode, so line breaks reach the comparison exactly as they were written. A file
// that cannot be opened gives an empty string, which then shows as a mismatch instead of an error
// here.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that ends with its statement, so the text is flushed and the file
// closed before the path is returned and the load opens it. An existing file of that name is
// overwritten, which lets the loops over damaged cases reuse one name.
std::filesystem::path Write(const TempDir& dir, const std::string& name, std::string_view text) {
    const std::filesystem::path file = dir / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// A document with three column lines at 72, 144 and 216 of the types D, T and N.
void SetThreeLines(ExcelParams& params) {
    // The count has to cover the entries filled below. Entries from index 3 on and the other
    // parameters keep the values they had, so a test that raises KVLines fills the further entries
    // itself.
    params.KVLines = 3;
    params.aVLines[0] = 72;
    params.aVLines[1] = 144;
    params.aVLines[2] = 216;
    params.aVLineTypes[0] = u"D";
    params.aVLineTypes[1] = u"T";
    params.aVLineTypes[2] = u"N";
}

// SetThreeLines sets just the count, the positions and the types; the 12, 12, 0.000000 and 1 are
// what a new test document holds, so a changed default breaks this text too. Both lists end in a
// blank after their last entry, and no line break follows the root's closing tag.
const char* const kThreeLinesFile = "<?xml version='1.0'?>\n"
                                    "<Template>\n"
                                    "\t<ExcelParams>\n"
                                    "\t\t<YHLine1>12</YHLine1>\n"
                                    "\t\t<YHLine2>12</YHLine2>\n"
                                    "\t\t<KVLines>3</KVLines>\n"
                                    "\t\t<XShiftEvenPages>0.000000</XShiftEvenPages>\n"
                                    "\t\t<aVLines>72 144 216 </aVLines>\n"
                                    "\t\t<aVLineTypes>D T N </aVLineTypes>\n"
                                    "\t\t<iVLinesSplit>0.000000</iVLinesSplit>\n"
                                    "\t\t<iKSpacesToCutTokens>1</iKSpacesToCutTokens>\n"
                                    "\t</ExcelParams>\n"
                                    "\t<Options>\n"
                                    "\t</Options>\n"
                                    "</Template>";

// The two lists are compared whole, past KVLines too, so entries beyond the count have to match as
// well. The checks are EXPECTs, so one run shows each field that differs.
void ExpectSameParams(const ExcelParams& actual, const ExcelParams& expected) {
    EXPECT_EQ(actual.YHLine1, expected.YHLine1);
    EXPECT_EQ(actual.YHLine2, expected.YHLine2);
    EXPECT_EQ(actual.KVLines, expected.KVLines);
    EXPECT_EQ(actual.XShiftEvenPages, expected.XShiftEvenPages);
    EXPECT_EQ(actual.aVLines, expected.aVLines);
    EXPECT_EQ(actual.aVLineTypes, expected.aVLineTypes);
    EXPECT_EQ(actual.iVLinesSplit, expected.iVLinesSplit);
    EXPECT_EQ(actual.iKSpacesToCutTokens, expected.iKSpacesToCutTokens);
}

TEST(ExcelTemplateFileTest, SavesTheLinesAndCodesEachFollowedByABlank) {
    const TempDir dir;
    PagedTestDocument document(1);
    SetThreeLines(document.excelParams);
    const std::filesystem::path file = dir / "three.tqst";
    ASSERT_TRUE(SaveCustomExcelTemplate(file, &document));
    EXPECT_EQ(ReadAll(file), kThreeLinesFile);
    // The byte comparison comes first because the skip leaves the test at once; without xmllint
    // just the check for well-formed XML is lost.
    if (!Vantrel::Testing::PeerAvailable("xmllint")) {
        GTEST_SKIP() << "xmllint not installed";
    }
    EXPECT_EQ(Vantrel::Testing::RunProgram({"xmllint", "--noout", file.string()}).exitCode, 0);
}

TEST(ExcelTemplateFileTest, ASavedTemplateLoadsBackTheSameParameters) {
    const TempDir dir;
    PagedTestDocument saved(1);
    ExcelParams& params = saved.excelParams;
    SetThreeLines(params);
    // Raised from 3 to 5 so that the entries at index 3 and 4, set below, belong to the lines that
    // are saved.
    params.KVLines = 5;
    params.aVLines[3] = 0;
    params.aVLines[4] = -40;
    params.aVLineTypes[1] = u"";              // a line the view inserted without a type
    params.aVLineTypes[3] = u"\u00e9\u20ac@"; // not in every code page
    // These characters are markup in XML, so the code comes back unchanged only if it is escaped
    // on saving and restored on loading.
    params.aVLineTypes[4] = u"<&>";
    // A new document holds 12 here, so the -3, and the 0 in YHLine2, can reach the loaded document
    // only through the file.
    params.YHLine1 = -3;
    params.YHLine2 = 0;
    params.XShiftEvenPages = 0;
    params.iVLinesSplit = 2;
    params.iKSpacesToCutTokens = 0;
    const std::filesystem::path file = dir / "round.tqst";
    ASSERT_TRUE(SaveCustomExcelTemplate(file, &saved));
    PagedTestDocument loaded(1);
    // Installed after the save, so the empty list checked at the end speaks for the load alone.
    RecordingMessageListener listener;
    const ScopedMessageListener installed(listener);
    ASSERT_TRUE(LoadExcelParams(file, loaded));
    ExpectSameParams(loaded.excelParams, params);
    EXPECT_TRUE(listener.Entries().empty());
}

TEST(ExcelTemplateFileTest, EveryOneOfTheMostLinesRoundTrips) {
    const TempDir dir;
    PagedTestDocument saved(1);
    saved.excelParams.KVLines = ExcelParams::kMaxVLines;
    for (std::size_t i = 0; i < ExcelParams::kMaxVLines; ++i) {
        // Positions are twice the index and the types alternate, so a lost or shifted entry shows:
        // index 3, for example, holds 6 with the type \"-\".
        saved.excelParams.aVLines[i] = static_cast<std::int32_t>(i) * 2;
        saved.excelParams.aVLineTypes[i] = i % 2 == 0 ? u"D" : u"-";
    }
    const std::filesystem::path file = dir / "most.tqst";
    ASSERT_TRUE(SaveCustomExcelTemplate(file, &saved));
    PagedTestDocument loaded(1);
    ASSERT_TRUE(LoadExcelParams(file, loaded));
    ExpectSameParams(loaded.excelParams, saved.excelParams);
}

TEST(ExcelTemplateFileTest, AFreshDocumentSavesAndLoadsWithoutLines) {
    const TempDir dir;
    PagedTestDocument fresh(1);
    const std::filesystem::path file = dir / "fresh.tqst";
    ASSERT_TRUE(SaveCustomExcelTemplate(file, &fresh));
    EXPECT_NE(ReadAll(file).find("<KVLines>-1</KVLines>"), std::string::npos);
    PagedTestDocument loaded(1);
    // The target starts with three lines so that the outcome tells something: KVLines has to end
    // at 0, neither staying at 3 nor keeping the -1 that the file holds.
    SetThreeLines(loaded.excelParams);
    ASSERT_TRUE(LoadExcelParams(file, loaded));
    // The line lists lower the count to the entries they hold.
    EXPECT_EQ(loaded.excelParams.KVLines, 0);
}

TEST(ExcelTemplateFileTest, LooselyWrittenListsAreStillRead) {
    const TempDir dir;
    // The first type list stands before KVLines and leaves no trace. Then KVLines allows 4,
    // aVLines offers 10, 20 and 30, and the count drops to 3; the second type list gives A, B and
    // C although several blanks part them. A plus sign and blanks around a number are accepted,
    // and XShiftEvenPages, iVLinesSplit, iKSpacesToCutTokens and Options may be absent.
    const std::filesystem::path file =
        Write(dir, "hand.tqst",
              "<Template><ExcelParams><aVLineTypes>ignored before KVLines</aVLineTypes>"
              "<YHLine1>+5</YHLine1><YHLine2> 7 </YHLine2><KVLines>4</KVLines>"
              "<aVLines>10 20 30</aVLines><aVLineTypes>A  B   C</aVLineTypes>"
              "</ExcelParams></Template>");
    PagedTestDocument document(1);
    ASSERT_TRUE(LoadExcelParams(file, document));
    const ExcelParams& params = document.excelParams;
    EXPECT_EQ(params.YHLine1, 5);
    EXPECT_EQ(params.YHLine2, 7);
    EXPECT_EQ(params.KVLines, 3);
    EXPECT_EQ(params.aVLines[2], 30);
    EXPECT_EQ(params.aVLineTypes[0], u"A");
    EXPECT_EQ(params.aVLineTypes[2], u"C");
}

// One file content that has to be refused and the exact message expected for it; the name labels
// the case in a failure's trace. Both tests of damaged files use it.
struct DamagedCase {
    const char* name;
    std::string text;
    std::u16string message;
};

// Replaces the first occurrence in a copy of the reference text. The searched text has to occur
// there, since replace throws std::out_of_range for the position find returns otherwise. Callers
// include the \"<\" after a value, so \"<KVLines>3<\" matches the whole number and not just its
// beginning.
std::string WithElement(std::string_view replaced, std::string_view replacement) {
    std::string text = kThreeLinesFile;
    const std::size_t at = text.find(replaced);
    return text.replace(at, replaced.size(), replacement);
}

TEST(ExcelTemplateFileTest, DamagedTemplatesLeaveTheParametersAndReport) {
    // With the two outer elements the nesting reaches 102 levels, and none of the tags is closed.
    // The expected message is the load error, not the one naming an unknown element \"a\".
    std::string deep = "<Template><ExcelParams>";
    for (int i = 0; i < 100; ++i) {
        deep += "<a>";
    }
    // The truncated text ends inside the closing tag of XShiftEvenPages, after YHLine1, YHLine2
    // and KVLines are complete, so values already seen must not reach the document. 251 is one
    // past the upper bound of KVLines, and 99999999999 is beyond the int32 maximum of 2147483647.
    // One missing list gives another message than a missing ExcelParams. The last case is
    // well-formed and is refused after growing by 1048576 blanks.
    const std::vector<DamagedCase> cases = {
        {"BadXml", "<Template><ExcelParams></Template>", u"XML Load Error"},
        {"Truncated", std::string(kThreeLinesFile).substr(0, 150), u"XML Load Error"},
        {"Empty", "", u"XML Load Error"},
        {"KVLinesTooMany", WithElement("<KVLines>3<", "<KVLines>9999<"), u"XML Load Error"},
        {"KVLinesNegative", WithElement("<KVLines>3<", "<KVLines>-5<"), u"XML Load Error"},
        {"KVLinesOnePast", WithElement("<KVLines>3<", "<KVLines>251<"), u"XML Load Error"},
        {"KVLinesNotANumber", WithElement("<KVLines>3<", "<KVLines>three<"), u"XML Load Error"},
        {"HugeInteger", WithElement("<YHLine1>12<", "<YHLine1>99999999999<"), u"XML Load Error"},
        {"NoTypes", WithElement("<aVLineTypes>D T N </aVLineTypes>", ""),
         u"Errors in the XML template nodes names (or it is not an Excel template)"},
        {"NoExcelParams", "<?xml version='1.0'?><Template><Options/></Template>",
         u"It is not a QST Excel template"},
        {"OtherRoot", "<Other><ExcelParams><KVLines>2</KVLines></ExcelParams></Other>",
         u"It is not a QST Excel template"},
        {"ExtraElement", WithElement("<KVLines>", "<Extra>1</Extra><KVLines>"),
         u"Errors in the XML template nodes: Unknown node\tExtra"},
        {"Deep", deep, u"XML Load Error"},
        {"Huge", WithElement("<Options>", "<Options>" + std::string(std::size_t{1} << 20, ' ')),
         u"XML Load Error"},
    };
    const TempDir dir;
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        PagedTestDocument document(1);
        SetThreeLines(document.excelParams);
        // Without this the document would hold the same lines as the texts made by WithElement,
        // and a load that wrongly applied them would pass unnoticed: the file says 72, the
        // document has to keep 5.
        document.excelParams.aVLines[0] = 5;
        const ExcelParams before = document.excelParams;
        // The listener and the log sink are new for each case, so the counts of one below mean one
        // report per failed load.
        RecordingMessageListener listener;
        const ScopedMessageListener installed(listener);
        Vantrel::Testing::RecordingLogSink log;
        EXPECT_FALSE(LoadExcelParams(Write(dir, "bad.tqst", c.text), document));
        ExpectSameParams(document.excelParams, before);
        ASSERT_EQ(listener.Entries().size(), 1U);
        EXPECT_EQ(listener.Entries()[0].text, c.message);
        EXPECT_EQ(listener.Entries()[0].severity, 1U);
        EXPECT_EQ(log.Lines().size(), 1U);
    }
}

TEST(ExcelTemplateFileTest, FilesThatCannotBeReadReportTheLoadError) {
    const TempDir dir;
    PagedTestDocument document(1);
    RecordingMessageListener listener;
    const ScopedMessageListener installed(listener);
    EXPECT_FALSE(LoadExcelParams(dir / "missing.tqst", document));
    // A directory exists but cannot be read as a file, so this path fails differently from the
    // missing one and still has to end in the same message.
    EXPECT_FALSE(LoadExcelParams(dir.Path(), document));
    ASSERT_EQ(listener.Entries().size(), 2U);
    EXPECT_EQ(listener.Entries()[1].text, u"XML Load Error");
}

TEST(ExcelTemplateFileTest, AFailedSaveLeavesTheUsersFileAsItWas) {
    const TempDir dir;
    const std::filesystem::path file = Write(dir, "kept.tqst", "the user's template");
    PagedTestDocument document(1);
    SetThreeLines(document.excelParams);
    // Codes are separated by blanks in the file, so \"T T\" would read back as two codes and shift
    // the ones after it. The save has to refuse it before it touches the existing file.
    document.excelParams.aVLineTypes[1] = u"T T";
    RecordingMessageListener listener;
    const ScopedMessageListener installed(listener);
    EXPECT_FALSE(SaveCustomExcelTemplate(file, &document));
    EXPECT_EQ(ReadAll(file), "the user's template");
    // The parent directory does not exist, so this save fails on the file's location. The document
    // still holds the bad code as well.
    EXPECT_FALSE(SaveCustomExcelTemplate(dir / "missing" / "x.tqst", &document));
    ASSERT_EQ(listener.Entries().size(), 2U);
    EXPECT_EQ(listener.Entries()[0].text, u"XML Save Error (DOM missing)");
    // One entry means the kept file alone: neither failed save may leave a temporary file behind
    // or create the missing directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(ExcelTemplateFileTest, WithoutADocumentTheParametersAreEmpty) {
    const TempDir dir;
    const std::filesystem::path file = dir / "empty.tqst";
    ASSERT_TRUE(SaveCustomExcelTemplate(file, nullptr));
    EXPECT_EQ(ReadAll(file), "<?xml version='1.0'?>\n<Template>\n\t<ExcelParams>\n\t</ExcelParams>"
                             "\n\t<Options>\n\t</Options>\n</Template>");
}

TEST(ExcelTemplateFileTest, UnattendedLoadsLogTheirErrors) {
    const TempDir dir;
    PagedTestDocument document(1);
    RecordingMessageListener listener;
    const ScopedMessageListener installed(listener);
    Vantrel::Testing::RecordingLogSink log;
    // With the switch on, the error has to bypass the listener and appear in the log. The log then
    // holds two lines with the message last, where the attended loads above leave one line and one
    // message.
    const ScopedSwitch unattended(g_bUnattendedConversion, std::uint8_t{1});
    EXPECT_FALSE(LoadExcelParams(Write(dir, "x.tqst", "<Template/>"), document));
    EXPECT_TRUE(listener.Entries().empty());
    ASSERT_EQ(log.Lines().size(), 2U);
    EXPECT_EQ(log.Lines()[1], "error: It is not a QST Excel template");
}

} // namespace

} // namespace Vantrel::QST

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::PagedTestDocument;
using Vantrel::Testing::TempDir;

// Page 2 of a document: a row line at 300 and 120, a first section without boundaries and a
// second from 200 with boundaries at 0 and 250, the second of type text.
void DrawPageTwo(PagedTestDocument& document) {
    // The result is dereferenced unchecked, so the document needs at least two pages.
    C_Minimal_4_Conversion_PageTreeNode_or_Page& page = *document.GetPage(2, 0);
    // A failed ASSERT leaves this helper only; the calling test would go on with a page that has
    // no sections.
    ASSERT_TRUE(page.SetRowLines({120, 300}));
    ExcelParams first;
    first.KVLines = 0;
    ExcelParams second;
    second.top = 200;
    // Counts two boundaries although just the second is set below; the first keeps its default
    // position, 0, and its default type.
    second.KVLines = 2;
    second.aVLines[1] = 250;
    second.aVLineTypes[1] = u"@";
    page.columnTemplates = {first, second};
}

void ExpectSameLines(C_Minimal_4_Conversion_PageTreeNode_or_Page& actual,
                     C_Minimal_4_Conversion_PageTreeNode_or_Page& expected) {
    EXPECT_EQ(actual.rowLines, expected.rowLines);
    EXPECT_EQ(actual.rowLineCount, expected.rowLineCount);
    // Has to stop the helper on a mismatch, because the loop indexes both lists with the size of
    // the first. Of each section the loop compares the top, the count and the two lists, which are
    // the values a Section element carries.
    ASSERT_EQ(actual.columnTemplates.size(), expected.columnTemplates.size());
    for (std::size_t i = 0; i < actual.columnTemplates.size(); ++i) {
        const ExcelParams& a = actual.columnTemplates[i];
        const ExcelParams& b = expected.columnTemplates[i];
        EXPECT_EQ(a.top, b.top) << i;
        EXPECT_EQ(a.KVLines, b.KVLines) << i;
        EXPECT_EQ(a.aVLines, b.aVLines) << i;
        EXPECT_EQ(a.aVLineTypes, b.aVLineTypes) << i;
    }
}

// The pages' own lines go into the file after the options and come back on the same pages;
// a template of column lines alone is the file it always was.
TEST(ExcelTemplateFileTest, PageLinesRoundTripAfterTheOptions) {
    const TempDir dir;
    PagedTestDocument saved(3);
    SetThreeLines(saved.excelParams);
    DrawPageTwo(saved);
    const std::filesystem::path file = dir / "pages.tqst";
    ASSERT_TRUE(SaveCustomExcelTemplate(file, &saved, TakePageCustomLines(saved)));
    const std::string text = ReadAll(file);
    const std::string columnsOnly = kThreeLinesFile;
    // Position 0 requires the file to begin with the reference text up to its closing root tag, so
    // adding pages may not change a byte of the part before them.
    EXPECT_EQ(text.find(columnsOnly.substr(0, columnsOnly.find("</Template>"))), 0U);
    // The first Page element already has the number 2: page 1 has no lines of its own and gets no
    // element.
    EXPECT_NE(text.find("\t</Options>\n\t<Pages>\n\t\t<Page>\n\t\t\t<Number>2</Number>\n"
                        "\t\t\t<RowLines>120 300 </RowLines>\n"),
              std::string::npos)
        << text;

    PagedTestDocument loaded(3);
    // Page 1 does not occur in the file, so this row line has to be gone after the load.
    ASSERT_TRUE(loaded.GetPage(1, 0)->SetRowLines({5}));
    ASSERT_TRUE(LoadExcelParams(file, loaded));
    ExpectSameParams(loaded.excelParams, saved.excelParams);
    ExpectSameLines(*loaded.GetPage(2, 0), *saved.GetPage(2, 0));
    // The template's pages replace every page's lines.
    EXPECT_TRUE(loaded.GetPage(1, 0)->rowLines.empty());
    // A shorter document takes what it has pages for.
    PagedTestDocument shorter(1);
    // The file's page 2 has no counterpart in a document of one page; it is left out and the load
    // still succeeds.
    ASSERT_TRUE(LoadExcelParams(file, shorter));
    EXPECT_TRUE(shorter.GetPage(1, 0)->rowLines.empty());

    // An empty list of pages has to give the reference text again. It also replaces a longer file
    // here, so nothing of the former Pages element may remain at the end.
    ASSERT_TRUE(SaveCustomExcelTemplate(file, &saved, {}));
    EXPECT_EQ(ReadAll(file), kThreeLinesFile);
}

// A damaged page part fails the whole load: neither the parameters nor any page change.
TEST(ExcelTemplateFileTest, DamagedPageLinesLeaveEverythingAsItWas) {
    std::string thousand;
    // The bound is inclusive on purpose: 0 to 1000 makes 1001 row lines, one more than a page may
    // have.
    for (int i = 0; i <= 1000; ++i) {
        thousand += std::to_string(i) + " ";
    }
    std::string manySections;
    // Each page holds exactly the 1000 sections allowed to it, so it is the 11000 together that
    // have to be refused, even though the document in this test has just two pages.
    for (int page = 1; page <= 11; ++page) {
        manySections += "<Page><Number>" + std::to_string(page) + "</Number>";
        for (int i = 0; i < 1000; ++i) {
            manySections += "<Section/>";
        }
        manySections += "</Page>";
    }
    // Puts the Pages element right after the options and leaves the column parameters intact, so a
    // failure comes from the page part alone.
    const auto withPages = [](const std::string& pages) {
        return WithElement("\t</Options>\n", "\t</Options>\n<Pages>" + pages + "</Pages>\n");
    };
    // A page without a number counts as a missing element, while the number 0 counts as a bad
    // value, hence the different messages. Unknown elements are named in the message whether they
    // stand in Pages or in a Page.
    const std::vector<DamagedCase> cases = {
        {"UnknownInPage", withPages("<Page><Number>1</Number><Colour>1</Colour></Page>"),
         u"Errors in the XML template nodes: Unknown node\tColour"},
        {"UnknownInPages", withPages("<Sheet/>"),
         u"Errors in the XML template nodes: Unknown node\tSheet"},
        {"NoNumber", withPages("<Page><RowLines>5 </RowLines></Page>"),
         u"Errors in the XML template nodes names (or it is not an Excel template)"},
        {"NumberZero", withPages("<Page><Number>0</Number></Page>"), u"XML Load Error"},
        {"TooManyRowLines",
         withPages("<Page><Number>1</Number><RowLines>" + thousand + "</RowLines></Page>"),
         u"XML Load Error"},
        {"TooManySectionsInAll", withPages(manySections), u"XML Load Error"},
        {"SectionTooManyLines",
         withPages("<Page><Number>1</Number><Section><KVLines>251</KVLines></Section></Page>"),
         u"XML Load Error"},
    };
    const TempDir dir;
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        PagedTestDocument document(2);
        DrawPageTwo(document);
        // A second document drawn the same way is the snapshot for the comparison. Its column
        // parameters stay at their defaults, with KVLines at -1, while the file says 3, so
        // parameters applied before the page part failed would show.
        PagedTestDocument before(2);
        DrawPageTwo(before);
        RecordingMessageListener listener;
        const ScopedMessageListener installed(listener);
        Vantrel::Testing::RecordingLogSink log;
        EXPECT_FALSE(LoadExcelParams(Write(dir, "bad.tqst", c.text), document));
        ExpectSameParams(document.excelParams, before.excelParams);
        ExpectSameLines(*document.GetPage(2, 0), *before.GetPage(2, 0));
        ASSERT_EQ(listener.Entries().size(), 1U);
        EXPECT_EQ(listener.Entries()[0].text, c.message);
    }
}

} // namespace
} // namespace Vantrel::QST
