#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Vantrel;

// Seconds one page's analysis may take before it counts as a hang (the sanitizer build draws a
// page of the corpus in well under one).
constexpr const char* kSecondsPerFile = "120";

std::vector<std::filesystem::path> CorpusPdfs() {
    std::vector<std::filesystem::path> files;
    const auto corpus = Testing::CorpusFolder();
    if (!corpus) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(*corpus)) {
        if (entry.is_regular_file() && entry.path().extension() == ".pdf") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Page 1 of every corpus file analysed under a time limit: the probe ends normally, with the
// analysis printed (0) or the document refused (3), never by a crash, a sanitizer report or a
// hang.
void AnalyseCorpus(const std::string& kind) {
    const auto files = CorpusPdfs();
    if (files.empty()) {
        GTEST_SKIP() << "no corpus beside the source tree";
    }
    if (!Testing::PeerAvailable("timeout")) {
        GTEST_SKIP() << "timeout is not available";
    }
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const auto run =
            Testing::RunProgram({"timeout", kSecondsPerFile, Testing::ProbeProgram().string(),
                                 "layout", file.string(), "--pages", "1", kind});
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << ' ' << run.err;
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
        if (run.exitCode == 0) {
            EXPECT_EQ(run.out.rfind("page 1\n", 0), 0U);
        }
    }
}

TEST(VerbLayoutCorpusTest, FlowLayoutOfEveryFirstPage) {
    AnalyseCorpus("--flow");
}

TEST(VerbLayoutCorpusTest, ReadingGridOfEveryFirstPage) {
    AnalyseCorpus("--grid");
}

} // namespace
