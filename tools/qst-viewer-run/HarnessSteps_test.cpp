/*
 * Checks the parsing alone, without starting the viewer. Three valid command lines are compared
 * step by step, and a table of bad ones by the exact error text, so a reworded message must be
 * changed here too.
 */
#include "tools/qst-viewer-run/HarnessSteps.h"

#include <gtest/gtest.h>

namespace Vantrel::ViewerRun {
namespace {

TEST(HarnessStepsTest, VerbsInOrderAndMistakes) {
    const S_HarnessParse parse =
        ParseHarnessArguments({"--command", "34251", "--answer", "ok", "--grab", "out.png",
                               "--timings", "--answer", "/tmp/a file.pdf"});
    ASSERT_TRUE(parse.error.empty());
    // Nine arguments make five steps, since --timings takes no value. The assertion ends the test
    // on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(parse.steps.size(), 5u);
    EXPECT_EQ(parse.steps[0].kind, S_HarnessStep::Kind::Command);
    EXPECT_EQ(parse.steps[0].commandId, 34251u);
    EXPECT_EQ(parse.steps[1].text, "ok");
    EXPECT_EQ(parse.steps[2].kind, S_HarnessStep::Kind::Grab);
    EXPECT_EQ(parse.steps[3].kind, S_HarnessStep::Kind::Timings);
    EXPECT_EQ(parse.steps[4].text, "/tmp/a file.pdf");

    const S_HarnessParse view = ParseHarnessArguments(
        {"--open", "a.pdf", "--key", "PgDn Ctrl+Plus", "--page", "7", "--zoom", "200"});
    ASSERT_TRUE(view.error.empty());
    ASSERT_EQ(view.steps.size(), 4u);
    EXPECT_EQ(view.steps[0].kind, S_HarnessStep::Kind::Open);
    EXPECT_EQ(view.steps[1].text, "PgDn Ctrl+Plus");
    EXPECT_EQ(view.steps[2].commandId, 7u);
    EXPECT_EQ(view.steps[3].kind, S_HarnessStep::Kind::Zoom);

    // Two words in one argument stay one search text; the parser does not split values at blanks.
    const S_HarnessParse copyFind =
        ParseHarnessArguments({"--select-all", "--copy", "--find", "two words"});
    ASSERT_TRUE(copyFind.error.empty());
    ASSERT_EQ(copyFind.steps.size(), 3u);
    EXPECT_EQ(copyFind.steps[0].kind, S_HarnessStep::Kind::SelectAll);
    EXPECT_EQ(copyFind.steps[1].kind, S_HarnessStep::Kind::Copy);
    EXPECT_EQ(copyFind.steps[2].kind, S_HarnessStep::Kind::Find);
    EXPECT_EQ(copyFind.steps[2].text, "two words");

    struct Bad {
        std::vector<std::string_view> args;
        const char* error;
    };
    // 4294967296 is one more than 32 bits hold. A missing value and an empty one give --find
    // different messages, because the count of arguments is checked before the value.
    const Bad kBad[] = {{{"--command"}, "--command needs a value"},
                        {{"--command", "12x"}, "not a command id: 12x"},
                        {{"--command", "4294967296"}, "not a command id: 4294967296"},
                        {{"--command", "-1"}, "not a command id: -1"},
                        {{"--page", "0"}, "not a page number: 0"},
                        {{"--open"}, "--open needs a value"},
                        {{"--find"}, "--find needs a value"},
                        {{"--find", ""}, "--find needs a text"},
                        {{"--scale", "2"}, "unknown argument: --scale"}};
    for (const Bad& bad : kBad) {
        // Names the failing row by its expected message.
        SCOPED_TRACE(bad.error);
        EXPECT_EQ(ParseHarnessArguments(bad.args).error, bad.error);
    }
}

} // namespace
} // namespace Vantrel::ViewerRun
