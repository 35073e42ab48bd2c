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
    std::string out;
};

// The built programs: QST_BIN_DIR when set, else "bin" beside this test's own "tests" folder.
std::filesystem::path ProgramDir() {
    if (const char* binDir = std::getenv("QST_BIN_DIR")) {
        return binDir;
    }
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

// Runs the built probe with fixed, test-chosen arguments (each single-quoted for the shell).
ProbeRun RunProbe(const std::string& arguments) {
    const std::string command =
        "'" + (ProgramDir() / "qst-probe").string() + "' " + arguments + " 2>/dev/null";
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

TEST(VerbMsgTest, PrintsTheComposedText) {
    const struct {
        const char* arguments;
        const char* expected;
    } cases[] = {
        {"msg 50 'x.rtf'", "File exists: x.rtf. Do you want to replace it?\n"},
        {"msg 21", "Template file has not been found\n"},
        {"msg 21 'a.tqst'", "Template file has not been found\na.tqst\n"},
        {"msg 57 '3' '4'", "Error (curVertical=3, curHorizontal=4). Page will be skipped\n"},
        {"msg 3 'Caf\xC3\xA9'", "(1) This version of Quillstone can not process Caf\xC3\xA9 stream "
                                "filters. QST will try to continue processing the rest of this "
                                "document...\n"},
        {"msg 2", "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProbeRun run = RunProbe(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, c.expected);
    }
}

TEST(VerbMsgTest, BadUsageExitsTwo) {
    for (const char* arguments :
         {"msg", "msg 'x'", "msg '-1'", "msg '4294967296'", "msg '5a'", "msg 1 2 3 4"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(RunProbe(arguments).exitCode, 2);
    }
}

} // namespace
