/*
 * Tests the dispatcher's startup files in a temporary folder instead of the system's. The first
 * test is one sequence of installing, reinstalling, meeting a foreign file and removing, in which
 * each step relies on the files left by the one before. The second checks only the quoting in the
 * generated texts and touches no files.
 */
#include "printer/installer/DispatcherStartup.h"

#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Vantrel::Printer {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so the searches below fail rather than crash.
std::string Text(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DispatcherStartupTest, WritesBothFilesAndRemovesOnlyOurs) {
    Testing::TempDir dir;
    // Neither folder exists yet, so installing has to create them.
    const S_StartupFolders folders{dir.Path() / "autostart", dir.Path() / "units"};
    // The space in the path shows that the program stays a single argument.
    const fs::path program = "/opt/Quill stone/bin/qsTRNPrnDisp";
    std::string error;
    ASSERT_TRUE(InstallDispatcherStartup(folders, program, error)) << error;
    const std::string entry = Text(folders.autostart / kAutostartFile);
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=\"/opt/Quill stone/bin/qsTRNPrnDisp\"\n"), std::string::npos);
    const std::string unit = Text(folders.userUnits / kUserUnitFile);
    EXPECT_NE(unit.find("\nExecStart=\"/opt/Quill stone/bin/qsTRNPrnDisp\"\n"), std::string::npos);
    EXPECT_NE(unit.find("\nExecStop=\"/opt/Quill stone/bin/qsTRNPrnDisp\" -t\n"),
              std::string::npos);
    EXPECT_NE(unit.find("WantedBy=graphical-session.target"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((folders.userUnits / kUserUnitFile).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // Installing again replaces our own files.
    ASSERT_TRUE(InstallDispatcherStartup(folders, "/usr/bin/qsTRNPrnDisp", error)) << error;
    EXPECT_NE(Text(folders.autostart / kAutostartFile).find("Exec=\"/usr/bin/"), std::string::npos);

    // A file of the same name that is not ours is neither replaced nor removed.
    std::ofstream(folders.userUnits / kUserUnitFile) << "[Unit]\nDescription=someone's\n";
    // The entry is ours and is written first; the refusal comes from the unit.
    EXPECT_FALSE(InstallDispatcherStartup(folders, program, error));
    EXPECT_NE(error.find("not ours"), std::string::npos);
    // Leaving a foreign file in place is not a failure.
    ASSERT_TRUE(RemoveDispatcherStartup(folders, error)) << error;
    EXPECT_FALSE(fs::exists(folders.autostart / kAutostartFile));
    EXPECT_EQ(Text(folders.userUnits / kUserUnitFile), "[Unit]\nDescription=someone's\n");
    EXPECT_TRUE(RemoveDispatcherStartup(folders, error)); // nothing of ours left
}

TEST(DispatcherStartupTest, QuotesProgramPathsForEachFormat) {
    // The path itself is /opt/a"b$c%d/qsTRNPrnDisp. The desktop entry escapes the quote and the
    // dollar sign and keeps the percent sign; the unit escapes the quote, keeps the dollar sign
    // and doubles the percent sign.
    const fs::path odd = "/opt/a\"b$c%d/qsTRNPrnDisp";
    EXPECT_NE(AutostartEntryText(odd).find("Exec=\"/opt/a\\\"b\\$c%d/qsTRNPrnDisp\"\n"),
              std::string::npos);
    EXPECT_NE(UserUnitText(odd).find("ExecStart=\"/opt/a\\\"b$c%%d/qsTRNPrnDisp\"\n"),
              std::string::npos);
}

} // namespace
} // namespace Vantrel::Printer
