#include "platform/module/LoadModule.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Vantrel::Platform::Module {
namespace {

TEST(LoadModuleTest, ModuleFolderIsTheProgramsFolder) {
    const std::string folder = ModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "/qst_platform_module_test"));
}

TEST(LoadModuleTest, RefusesMissingAndMisnamedModules) {
    struct Case {
        const char* name;
        const char* fileName;
        const char* expected;
    };
    constexpr Case kCases[] = {
        {"Missing", "qst_no_such_module.so", "cannot be loaded"},
        {"WithFolder", "../qst_no_such_module.so", "not a plain file name"},
        {"Empty", "", "not a plain file name"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const S_ModuleTable loaded = LoadModuleTable(c.fileName, 1, 8);
        EXPECT_EQ(loaded.table, nullptr);
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
        // A second lookup gives the same answer without trying again.
        EXPECT_EQ(LoadModuleTable(c.fileName, 1, 8).error, loaded.error);
    }
}

// A module of this build asked for with another table layout is refused: it belongs to another
// build of the program.
TEST(LoadModuleTest, RefusesAnotherTableLayout) {
    const S_ModuleTable wrong = LoadModuleTable("qst_net_module.so", 0xFFFFFFFFu, 1);
    EXPECT_EQ(wrong.table, nullptr);
    EXPECT_NE(wrong.error.find("another build"), std::string::npos) << wrong.error;
}

} // namespace
} // namespace Vantrel::Platform::Module
