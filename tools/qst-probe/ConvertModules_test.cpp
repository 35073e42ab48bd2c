#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace Vantrel;

// A conversion that reads no setting (every CMap at hand) leaves the settings store unopened.
TEST(ConvertModulesTest, PlainConversionOpensNoSettingsStore) {
    const Testing::TempDir dir;
    const Testing::TempDir store;
    Testing::PdfBuilder::OnePageText("Hello").WriteTo(dir / "in.pdf");
    const Testing::ScopedEnv env("QST_REGISTRY_DIR", store.Path().string());
    const auto run =
        Testing::RunProbe({"convert", (dir / "in.pdf").string(), (dir / "out.rtf").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir / "out.rtf"));
    EXPECT_TRUE(fs::is_empty(store.Path()));
}

// The program copied without its modules still converts what needs none of them; a target
// that needs a missing module fails with one error line that names it, not the process.
TEST(ConvertModulesTest, ProgramWithoutItsModulesKeepsWorking) {
    const Testing::TempDir dir;
    Testing::PdfBuilder::OnePageText("Plain").WriteTo(dir / "plain.pdf");
    const fs::path alone = dir / "qst-probe";
    fs::copy_file(Testing::BuiltProgram("qst-probe"), alone);
    const std::string pdf = (dir / "plain.pdf").string();

    const auto rtf =
        Testing::RunProgram({alone.string(), "convert", pdf, (dir / "a.rtf").string()});
    EXPECT_EQ(rtf.exitCode, 0) << rtf.err;
    EXPECT_TRUE(fs::exists(dir / "a.rtf"));

    const auto workbook =
        Testing::RunProgram({alone.string(), "convert", pdf, (dir / "a.xlsx").string()});
    EXPECT_EQ(workbook.exitCode, 3);
    EXPECT_NE(workbook.err.find("qst_xlsx_module.so"), std::string::npos) << workbook.err;
    EXPECT_FALSE(fs::exists(dir / "a.xlsx"));

    // With its modules beside it the same program writes the workbook.
    const auto built = Testing::RunProbe({"convert", pdf, (dir / "b.xlsx").string()});
    EXPECT_EQ(built.exitCode, 0) << built.err;
    EXPECT_TRUE(fs::exists(dir / "b.xlsx"));
}

} // namespace
