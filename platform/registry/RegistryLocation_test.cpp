/*
 * Checks which database file and privacy flag follow from the environment variables, and how a
 * private folder is created. The first test computes paths without creating anything, so
 * /var/lib/vantrel is not touched; the second works inside a temporary folder.
 */
#include "platform/registry/RegistryLocation.h"

#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace Vantrel::Platform {
namespace {

using Testing::ScopedEnv;

TEST(RegistryLocationTest, ChoosesFolderFromEnvironment) {
    Testing::TempDir dir;
    const std::string root = dir.Path().string();
    const struct {
        const char* name;
        std::optional<std::string> registryDir;
        std::optional<std::string> configHome;
        Hive hive;
        std::string expected;
    } cases[] = {
        {"XdgConfigHome", std::nullopt, root + "/cfg", Hive::CurrentUser,
         root + "/cfg/vantrel/user.db"},
        {"RelativeXdgIgnored", std::nullopt, "cfg", Hive::CurrentUser,
         root + "/.config/vantrel/user.db"},
        {"NoXdgUsesHome", std::nullopt, std::nullopt, Hive::CurrentUser,
         root + "/.config/vantrel/user.db"},
        {"Machine", std::nullopt, root, Hive::LocalMachine, "/var/lib/vantrel/machine.db"},
        {"Classes", std::nullopt, root, Hive::ClassesRoot, "/var/lib/vantrel/classes.db"},
        {"OverrideUser", root + "/r", root, Hive::CurrentUser, root + "/r/user.db"},
        {"OverrideMachine", root + "/r", root, Hive::LocalMachine, root + "/r/machine.db"},
        {"RelativeOverrideIgnored", "r", root + "/cfg", Hive::CurrentUser,
         root + "/cfg/vantrel/user.db"},
    };
    // A known HOME makes the fallback cases independent of the account that runs the test.
    const ScopedEnv home("HOME", root);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv registry("QST_REGISTRY_DIR", c.registryDir);
        const ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        const auto located = LocateHive(c.hive);
        ASSERT_TRUE(located);
        EXPECT_EQ(located->file.string(), c.expected);
        // An override makes any hive private. The relative override counts as present here
        // although LocateHive ignores it, which does no harm because that case uses the per-user
        // hive, private anyway.
        EXPECT_EQ(located->privateFolder, c.hive == Hive::CurrentUser || c.registryDir);
    }
}

TEST(RegistryLocationTest, PrivateFolderIsCreatedOwnerOnly) {
    Testing::TempDir dir;
    const HiveFile location{dir / "a" / "b", dir / "a" / "b" / "user.db", true};
    ASSERT_TRUE(PrepareHiveFolder(location));
    // Both levels are checked because the missing parent must get the same mode as the folder
    // itself.
    for (const auto& folder : {dir / "a", dir / "a" / "b"}) {
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    // Its folder is the path that becomes a regular file below. mkdir then reports EEXIST, which
    // MakeFolder accepts, so the refusal comes from the S_ISDIR check.
    const HiveFile onFile{location.file, location.file / "x.db", true};
    // A folder that already exists must be accepted as well.
    ASSERT_TRUE(PrepareHiveFolder(location));
    { std::ofstream(location.file) << "x"; }
    EXPECT_FALSE(PrepareHiveFolder(onFile)) << "a file in the folder's place";
}

} // namespace
} // namespace Vantrel::Platform
