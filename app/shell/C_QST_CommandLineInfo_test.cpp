/*
 * Runs ParseCommandLine over a table of argument lists and compares the result field by field.
 * Each row holds the arguments, the expected fields and whether an error is expected.
 */
#include "app/shell/C_QST_CommandLineInfo.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Kind = C_QST_CommandLineInfo::DirectKind;

// The rows with a leading "/" cover both readings: "/tmp/b.pdf" holds a second "/" and is a file
// without a look at the disk, while "/Automation" is a switch as long as the root directory holds
// no entry of that name.
TEST(CommandLineTest, SwitchesAndFiles) {
    struct Case {
        std::vector<std::string> args;
        Kind kind;
        const char* directFile;
        bool deleteInput;
        bool hidden;
        std::vector<std::string> files;
        bool error;
    };
    const Case cases[] = {
        {{}, Kind::None, "", false, false, {}, false},
        {{"a.pdf", "/tmp/b.pdf"}, Kind::None, "", false, false, {"a.pdf", "/tmp/b.pdf"}, false},
        {{"--direct-convert", "excel", "in.pdf"}, Kind::Excel, "in.pdf", false, false, {}, false},
        {{"-direct-convert", "word", "in.pdf", "--delete-input"},
         Kind::Word,
         "in.pdf",
         true,
         false,
         {},
         false},
        // The kind is a word, never a number, and it comes before the file.
        {{"--direct-convert", "2", "in.pdf"}, Kind::None, "", false, false, {}, true},
        {{"--direct-convert", "in.pdf", "excel"}, Kind::None, "", false, false, {}, true},
        {{"--direct-convert", "Excel", "in.pdf"}, Kind::None, "", false, false, {}, true},
        {{"--delete-input", "in.pdf"}, Kind::None, "", true, false, {"in.pdf"}, true},
        {{"-Embedding"}, Kind::None, "", false, true, {}, false},
        {{"/Automation"}, Kind::None, "", false, true, {}, false},
        {{"--automation", "x.pdf"}, Kind::None, "", false, true, {"x.pdf"}, false},
        {{"-"}, Kind::None, "", false, false, {"-"}, false},
        {{"--unknown"}, Kind::None, "", false, false, {}, true},
    };
    for (const Case& test : cases) {
        std::string shown;
        for (const std::string& arg : test.args) {
            shown += arg + " ";
        }
        // Names the row in a failure message by its joined arguments, since the loop gives the
        // rows no other label.
        SCOPED_TRACE(shown);
        const C_QST_CommandLineInfo line = ParseCommandLine(test.args);
        EXPECT_EQ(line.error.has_value(), test.error);
        // After an error the fields hold whatever was read before it, so the comparisons below
        // apply to accepted lines alone.
        if (test.error) {
            continue;
        }
        EXPECT_EQ(line.directKind, test.kind);
        EXPECT_EQ(line.directFile, std::filesystem::path(test.directFile));
        EXPECT_EQ(line.deleteInput, test.deleteInput);
        EXPECT_EQ(line.startHidden, test.hidden);
        EXPECT_EQ(line.files,
                  std::vector<std::filesystem::path>(test.files.begin(), test.files.end()));
    }
}

} // namespace
} // namespace Vantrel::QST
