/*
 * Runs the registry verb as separate processes and checks exit codes, output and error text. Since
 * each set and get is its own process, a value read back must have been stored outside the
 * process. The fixture points QST_REGISTRY_DIR at a temporary directory for the length of one
 * test, so tests share no values.
 */
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Vantrel::Testing::ProgramRun;

// `qst-probe reg ...` as a new process.
ProgramRun Reg(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "reg");
    return Vantrel::Testing::RunProbe(std::move(arguments));
}

const std::string kProfileKey = "Software\\Vantrel\\Quillstone\\3.0";

class VerbRegTest : public ::testing::Test {
  protected:
    // Set before any process starts, since the children are told of the directory only through the
    // environment.
    void SetUp() override { setenv("QST_REGISTRY_DIR", dir.Path().c_str(), 1); }
    void TearDown() override { unsetenv("QST_REGISTRY_DIR"); }
    Vantrel::Testing::TempDir dir;
};

TEST_F(VerbRegTest, SetThenGetFromNewProcess) {
    // Rows run in order on one key. ITEST replaces the 7 of iTest and is read back as itest, so
    // names ignore case. 4294967295 is the largest DWORD; 4294967296 overflows the parser and is
    // kept as text.
    const struct {
        const char* name;
        const char* value;
        const char* getName;
        const char* expected;
    } cases[] = {
        {"iTest", "7", "iTest", "7\n"},
        {"ITEST", "4294967295", "itest", "4294967295\n"},
        {"big", "4294967296", "big", "4294967296\n"},
        {"zip", "007", "zip", "007\n"},
        {"text",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         "text",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC\n"},
        {"empty", "", "empty", "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reg({"set", "HKCU", kProfileKey, c.name, c.value}).exitCode, 0);
        const auto run = Reg({"get", "HKCU", kProfileKey, c.getName});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, c.expected);
    }
    // --string keeps a number as text; overwriting a value changes its type.
    EXPECT_EQ(Reg({"set", "--string", "HKCU", kProfileKey, "iTest", "8"}).exitCode, 0);
    EXPECT_EQ(Reg({"get", "HKCU", kProfileKey, "iTest"}).out, "8\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "user.db"));
}

TEST_F(VerbRegTest, FailuresAndUsage) {
    // Writing and then deleting v leaves the key in place, so the first two rows below fail on the
    // missing value, not on a missing key.
    ASSERT_EQ(Reg({"set", "HKLM", "Software\\Probe", "v", "1"}).exitCode, 0);
    ASSERT_EQ(Reg({"delete", "HKLM", "Software\\Probe", "v"}).exitCode, 0);

    const struct {
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {{"get", "HKLM", "Software\\Probe", "v"}, 3},
        {{"delete", "HKLM", "Software\\Probe", "v"}, 3},
        {{"get", "HKCU", "Software\\Nowhere", "v"}, 3},
        {{"get", "HKXX", "Software", "v"}, 2},
        {{"frob", "HKCU", "Software", "v"}, 2},
        {{"set", "HKCU", "Software", "v"}, 2},
        {{"get", "HKCU", "Software"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.at(1));
        const auto run = Reg(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
    }
}

} // namespace
