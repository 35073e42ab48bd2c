#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace Vantrel;

// Seconds one page's analysis may take before it counts as a hang (the sanitizer build draws a
// page of the corpus in well under one).
constexpr const char* kSecondsPerFile = "120";

// Page 1 of every PDF of one corpus folder (the parameter) analysed under a time limit: the
// probe prints the analysis or fails as the manifest says the document must, never by a crash,
// a sanitizer report or a hang.
class VerbLayoutCorpusTest : public ::testing::TestWithParam<std::string> {
  protected:
    void AnalyseFolder(const std::string& kind) const {
        const auto documents = Testing::CorpusDocumentsIn(GetParam(), {".pdf"});
        if (documents.empty()) {
            GTEST_SKIP() << "no PDF of " << GetParam() << " in a corpus beside the source tree";
        }
        ASSERT_TRUE(Testing::PeerAvailable("timeout"));
        for (const Testing::CorpusDocument& document : documents) {
            SCOPED_TRACE(document.relative);
            const auto run =
                Testing::RunProgram({"timeout", kSecondsPerFile, Testing::ProbeProgram().string(),
                                     "layout", document.path.string(), "--pages", "1", kind});
            Testing::ExpectCorpusOutcome(document, run);
            if (run.exitCode == 0) {
                EXPECT_EQ(run.out.rfind("page 1\n", 0), 0U);
            }
        }
    }
};

TEST_P(VerbLayoutCorpusTest, FlowLayoutOfEveryFirstPage) {
    AnalyseFolder("--flow");
}

TEST_P(VerbLayoutCorpusTest, ReadingGridOfEveryFirstPage) {
    AnalyseFolder("--grid");
}

INSTANTIATE_TEST_SUITE_P(Corpus,
                         VerbLayoutCorpusTest,
                         ::testing::ValuesIn(Testing::CorpusFolderNames()),
                         Testing::CorpusFolderParamName);

} // namespace
