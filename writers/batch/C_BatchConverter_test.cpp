/*
 * Checks batch conversion from the kind table, file list and output names up to whole runs with
 * failures and stops. The runs convert small files written into a temporary folder. Where
 * switches, names or messages are checked, recording writers stand in for the engine and note the
 * globals they see; the stop test uses the engine's writers, because it needs pages drawn one by
 * one. TestProgress is both the batch progress and the page sink, and decides when a stop comes.
 * Tests that loop over kinds empty the output folder after each round, so that names start again
 * without a number.
 */
#include "writers/batch/C_BatchConverter.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/IProgressSink.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"
#include "writers/batch/BatchFileList.h"
#include "writers/batch/testing/BatchFixture.h"
#include "writers/run/ConversionWriters.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace Vantrel::QST {
namespace {

namespace fs = std::filesystem;
using Testing::ReadTextFile;
using Testing::TempDir;
using Status = S_BatchFileResult::Status;

// A progress that stops once `stopAt` position reports have been seen in file `stopFile`
// (counted from 0), and records the files begun.
class TestProgress final : public IBatchProgress, public IProgressSink {
  public:
    // The largest value of the type, which no file index reaches, so by default there is no stop.
    std::size_t stopFile = static_cast<std::size_t>(-1);
    int stopAfterPages = 0;
    std::vector<fs::path> started;

    void FileStarted(std::size_t index, std::size_t /*count*/, const fs::path& file) override {
        current = index;
        started.push_back(file);
        // Polls are counted anew for each file, so those made during earlier files do not bring
        // the stop forward.
        polls = 0;
    }
    IProgressSink& Pages() override { return *this; }
    // The count goes up only while the chosen file is current, as the left side is tested first.
    // With stopAfterPages at 2 the first and second poll answer false and the third true.
    bool StopRequested() override { return current == stopFile && ++polls > stopAfterPages; }
    void SetRange(std::int32_t, std::int32_t) override {}
    void SetPosition(std::int32_t) override {}
    void SetText(std::u16string_view) override {}
    void Show() override {}

  private:
    std::size_t current = 0;
    int polls = 0;
};

TEST(BatchKindsTest, TheListsNineKindsComeFirstAndEveryKindIsFoundByTextOrName) {
    const std::u16string_view listed[] = {u"Excel",     u"Word Standard", u"Word Frames",
                                          u"Word Text", u"RTF Standard",  u"RTF Frames",
                                          u"RTF Text",  u"HTML",          u"Text"};
    // Only the leading positions are fixed; kinds that follow the nine may come in any order.
    for (std::size_t i = 0; i < std::size(listed); ++i) {
        EXPECT_EQ(BatchKinds()[i].text, listed[i]);
    }
    for (const S_BatchKind& kind : BatchKinds()) {
        // Comparing addresses shows that the lookup returns the table's own entry and that no two
        // kinds share a text or name.
        EXPECT_EQ(BatchKindNamed(kind.text), &kind);
        EXPECT_EQ(BatchKindNamed(kind.name), &kind);
        EXPECT_EQ(kind.extension.front(), '.');
    }
    // Texts are compared exactly.
    EXPECT_EQ(BatchKindNamed(std::string_view("rtf standard")), nullptr);
    // The beginning of a text such as "Word Standard" is not enough for a match.
    EXPECT_EQ(BatchKindNamed(u"Word"), nullptr);
}

TEST(BatchFileListTest, FilesAreMatchedByTheirExactPathAndKeptSorted) {
    C_BatchFileList list;
    // The longer path is added first, so a search by substring would take the next one for a
    // duplicate.
    EXPECT_TRUE(list.Add("/d/a.pdf.old.pdf"));
    EXPECT_TRUE(list.Add("/d/a.pdf")); // the beginning of an entry is another file
    // The path is the same as the one before once the dot is resolved, so it is refused.
    EXPECT_FALSE(list.Add("/d/./a.pdf"));
    // Case counts: this is a different file from "/d/a.pdf".
    EXPECT_TRUE(list.Add("/d/A.pdf"));
    EXPECT_FALSE(list.Add(""));
    EXPECT_TRUE(list.Add("/c/z.xps"));
    // Six calls, of which the repeated path and the empty one are refused, leave four entries.
    ASSERT_EQ(list.Size(), 4U);
    EXPECT_EQ(list.Files()[0], fs::path("/c/z.xps"));
    EXPECT_TRUE(list.Contains("/d/a.pdf"));
    EXPECT_FALSE(list.Contains("/d/a"));
    // The positions may come unsorted, repeated or past the end. Entries 3 and 0 go, the second 3
    // and the 9 have no effect, and two of four remain.
    const std::size_t removed[] = {3, 0, 3, 9};
    list.Remove(removed);
    ASSERT_EQ(list.Size(), 2U);
    EXPECT_FALSE(list.Contains("/c/z.xps"));
}

TEST(BatchOutputNamesTest, NamesNeverOverwriteEachOtherOrAKeptFile) {
    struct Case {
        const char* name;
        bool replace;
        const char* existing; // a file in the folder before the run; "" none
        std::vector<std::string> expected;
    };
    // Each case asks for the title "t" three times. Replacing applies to files from before the
    // run: in the third case the first output takes "t.rtf", yet the next two still move on to a
    // number. A file with another extension is no clash.
    const Case cases[] = {
        {"clash in the run", false, "", {"t.rtf", "t (2).rtf", "t (3).rtf"}},
        {"existing kept", false, "t.rtf", {"t (2).rtf", "t (3).rtf", "t (4).rtf"}},
        {"existing replaced", true, "t.rtf", {"t.rtf", "t (2).rtf", "t (3).rtf"}},
        {"other extension", false, "t.doc", {"t.rtf", "t (2).rtf", "t (3).rtf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        if (*c.existing != '\0') {
            std::ofstream(dir / c.existing) << "keep me";
        }
        C_BatchOutputNames names(dir.Path(), c.replace);
        for (const std::string& expected : c.expected) {
            // Nothing is written between the calls, so the taking itself must reserve the name.
            EXPECT_EQ(names.Take("t", ".rtf"), dir / expected);
        }
        if (*c.existing != '\0') {
            // This holds for the replacing case too: taking a name leaves the old content alone
            // until a writer overwrites it.
            EXPECT_EQ(ReadTextFile(dir / c.existing), "keep me");
        }
    }
    // A name not written to is given back; a written one stays.
    const TempDir dir;
    C_BatchOutputNames names(dir.Path(), false);
    const fs::path unused = names.Take("a", ".txt");
    const fs::path used = names.Take("b", ".txt");
    // Taking a name creates the file at once, which is why an unused name has to be released.
    EXPECT_TRUE(fs::exists(unused));
    std::ofstream(used) << "written";
    names.Release(unused);
    // Releasing deletes only a file that was not written to, so real output survives the call.
    names.Release(used);
    EXPECT_FALSE(fs::exists(unused));
    EXPECT_EQ(ReadTextFile(used), "written");
    // Only the last extension is cut off; earlier dots belong to the title.
    EXPECT_EQ(ExtractFileTitle("/x/y/report.final.pdf"), fs::path("report.final"));
}

// The switches and options in force while the writer ran, and what it is to do.
struct WriterSeen {
    // Record fills these members by position, so a change of order here must be made there too.
    fs::path output;
    std::uint8_t unattended = 0;
    std::uint8_t spreadsheet = 0;
    std::uint8_t documentWriter = 0;
    bool dxf = false;
    std::uint8_t patterns = 0;
    std::uint8_t rotatedApart = 0;
    bool excelFonts = false;
    bool linesToRtf = false;
};

// Writers that record what they saw and write a small file, or throw for a title.
struct RecordingWriters final : IConversionWriters {
    std::vector<WriterSeen> seen;
    std::string throwFor;
    std::string failFor;

    // The shared body of the writer methods below. It notes the globals first, while the file's
    // scope is still in force, then throws, fails or writes according to the output's title.
    S_WriterOutcome Record(IConversionSource& source, const fs::path& output) {
        seen.push_back({output, g_bUnattendedConversion, g_bSpreadsheetConversion,
                        g_bDocumentWriterConversion, g_bDxfConversion, g_bShadingsAndPatterns,
                        g_bRotatedTextApart, g_conversionOptions.bExcelFonts,
                        source.Document().options.bLinesToRTF});
        // Draws one page so that the source counts it as done; the content is not needed.
        static_cast<void>(source.DrawPageForConversion(1));
        const std::string title = output.stem().string();
        // Every title starts with an empty string, so without the first test an unset throwFor
        // would make each file throw. Matching the beginning also covers a numbered name such as
        // "broke (2)".
        if (!throwFor.empty() && title.starts_with(throwFor)) {
            throw std::logic_error("the writer broke");
        }
        if (!failFor.empty() && title.starts_with(failFor)) {
            return {S_WriterOutcome::Status::Failed, "disk full", {}, {}};
        }
        // Written only after both failure cases, so a failed file leaves its reserved name
        // unwritten and releasing it can delete the file.
        std::ofstream(output) << "written";
        return {S_WriterOutcome::Status::Done, {}, {}, {output}};
    }
    S_WriterOutcome WriteWord(IConversionSource& s, const S_LayoutWriterRequest& r, bool) override {
        return Record(s, r.outputPath);
    }
    S_WriterOutcome WriteLayout(IConversionSource& s, const S_LayoutWriterRequest& r) override {
        return Record(s, r.outputPath);
    }
    S_WriterOutcome WriteSpreadsheet(IConversionSource& s, const S_SpreadsheetRequest& r) override {
        return Record(s, r.outputPath);
    }
    S_WriterOutcome WriteHtml(IConversionSource& s, const S_HtmlWriterRequest& r) override {
        return Record(s, r.outputPath);
    }
    // The converter does not call this for any kind; it is here because the interface requires it.
    S_WriterOutcome WriteImages(IConversionSource&, const S_ImageExportRequest&) override {
        return {};
    }
    S_WriterOutcome WritePresentation(IConversionSource& s, const S_OdpWriterRequest& r) override {
        return Record(s, r.outputPath);
    }
    S_WriterOutcome WriteText(IConversionSource& s, const fs::path& file, IProgressSink&) override {
        return Record(s, file);
    }
};

class BatchConverterTest : public testing::Test {
  protected:
    TempDir dir;
    // Built from dir, so it has to be declared after it.
    fs::path out = dir / "out";
    void SetUp() override { fs::create_directories(out); }
    [[nodiscard]] S_BatchSettings Settings(std::string_view kind) const {
        S_BatchSettings settings;
        settings.outputFolder = out;
        // An unknown kind gives null here, which the converter's constructor turns into an
        // exception, so a mistyped name cannot pass unnoticed.
        settings.kind = BatchKindNamed(kind);
        return settings;
    }
};

TEST_F(BatchConverterTest, EachKindRunsUnderItsSwitchesAndEveryOneIsGivenBackAfterEachFile) {
    struct Case {
        const char* kind;
        std::uint8_t spreadsheet;
        std::uint8_t documentWriter;
        bool dxf;
        std::uint8_t patterns;
        bool linesToRtf;
    };
    // Patterns start on; the drawing kinds leave them so and draw vectors as lines.
    const Case cases[] = {{"excel", 1, 0, false, 1, false},
                          {"rtf-standard", 0, 1, false, 1, false},
                          {"rtf-text", 0, 0, false, 1, false},
                          {"dxf-standard", 0, 0, true, 1, true},
                          {"odf-impress", 0, 0, false, 1, false}};
    Testing::WriteBatchPdf(dir / "in" / "a.pdf", "a", 1);
    Testing::WriteBatchPdf(dir / "in" / "broke.pdf", "broke", 1);
    // The good file comes first and the throwing one second, so each round covers a normal end and
    // an exception.
    const std::vector<fs::path> files = {dir / "in" / "a.pdf", dir / "in" / "broke.pdf"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The globals are set again in each round to values that a kind changes: fonts off shows
        // the spreadsheet options, and rotated text at 1 shows the 0 of the drawing kind.
        g_conversionOptions.bExcelFonts = false;
        g_conversionOptions.bLinesToRTF = false;
        g_bRotatedTextApart = 1;
        const ConversionOptions before = g_conversionOptions;
        RecordingWriters writers;
        writers.throwFor = "broke";
        C_BatchConverter converter(writers, Settings(c.kind));
        TestProgress progress;
        const S_BatchSummary summary = converter.Run(files, progress);
        // Both files must reach the writer, otherwise the checks in the loop below would pass
        // without testing anything.
        ASSERT_EQ(writers.seen.size(), 2U);
        for (const WriterSeen& seen : writers.seen) {
            EXPECT_EQ(seen.unattended, 1);
            EXPECT_EQ(seen.spreadsheet, c.spreadsheet);
            EXPECT_EQ(seen.documentWriter, c.documentWriter);
            EXPECT_EQ(seen.dxf, c.dxf);
            EXPECT_EQ(seen.patterns, c.patterns);
            // Only the drawing kind turns this off; the others see the 1 set above.
            EXPECT_EQ(seen.rotatedApart, c.dxf ? 0 : 1);
            EXPECT_EQ(seen.excelFonts, c.spreadsheet == 1);
            EXPECT_EQ(seen.linesToRtf, c.linesToRtf);
        }
        // The exception failed its file alone; nothing of it stays in the folder.
        EXPECT_EQ(summary.Converted(), 1U);
        ASSERT_EQ(summary.files.size(), 2U);
        EXPECT_EQ(summary.files[1].status, Status::Failed);
        EXPECT_EQ(summary.files[1].message, "the writer broke");
        // The path comes from the writer's record because the failed result has had its output
        // cleared.
        EXPECT_FALSE(fs::exists(writers.seen[1].output));
        // Every switch and option is as it was.
        EXPECT_EQ(g_bUnattendedConversion, 0);
        EXPECT_EQ(g_bSpreadsheetConversion, 0);
        EXPECT_EQ(g_bDocumentWriterConversion, 0);
        EXPECT_FALSE(g_bDxfConversion);
        EXPECT_TRUE(g_bDetectLinks);
        EXPECT_EQ(g_bShadingsAndPatterns, 1);
        EXPECT_EQ(g_bRotatedTextApart, 1);
        EXPECT_FALSE(g_conversionOptions.bExcelFonts);
        EXPECT_EQ(g_conversionOptions.OCR_mode, before.OCR_mode);
        fs::remove_all(out);
        fs::create_directories(out);
    }
    // Put back to 0 because the switch is global and the tests that follow would otherwise see the
    // 1.
    g_bRotatedTextApart = 0;
}

TEST_F(BatchConverterTest, BadFilesFailAloneWithTheirMessagesAndOutputsNeverClash) {
    const Testing::BatchFolder folder = Testing::MakeBatchFolder(dir / "in");
    // This takes the name that slides.xps would get, so its output has to move on to "slides
    // (2).txt".
    std::ofstream(out / "slides.txt") << "the user's own";
    C_BatchFileList list;
    for (const fs::path& file : folder.All()) {
        // The list sorts its entries, so "other/report.pdf" is converted before "report.pdf" and
        // gets the name without a number.
        list.Add(file);
    }
    RecordingWriters writers;
    writers.failFor = "second"; // no file has this title: nothing fails in the writer
    C_BatchConverter converter(writers, Settings("text"));
    TestProgress progress;
    const S_BatchSummary summary = converter.Run(list.Files(), progress);
    ASSERT_EQ(summary.files.size(), 6U);
    // Keyed by the path below the input folder, since two files are both called report.pdf. The
    // pointers refer into summary.files, which must not change while they are used.
    std::map<std::string, const S_BatchFileResult*> byName;
    for (const S_BatchFileResult& file : summary.files) {
        byName[fs::relative(file.input, dir / "in").string()] = &file;
    }
    // The two reports and the slides succeed; the broken, the truncated and the text file fail.
    EXPECT_EQ(summary.Converted(), 3U);
    EXPECT_EQ(summary.Failed(), 3U);
    EXPECT_EQ(byName["other/report.pdf"]->output, out / "report.txt");
    EXPECT_EQ(byName["report.pdf"]->output, out / "report (2).txt");
    EXPECT_EQ(byName["slides.xps"]->output, out / "slides (2).txt");
    EXPECT_EQ(ReadTextFile(out / "slides.txt"), "the user's own");
    EXPECT_EQ(byName["report.pdf"]->pageCount, 3);
    EXPECT_NE(byName["broken.xps"]->message.find("unsafe"), std::string::npos)
        << byName["broken.xps"]->message;
    EXPECT_FALSE(byName["truncated.pdf"]->message.empty());
    // Refused by its extension, before anything tries to open it.
    EXPECT_EQ(byName["notes.txt"]->message, "not a PDF or XPS file");
    for (const char* bad : {"broken.xps", "truncated.pdf", "notes.txt"}) {
        EXPECT_EQ(byName[bad]->status, Status::Failed) << bad;
        EXPECT_TRUE(byName[bad]->output.empty()) << bad;
    }
    EXPECT_FALSE(fs::exists(dir / "escaped-by-batch.txt"));
    // One line for each failed file; converted files add none.
    EXPECT_EQ(summary.Problems().size(), 3U);
    EXPECT_EQ(summary.Headline(), "3 of 6 files converted.");
}

// Without LibreOffice a Word kind's RTF is named ".rtf", never ".doc".
TEST_F(BatchConverterTest, WordKindsNameTheirRtfRtfWithoutTheOfficeLayer) {
    // A name in capitals is a PDF too.
    Testing::WriteBatchPdf(dir / "in" / "A.PDF", "a", 1);
    const std::vector<fs::path> files = {dir / "in" / "A.PDF"};
    for (const char* kind : {"word-standard", "word-frames", "word-text"}) {
        SCOPED_TRACE(kind);
        S_BatchSettings settings = Settings(kind);
        // A path that does not exist, so the probe for Word finds nothing whatever is installed on
        // the machine.
        settings.office.soffice = dir / "no-such-soffice";
        RecordingWriters writers;
        // A new converter for each kind, because the answer of the probe is kept for the
        // converter's lifetime.
        C_BatchConverter converter(writers, settings);
        TestProgress progress;
        const S_BatchSummary summary = converter.Run(files, progress);
        ASSERT_EQ(summary.Converted(), 1U);
        EXPECT_EQ(summary.files[0].output.extension(), ".rtf");
        fs::remove_all(out);
        fs::create_directories(out);
    }
}

// The engine's writers stop after the page in hand, with a cancel test of their own (RTF) or
// without one (HTML: the source refuses further pages).
TEST_F(BatchConverterTest, AStopEndsTheBatchAfterTheCurrentPage) {
    // The first kind gets the cancel test in its request; the other two learn of the stop only
    // from pages the source refuses.
    for (const char* kind : {"rtf-standard", "html", "text"}) {
        SCOPED_TRACE(kind);
        Testing::WriteBatchPdf(dir / "in" / "first.pdf", "first", 2);
        Testing::WriteBatchPdf(dir / "in" / "second.pdf", "second", 5);
        Testing::WriteBatchPdf(dir / "in" / "third.pdf", "third", 2);
        const std::vector<fs::path> files = {dir / "in" / "first.pdf", dir / "in" / "second.pdf",
                                             dir / "in" / "third.pdf"};
        const std::unique_ptr<IConversionWriters> writers = MakeEngineWriters();
        C_BatchConverter converter(*writers, Settings(kind));
        TestProgress progress;
        // The stop falls in second.pdf: two polls made while it converts answer false and the
        // third true. Polls during first.pdf are not counted.
        progress.stopFile = 1;
        progress.stopAfterPages = 2;
        const S_BatchSummary summary = converter.Run(files, progress);
        ASSERT_EQ(summary.files.size(), 3U);
        EXPECT_EQ(summary.files[0].status, Status::Converted);
        const S_BatchFileResult& stopped = summary.files[1];
        EXPECT_EQ(stopped.status, Status::Stopped) << stopped.message;
        EXPECT_EQ(stopped.pageCount, 5);
        // A range, because the number of polls for a page depends on the writer: the source asks
        // before each new page, and a writer with its own cancel test may ask as well. With the
        // source alone, two pages are drawn and the third is refused.
        EXPECT_GE(stopped.pagesDone, 1);
        EXPECT_LE(stopped.pagesDone, 3);
        EXPECT_EQ(summary.files[2].status, Status::NotStarted);
        // The third file gets a result but is never announced as started.
        EXPECT_EQ(progress.started.size(), 2U);
        const std::string first = ReadTextFile(summary.files[0].output);
        EXPECT_NE(first.find("firstpage2"), std::string::npos);
        // The partial output must be a readable file holding the first page and not the last.
        const std::string part = ReadTextFile(stopped.output);
        EXPECT_NE(part.find("secondpage1"), std::string::npos);
        EXPECT_EQ(part.find("secondpage5"), std::string::npos);
        EXPECT_NE(summary.Headline().find("Stopped after page"), std::string::npos);
        EXPECT_EQ(g_bUnattendedConversion, 0);
        fs::remove_all(out);
        fs::create_directories(out);
    }
}

} // namespace
} // namespace Vantrel::QST
