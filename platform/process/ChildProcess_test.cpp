/*
 * Runs real children through RunChild, mostly short sh scripts, and checks the result record, the
 * output file and what is left running. The group tests let a script start a background sleep and
 * write its process id to a file, which the test reads back and hands to Ended to look up in
 * /proc. The sleeps last 30 seconds and the checks allow 10, so a child that was merely waited for
 * fails the test. The last test covers the program lookup without starting anything.
 */
#include "platform/process/ChildProcess.h"

#include "tests/fixtures/TempDir.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace Vantrel::Platform::Process {

namespace {

// A file that cannot be opened reads as an empty string, which the callers test for before they
// use a process id.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the process is gone (or only a zombie waiting for its new parent to reap it).
bool Ended(const std::string& pid) {
    // Polls because the background sleep is not our child: RunChild reaps only the shell, and the
    // sleep may stay visible for a moment after it was killed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string line;
        if (!std::getline(stat, line)) {
            return true;
        }
        // A line looks like "4242 (sleep) S 1 ...". The name may itself hold spaces or brackets,
        // so the search runs from the end; the state letter stands two places after the last ')'.
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// With "sh -c", the first argument appended after the script becomes $0, which is how the tests
// below pass the path of the process id file.
S_ChildRequest Shell(const std::string& script, const std::filesystem::path& output) {
    S_ChildRequest request;
    request.program = "sh";
    request.arguments = {"-c", script};
    request.outputFile = output;
    return request;
}

TEST(ChildProcessTest, ExitCodeOutputAndEnvironment) {
    const Testing::TempDir dir;
    S_ChildRequest request =
        Shell("echo \"out $QST_CHILD_TEST\"; echo err >&2; exit 3", dir / "log");
    request.environment = {"QST_CHILD_TEST=given"};
    const S_ChildResult result = RunChild(request);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.Succeeded());
    // Both streams share one open file, and so one write position; "err" follows "out" instead of
    // overwriting it.
    EXPECT_EQ(ReadFile(dir / "log"), "out given\nerr\n");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST(ChildProcessTest, AMissingProgramIsNotStarted) {
    // The two names take the two routes of ResolveProgram: the first is searched for on PATH, the
    // second holds a '/' and is tested directly.
    for (const char* program : {"qst-no-such-program", "/nonexistent/qst-program"}) {
        SCOPED_TRACE(program);
        S_ChildRequest request;
        request.program = program;
        const S_ChildResult result = RunChild(request);
        EXPECT_FALSE(result.started);
        EXPECT_NE(result.error.find("not found"), std::string::npos) << result.error;
    }
}

// A child that hangs is ended with everything it started; so is what a child that exited left
// running in its group.
TEST(ChildProcessTest, TheTimeOutAndTheExitEndTheWholeGroup) {
    const Testing::TempDir dir;
    struct Case {
        const char* name;
        const char* script;
        bool timedOut;
    };
    // In the first case the shell waits for its sleep and runs into the 300 ms limit. In the
    // second it exits with 0 at once, so the run succeeds, and only the group kill after the exit
    // ends the sleep.
    const Case cases[] = {
        {"Hangs", "sleep 30 & echo $! > \"$0\"; wait", true},
        {"LeavesAChild", "sleep 30 & echo $! > \"$0\"; exit 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_ChildRequest request = Shell(c.script, {});
        request.arguments.push_back((dir / c.name).string());
        request.timeout = std::chrono::milliseconds(300);
        const auto start = std::chrono::steady_clock::now();
        const S_ChildResult result = RunChild(request);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(result.timedOut, c.timedOut);
        EXPECT_EQ(result.Succeeded(), !c.timedOut);
        std::string pid = ReadFile(dir / c.name);
        // Cuts the newline that echo adds. For an empty text find_last_not_of returns npos, and
        // npos + 1 wraps to 0, so the erase is still valid.
        pid.erase(pid.find_last_not_of('\n') + 1);
        // An empty id must stop here: "/proc//stat" is the system-wide statistics file, not that
        // of a process.
        ASSERT_FALSE(pid.empty());
        EXPECT_TRUE(Ended(pid)) << pid;
    }
}

// An abort set while the child runs, or before it starts, ends it and its group at once.
TEST(ChildProcessTest, TheAbortEventEndsTheWholeGroup) {
    const Testing::TempDir dir;
    for (const bool setBefore : {false, true}) {
        SCOPED_TRACE(setBefore ? "SetBefore" : "SetWhileRunning");
        const std::filesystem::path pidFile = dir / (setBefore ? "before" : "running");
        AbortEvent abort;
        S_ChildRequest request = Shell("sleep 30 & echo $! > \"$0\"; wait", {});
        request.arguments.push_back(pidFile.string());
        request.abortEvent = &abort;
        if (setBefore) {
            abort.Set();
        }
        // Waits until the script has opened its file, at most 250 times 20 ms or 5 seconds, and
        // then sets the event in any case, because the request has no time-out that would end the
        // child otherwise.
        std::thread setter([&] {
            for (int i = 0; i < 250 && !std::filesystem::exists(pidFile); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            abort.Set();
        });
        const auto start = std::chrono::steady_clock::now();
        const S_ChildResult result = RunChild(request);
        // The join must come before Reset below, or a late Set could raise the event again. With
        // setBefore the file may never appear, so this can take the full 5 seconds, still within
        // the limit of 10.
        setter.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_TRUE(result.aborted);
        EXPECT_FALSE(result.Succeeded());
        // RunChild only waits on the event and does not clear it; that is left to the caller.
        EXPECT_TRUE(abort.IsSet());
        abort.Reset();
        EXPECT_FALSE(abort.IsSet());
        std::string pid = ReadFile(pidFile);
        pid.erase(pid.find_last_not_of('\n') + 1);
        // The shell may be killed before it has written the id, above all when the event was set
        // beforehand, and then there is nothing to look up.
        if (!pid.empty()) {
            EXPECT_TRUE(Ended(pid)) << pid;
        }
    }
}

TEST(ChildProcessTest, ProgramsAreFoundOnlyInAbsolutePathEntries) {
    const Testing::TempDir dir;
    const std::filesystem::path tool = dir / "qst-tool";
    std::ofstream(tool) << "#!/bin/sh\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    std::ofstream(dir / "plain") << "not executable";
    const std::string folder = dir.Path().string();
    struct Case {
        const char* name;
        std::string program;
        std::string searchPath;
        bool found;
    };
    // The missing folder in the first case shows that the search goes on to the next entry. "::"
    // splits into empty entries, which a shell would take as the current folder.
    const Case cases[] = {
        {"Absolute", "qst-tool", "/nonexistent:" + folder, true},
        {"RelativeEntrySkipped", "qst-tool", ".:relative", false},
        {"EmptyEntriesSkipped", "qst-tool", "::", false},
        {"NotExecutable", "plain", folder, false},
        {"SlashNeverSearched", "x/qst-tool", folder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = FindProgramOnPath(c.program, c.searchPath);
        EXPECT_EQ(found.has_value(), c.found);
        if (found) {
            EXPECT_EQ(*found, tool);
        }
    }
    EXPECT_EQ(ResolveProgram(tool), tool);
    EXPECT_FALSE(ResolveProgram(dir / "plain"));
}

} // namespace

} // namespace Vantrel::Platform::Process
