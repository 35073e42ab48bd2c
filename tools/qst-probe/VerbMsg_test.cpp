/*
 * Runs the probe as a program and checks the exact output of the msg verb for good arguments and
 * its exit code for bad ones.
 */
#include "tests/fixtures/RunProgram.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Vantrel::Testing::RunProbe;

// The cases cover no insert, one and two. Message 2 prints a bare line break and still exits with
// 0, and the accented insert has to survive the way from UTF-8 to UTF-16 and back.
TEST(VerbMsgTest, PrintsTheComposedText) {
    const struct {
        std::vector<std::string> arguments;
        const char* expected;
    } cases[] = {
        {{"msg", "50", "x.rtf"}, "File exists: x.rtf. Do you want to replace it?\n"},
        {{"msg", "21"}, "Template file has not been found\n"},
        {{"msg", "21", "a.tqst"}, "Template file has not been found\na.tqst\n"},
        {{"msg", "57", "3", "4"}, "Error (curVertical=3, curHorizontal=4). Page will be skipped\n"},
        {{"msg", "3", "Caf\xC3\xA9"},
         "(1) This version of Quillstone can not process Caf\xC3\xA9 stream "
         "filters. QST will try to continue processing the rest of this "
         "document...\n"},
        {{"msg", "2"}, "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.at(1));
        const auto run = RunProbe(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, c.expected);
    }
}

TEST(VerbMsgTest, BadUsageExitsTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"msg"},       {"msg", "x"},
        {"msg", "-1"}, {"msg", "4294967296"},
        {"msg", "5a"}, {"msg", "1", "2", "3", "4"}};
    for (const auto& arguments : cases) {
        // The last argument labels the case, because the first case has nothing at index 1.
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(RunProbe(arguments).exitCode, 2);
    }
}

} // namespace
