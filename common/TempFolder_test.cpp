/*
 * Exercises the private temporary folder against the real file system. Most tests build a scratch
 * TempDir and pass folders inside it to EnsurePrivateFolder, MakeTempFile or
 * SweepStaleTempEntries; one test calls GetTempFolder and so touches the folder of the running
 * user. ModeOf supplies the permission bits that the privacy checks compare.
 */
#include "common/TempFolder.h"

#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Vantrel::Common {
namespace {

namespace fs = std::filesystem;

// The last two cases show that a relative value counts as absent: "relative" falls through to the
// temporary folder, and "also/relative" falls through to /tmp.
TEST(TempFolderTest, ChoosesThePerUserFolder) {
    EXPECT_EQ(ChooseTempFolder("/run/user/1000", "/var/tmp", 1000), "/run/user/1000/vantrel");
    EXPECT_EQ(ChooseTempFolder("", "/var/tmp", 1000), "/var/tmp/vantrel-1000");
    EXPECT_EQ(ChooseTempFolder("relative", "", 42), "/tmp/vantrel-42");
    EXPECT_EQ(ChooseTempFolder("", "also/relative", 42), "/tmp/vantrel-42");
}

mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    // lstat reports on the entry itself, so a link would not pass for its target. A failure is
    // only recorded, because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_EQ(::lstat(path.c_str(), &status), 0);
    return status.st_mode & 0777;
}

TEST(TempFolderTest, CreatesAPrivateFolderAndAcceptsItAgain) {
    Testing::TempDir dir;
    const fs::path folder = dir / "vantrel-test";
    EnsurePrivateFolder(folder);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_NO_THROW(EnsurePrivateFolder(folder));
}

TEST(TempFolderTest, RefusesLooseLinkedAndNonFolders) {
    Testing::TempDir dir;
    const fs::path loose = dir / "loose";
    fs::create_directory(loose);
    // The mode is set explicitly because the one create_directory gives depends on the umask.
    fs::permissions(loose, fs::perms(0755));
    EXPECT_THROW(EnsurePrivateFolder(loose), std::runtime_error);

    const fs::path target = dir / "target";
    EnsurePrivateFolder(target);
    const fs::path link = dir / "link";
    // The target has just passed the check, so only the link itself can cause the refusal.
    fs::create_directory_symlink(target, link);
    EXPECT_THROW(EnsurePrivateFolder(link), std::runtime_error);

    // The file is owned by this user with mode 0600, so ownership and permission bits are fine and
    // only its not being a directory is left to fail.
    const fs::path file = MakeTempFile(target, "x");
    EXPECT_THROW(EnsurePrivateFolder(file), std::runtime_error);
}

TEST(TempFolderTest, RefusesAFolderOfAnotherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to hand a folder to another user";
    }
    Testing::TempDir dir;
    const fs::path foreign = dir / "foreign";
    EnsurePrivateFolder(foreign);
    // The mode stays 0700, which leaves the owner as the only reason to refuse.
    ASSERT_EQ(::chown(foreign.c_str(), 12345, 12345), 0);
    EXPECT_THROW(EnsurePrivateFolder(foreign), std::runtime_error);
}

TEST(TempFolderTest, MakesUniqueFilesExclusively) {
    Testing::TempDir dir;
    const fs::path first = MakeTempFile(dir.Path(), "page-");
    const fs::path second = MakeTempFile(dir.Path(), "page-");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), dir.Path());
    EXPECT_TRUE(first.filename().string().starts_with("page-"));
    EXPECT_EQ(ModeOf(first), 0600u);
    EXPECT_THROW(static_cast<void>(MakeTempFile(dir.Path(), "../escape")), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(MakeTempFile(dir / "missing", "x")), std::system_error);
}

TEST(TempFolderTest, ProcessFolderIsPrivate) {
    const fs::path& folder = GetTempFolder();
    EXPECT_EQ(ModeOf(folder), 0700u);
    // Comparing addresses shows that both calls return the same kept object, not two equal paths.
    EXPECT_EQ(&folder, &GetTempFolder());
}

// What a process that no longer runs left in the folder goes; what a running process (this one,
// the first) made and what is not named for a process stays.
TEST(TempFolderTest, SweepRemovesOnlyWhatDeadProcessesLeft) {
    Testing::TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) {
        std::_Exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    // Reaping the child releases its process id; an unreaped zombie would still hold it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string dead = "-p" + std::to_string(child) + "-";
    // Each entry is a folder with nested content, so the sweep has to remove whole trees.
    for (const std::string& name : {"buf" + dead + "AbC123", "qst-office" + dead + "xYz789"}) {
        fs::create_directories(dir / name / "profile");
        std::ofstream(dir / name / "profile" / "file") << "x";
    }
    // Process 1 is running, and "toolong" has seven characters where the pattern wants six, so
    // that name stays although its process is dead.
    const std::vector<std::string> kept = {"buf" + ProcessTag() + "Mine12", "buf-p1-Init12",
                                           "user-p" + std::to_string(child) + "-toolong",
                                           "notes.txt"};
    for (const std::string& name : kept) {
        std::ofstream(dir / name) << "y";
    }
    EXPECT_EQ(SweepStaleTempEntries(dir.Path()), 2U);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        left.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so both lists are sorted before they are compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

} // namespace
} // namespace Vantrel::Common
