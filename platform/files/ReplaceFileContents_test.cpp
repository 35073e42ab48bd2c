/*
 * Replaces files in a temporary folder, then checks content, permission bits and what else is left
 * there. Counting the folder's entries is how a forgotten temporary file would show up, since it
 * is created beside the target.
 */
#include "platform/files/ReplaceFileContents.h"

#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

namespace Vantrel::Platform::Files {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

TEST(ReplaceFileContentsTest, WritesANewFileAndLeavesNothingElse) {
    const Testing::TempDir dir;
    const auto file = dir / "new.tqst";
    ASSERT_FALSE(ReplaceFileContents(file, "hello"));
    EXPECT_EQ(ReadAll(file), "hello");
    EXPECT_EQ(EntriesIn(dir.Path()), 1U);
}

TEST(ReplaceFileContentsTest, ReplacesAnExistingFileKeepingItsPermissions) {
    const Testing::TempDir dir;
    const auto file = dir / "kept.tqst";
    // The old text is longer than the new, so any leftover tail would show in the comparison.
    std::ofstream(file) << "old content that is longer";
    // A mode of 0640 differs from the 0644 that a new file gets under the common umask 022, so a
    // lost mode would be noticed.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_FALSE(ReplaceFileContents(file, "new"));
    EXPECT_EQ(ReadAll(file), "new");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    EXPECT_EQ(EntriesIn(dir.Path()), 1U);
}

TEST(ReplaceFileContentsTest, FailuresLeaveTheTargetAndNoTemporaryFile) {
    const Testing::TempDir dir;
    // The parent folder does not exist, so no temporary file can be created beside the target.
    EXPECT_TRUE(ReplaceFileContents(dir / "missing" / "file.xml", "x"));
    // A folder in the target's place cannot be replaced by a file.
    const auto folder = dir / "folder";
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "inside") << "keep";
    EXPECT_TRUE(ReplaceFileContents(folder, "x"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadAll(folder / "inside"), "keep");
    // The one entry is the folder itself.
    EXPECT_EQ(EntriesIn(dir.Path()), 1U);
    // This path ends in a separator and names no file.
    EXPECT_TRUE(ReplaceFileContents(dir.Path() / "", "x"));
}

} // namespace
} // namespace Vantrel::Platform::Files
