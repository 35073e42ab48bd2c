/*
 * Checks ZipWriter by what its archives look like to others and by what its failures leave on
 * disk. WriteSample writes the entries that SampleEntries builds; the first test reads them back
 * with ZipReader and Python and compares them with a fresh call of SampleEntries, and the second
 * compares two whole archives byte for byte. The remaining tests make the writer fail, or leave it
 * unfinished, and look at its status and at the folder.
 */
#include "platform/zip/ZipWriter.h"

#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipTestSupport.h"
#include "tests/fixtures/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

namespace Vantrel::Platform::Zip {
namespace {

using Testing::ReadFile;

struct Entry {
    std::string name;
    std::string bytes;
    ZipMethod method;
};

// Covers an empty entry, a non-ASCII name inside a folder, a long repetitive text and bytes with
// embedded zeros, which need the explicit length of 4. The result must be the same on every call,
// and content.xml must stay third, as a test refers to it by index.
std::vector<Entry> SampleEntries() {
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    return {{"empty.txt", "", ZipMethod::Deflate},
            {"Bilder/Über größe.txt", "UTF-8 name", ZipMethod::Store},
            {"content.xml", text, ZipMethod::Deflate},
            {"binary.bin", std::string("\0\x01\xff\0", 4), ZipMethod::Store}};
}

// Returns void because the ASSERT macros require it. A failed ASSERT ends only this helper, and
// the calling test goes on.
void WriteSample(const std::filesystem::path& file) {
    ZipWriter writer(file);
    for (const Entry& entry : SampleEntries()) {
        ASSERT_TRUE(writer.AddEntry(entry.name, entry.bytes, entry.method));
    }
    ASSERT_TRUE(writer.Finish());
    EXPECT_TRUE(writer.Status());
}

// Names, UTF-8 flag, method, time stamp and CRC check of every entry as python's reader sees them.
constexpr const char* kDescribe = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(z.testzip())
    for i in z.infolist():
        print(i.filename, i.flag_bits & 0x800, i.compress_type, i.date_time, i.external_attr >> 16)
)";

TEST(ZipWriterTest, RoundTripReadByOursAndPython) {
    const Vantrel::Testing::TempDir dir;
    const auto file = dir / "sample.zip";
    WriteSample(file);

    ZipReader reader;
    ASSERT_TRUE(reader.Open(file));
    const auto entries = SampleEntries();
    // Must stop the test on a mismatch, since the loop indexes both lists together.
    ASSERT_EQ(reader.Entries().size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].name);
        EXPECT_EQ(reader.Entries()[i].name, entries[i].name);
        EXPECT_EQ(reader.Entries()[i].size, entries[i].bytes.size());
        std::string bytes;
        ASSERT_TRUE(reader.ReadEntry(entries[i].name, bytes));
        EXPECT_EQ(bytes, entries[i].bytes);
    }
    // The text is 208890 bytes long, so the compressed data must stay below 52222; this shows that
    // deflate was really used.
    EXPECT_LT(reader.Find("content.xml")->compressedSize, entries[2].bytes.size() / 4);

    // testzip returns None when all CRCs match. Each entry follows on its own line, such as
    // "empty.txt 2048 8 (1980, 1, 1, 0, 0, 0) 33188": 2048 is the UTF-8 flag, 8 is deflate and
    // 33188 is a regular file with mode 0644.
    std::string expected = "None\n";
    for (const Entry& entry : entries) {
        expected += entry.name + " 2048 " + (entry.method == ZipMethod::Store ? "0" : "8") +
                    " (1980, 1, 1, 0, 0, 0) 33188\n";
    }
    EXPECT_EQ(Testing::RunPython(kDescribe, {file.string()}), expected);
}

TEST(ZipWriterTest, EqualInputGivesEqualBytes) {
    const Vantrel::Testing::TempDir dir;
    WriteSample(dir / "a.zip");
    WriteSample(dir / "b.zip");
    EXPECT_EQ(ReadFile(dir / "a.zip"), ReadFile(dir / "b.zip"));
}

struct FailureCase {
    const char* name;
    std::function<void(ZipWriter&)> write; // must leave the writer failed or unfinished
    const char* messagePart;               // empty: the writer is destroyed unfinished
};

TEST(ZipWriterTest, FailedOrUnfinishedWritesLeaveNoFileAndTheTargetAsItWas) {
    const FailureCase cases[] = {
        {"UnsafeName", [](ZipWriter& w) { (void)w.AddEntry("../evil", "x"); }, "\"../evil\""},
        {"DuplicateName",
         [](ZipWriter& w) {
             (void)w.AddEntry("a.txt", "1");
             (void)w.AddEntry("a.txt", "2");
         },
         "Duplicate entry \"a.txt\""},
        {"Unfinished", [](ZipWriter& w) { (void)w.AddEntry("a.txt", "1"); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that the count of files at the end is not disturbed by
        // another case.
        const Vantrel::Testing::TempDir dir;
        const auto target = dir / "out.zip";
        // The stream is a temporary, so "old" is on disk before the writer starts.
        std::ofstream(target) << "old";
        {
            // The inner scope destroys the writer before the folder is examined; for the
            // unfinished case that is what removes the temporary file.
            ZipWriter writer(target);
            c.write(writer);
            if (*c.messagePart != '\0') {
                EXPECT_NE(writer.Status().message.find(c.messagePart), std::string::npos)
                    << writer.Status().message;
                // The failure sticks.
                EXPECT_FALSE(writer.AddEntry("later.txt", "x"));
                EXPECT_FALSE(writer.Finish());
            }
        }
        EXPECT_EQ(ReadFile(target), "old");
        // Only the target itself may be left.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(ZipWriterTest, MissingFolderIsReported) {
    const Vantrel::Testing::TempDir dir;
    // The temporary file goes beside the target, so a missing folder already fails the
    // constructor, and the later calls return that failure.
    ZipWriter writer(dir / "missing" / "out.zip");
    EXPECT_FALSE(writer.Status());
    EXPECT_NE(writer.Status().message.find("out.zip"), std::string::npos);
    EXPECT_FALSE(writer.AddEntry("a", "b"));
    EXPECT_FALSE(writer.Finish());
}

} // namespace
} // namespace Vantrel::Platform::Zip
