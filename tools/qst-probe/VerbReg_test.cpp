#include "tests/fixtures/TempDir.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

struct ProbeRun {
    int exitCode = -1;
    std::string out; // stdout and stderr together
};

// The built programs: QST_BIN_DIR when set, else "bin" beside this test's own "tests" folder.
std::filesystem::path ProgramDir() {
    if (const char* binDir = std::getenv("QST_BIN_DIR")) {
        return binDir;
    }
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

// Runs the built probe as a new process; the arguments are fixed texts chosen by the test.
ProbeRun RunProbe(const std::string& arguments) {
    const std::string command =
        "'" + (ProgramDir() / "qst-probe").string() + "' reg " + arguments + " 2>&1";
    ProbeRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "popen failed";
        return run;
    }
    std::array<char, 256> chunk{};
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        run.out.append(chunk.data(), n);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class VerbRegTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("QST_REGISTRY_DIR", dir.Path().c_str(), 1); }
    void TearDown() override { unsetenv("QST_REGISTRY_DIR"); }
    Vantrel::Testing::TempDir dir;
};

TEST_F(VerbRegTest, SetThenGetFromNewProcess) {
    const std::string key = "HKCU 'Software\\Vantrel\\Quillstone\\3.0' ";
    const struct {
        const char* set;
        const char* get;
        const char* expected;
    } cases[] = {
        {"iTest 7", "iTest", "7\n"},
        {"ITEST 4294967295", "itest", "4294967295\n"},
        {"big 4294967296", "big", "4294967296\n"},
        {"zip 007", "zip", "007\n"},
        {"text 'Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC'",
         "text",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC\n"},
        {"empty ''", "empty", "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(RunProbe("set " + key + c.set).exitCode, 0);
        const auto run = RunProbe("get " + key + c.get);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, c.expected);
    }
    // --string keeps a number as text; overwriting a value changes its type.
    EXPECT_EQ(RunProbe("set --string " + key + "iTest 8").exitCode, 0);
    EXPECT_EQ(RunProbe("get " + key + "iTest").out, "8\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "user.db"));
}

TEST_F(VerbRegTest, FailuresAndUsage) {
    const std::string key = "HKLM 'Software\\Probe' ";
    ASSERT_EQ(RunProbe("set " + key + "v 1").exitCode, 0);
    ASSERT_EQ(RunProbe("delete " + key + "v").exitCode, 0);

    const struct {
        const char* arguments;
        int exitCode;
    } cases[] = {
        {"get HKLM 'Software\\Probe' v", 3},
        {"delete HKLM 'Software\\Probe' v", 3},
        {"get HKCU 'Software\\Nowhere' v", 3},
        {"get HKXX 'Software' v", 2},
        {"frob HKCU 'Software' v", 2},
        {"set HKCU 'Software' v", 2},
        {"get HKCU 'Software'", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto run = RunProbe(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out.rfind("error: ", 0), 0u) << run.out;
    }
}

} // namespace
