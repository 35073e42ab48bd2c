/*
 * Checks the choice of the data folder as a pure function, then the real creation with
 * XDG_DATA_HOME pointed into a scratch folder.
 */
#include "common/UserDataFolder.h"

#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace Vantrel::Common {
namespace {

namespace fs = std::filesystem;

using Testing::ScopedEnv;

TEST(UserDataFolderTest, ChoosesTheXdgFolderThenTheHomeFolder) {
    struct Case {
        const char* name;
        const char* dataHome;
        const char* home;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"DataHome", "/data", "/home/u", fs::path("/data/vantrel")},
        {"RelativeDataHome", "data", "/home/u", fs::path("/home/u/.local/share/vantrel")},
        {"NoDataHome", "", "/home/u", fs::path("/home/u/.local/share/vantrel")},
        {"Nothing", "", "", std::nullopt},
        {"RelativeHome", "", "home", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseUserDataFolder(c.dataHome, c.home), c.expected);
    }
}

TEST(UserDataFolderTest, CreatesThePrivateFolderWithItsParents) {
    const Testing::TempDir dir;
    // Neither "deep" nor "share" exists yet, so the call has to create both.
    const ScopedEnv dataHome("XDG_DATA_HOME", (dir / "deep" / "share").string());
    const fs::path folder = GetUserDataFolder();
    EXPECT_EQ(folder, dir / "deep" / "share" / "vantrel");
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    // The second call meets the existing folder and must accept it.
    EXPECT_EQ(GetUserDataFolder(), folder);
}

TEST(UserDataFolderTest, RefusesAFolderOthersCanReach) {
    const Testing::TempDir dir;
    const ScopedEnv dataHome("XDG_DATA_HOME", dir.Path().string());
    fs::create_directory(dir / "vantrel");
    // The mode is set explicitly so that the umask cannot make the folder private and let the
    // check pass.
    fs::permissions(dir / "vantrel", fs::perms(0755));
    EXPECT_THROW((void)GetUserDataFolder(), std::runtime_error);
}

} // namespace
} // namespace Vantrel::Common
