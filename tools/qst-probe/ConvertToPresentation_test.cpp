#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Vantrel;

// The presentation target with its page range, and the wrong calls: exit 0 with the package
// written, 2 for bad usage, 3 for a document that cannot be read, and no file on failure.
TEST(ConvertToPresentationTest, PresentationTargetAndItsOptions) {
    const Testing::TempDir dir;
    Testing::PdfBuilder::OnePageText("Hello slides").WriteTo(dir / "in.pdf");
    struct Case {
        const char* name;
        std::vector<std::string> args; // after "convert"; "@" stands for the folder
        int exitCode;
        const char* written; // the package the run leaves; empty: none
    };
    const Case cases[] = {
        {"Whole", {"@in.pdf", "@out.odp"}, 0, "out.odp"},
        {"UpperCaseWithRange", {"@in.pdf", "@SLIDES.ODP", "--pages", "1"}, 0, "SLIDES.ODP"},
        {"RangePastTheEnd", {"@in.pdf", "@past.odp", "--pages", "2"}, 2, ""},
        {"UnknownOption", {"@in.pdf", "@opt.odp", "--method", "text"}, 2, ""},
        {"MissingSource", {"@missing.pdf", "@none.odp"}, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {Testing::ProbeProgram().string(), "convert"};
        for (const std::string& arg : c.args) {
            args.push_back(arg.starts_with('@') ? (dir / arg.substr(1)).string() : arg);
        }
        const auto run = Testing::RunProgram(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (std::string(c.written).empty()) {
            EXPECT_EQ(run.err.rfind("error: ", 0), 0U) << run.err;
            EXPECT_FALSE(std::filesystem::exists(dir / c.args[1].substr(1)));
            continue;
        }
        const auto content =
            Testing::RunProgram({"unzip", "-p", (dir / c.written).string(), "content.xml"});
        EXPECT_NE(content.out.find("<draw:page draw:name=\"Slide 1\""), std::string::npos);
        EXPECT_NE(content.out.find(">Hello slides<"), std::string::npos);
    }
}

} // namespace
