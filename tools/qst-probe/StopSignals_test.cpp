// Conversions stopped by SIGINT or SIGTERM at random moments: whatever way each run ends, no
// temporary file or folder of it is left, beside the target or in the private folder.
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace Vantrel;

// Twenty pages of text lines and a few fills, so that every target takes a while.
Testing::PdfBuilder LongDocument() {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("null"); // the page tree, written when its kids are known
    std::string kids;
    for (int page = 0; page < 20; ++page) {
        std::string content = "0.8 g 40 40 200 100 re f 0 g BT /F1 10 Tf ";
        for (int line = 0; line < 50; ++line) {
            content += "1 0 0 1 40 " + std::to_string(760 - line * 14) + " Tm (Page " +
                       std::to_string(page + 1) + " line " + std::to_string(line) +
                       " with words to lay out) Tj ";
        }
        content += "ET";
        const int stream = pdf.AddStream("", content);
        kids += std::to_string(pdf.AddObject(
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
                    "<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> "
                    "/Contents " +
                    std::to_string(stream) + " 0 R >>")) +
                " 0 R ";
    }
    pdf.SetObject(2, "<< /Type /Pages /Kids [" + kids + "] /Count 20 >>");
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

// Starts the probe with the private folder under `tmp`; the child's process id.
pid_t StartProbe(const std::vector<std::string>& args, const std::filesystem::path& tmp) {
    std::vector<std::string> environment = {"TMPDIR=" + tmp.string()};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view e(*entry);
        if (!e.starts_with("TMPDIR=") && !e.starts_with("XDG_RUNTIME_DIR=")) {
            environment.emplace_back(e);
        }
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    for (const std::string& e : environment) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// What the run left beside its outputs (named after the target: the file, its companion
// folder, page images) and the document: temporaries beside the target or in the private
// folder.
std::vector<std::string> LeftOver(const std::filesystem::path& out,
                                  const std::filesystem::path& tmp) {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(out.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(out.stem().string()) && name != "in.pdf") {
            left.push_back(entry.path().string());
        }
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp, error)) {
        if (!entry.is_directory()) {
            left.push_back(entry.path().string());
        }
    }
    return left;
}

TEST(StopSignalsTest, ConversionsStoppedAtRandomMomentsLeaveNoFileOfTheRun) {
    const Testing::TempDir dir;
    LongDocument().WriteTo(dir / "in.pdf");
    const char* kTargets[] = {"odt", "rtf", "html", "xlsx", "ods",
                              "png", "txt", "odp",  "rtf",  "odt"};
    std::mt19937 random(36);
    std::uniform_int_distribution<int> wait(20, 1500);
    for (int run = 0; run < 20; ++run) {
        const std::string kind = kTargets[run % 10];
        const int signal = run % 2 == 0 ? SIGINT : SIGTERM;
        SCOPED_TRACE("run " + std::to_string(run) + " to " + kind + ", signal " +
                     std::to_string(signal));
        const auto work = dir / ("run" + std::to_string(run));
        std::filesystem::create_directories(work / "out");
        std::filesystem::create_directories(work / "tmp");
        std::filesystem::copy_file(dir / "in.pdf", work / "out" / "in.pdf");
        const auto out = work / "out" / ("converted." + kind);
        const pid_t pid = StartProbe({Testing::ProbeProgram().string(), "convert",
                                      (work / "out" / "in.pdf").string(), out.string()},
                                     work / "tmp");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait(random)));
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_EQ(LeftOver(out, work / "tmp"), std::vector<std::string>{});
    }
}

} // namespace
