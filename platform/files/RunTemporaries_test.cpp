#include "platform/files/RunTemporaries.h"

#include "platform/files/TemporaryFile.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::Platform::Files {
namespace {

// What is still listed at the end goes, folders with their contents; what was forgotten (a
// file renamed into place) stays, and so does a temporary file committed over its target.
TEST(RunTemporariesTest, ListedPathsGoAtTheEnd) {
    Testing::TempDir dir;
    const auto folder = dir / "work";
    std::filesystem::create_directories(folder / "inner");
    std::ofstream(folder / "inner" / "a") << "x";
    const auto file = dir / "pending";
    std::ofstream(file) << "y";
    const auto kept = dir / "kept";
    std::ofstream(kept) << "z";
    std::error_code error;
    auto committed = TemporaryFile::CreateBeside(dir / "target", error);
    ASSERT_NE(committed, nullptr) << error.message();
    ASSERT_FALSE(committed->CommitTo(dir / "target"));
    auto open = TemporaryFile::CreateBeside(dir / "other", error);
    ASSERT_NE(open, nullptr) << error.message();
    AddRunTemporary(folder);
    AddRunTemporary(file);
    AddRunTemporary(kept);
    ForgetRunTemporary(kept);
    EXPECT_EXIT(
        {
            RemoveRunTemporariesForExit();
            std::_Exit(std::filesystem::exists(folder) || std::filesystem::exists(file) ||
                               std::filesystem::exists(open->Path())
                           ? 1
                           : 7);
        },
        testing::ExitedWithCode(7), "");
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_TRUE(std::filesystem::exists(dir / "target"));
    ForgetRunTemporary(folder);
    ForgetRunTemporary(file);
}

} // namespace
} // namespace Vantrel::Platform::Files
