/*
 * Checks the URL encoding, the life of the private folder and the failure messages without needing
 * LibreOffice. Small shell scripts written to a temporary folder take the place of soffice, so
 * each outcome can be brought about at will. One test drives C_SofficeRun directly to look inside
 * its folder; the failure test goes through ConvertFiles.
 */
#include "platform/office/C_SofficeRun.h"

#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Vantrel::Platform::Office {

namespace {

TEST(CSofficeRunTest, FileUrlsEncodeEverythingButPlainPathCharacters) {
    struct Case {
        const char* path;
        const char* url;
    };
    // The cases cover a path left as it is, a blank with the URL's own special characters, and
    // two-byte UTF-8 letters, each byte of which is encoded separately.
    const Case cases[] = {
        {"/tmp/a-b_c.d~e", "file:///tmp/a-b_c.d~e"},
        {"/tmp/with blank/100%#x", "file:///tmp/with%20blank/100%25%23x"},
        {"/tmp/\xC3\xA9t\xC3\xA9", "file:///tmp/%C3%A9t%C3%A9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUrl(c.path), c.url);
    }
}

// A stand-in soffice that records its arguments: the run passes a profile inside its own
// private folder, and the folder goes with the run.
TEST(CSofficeRunTest, TheProfileIsPrivateAndRemovedAfterTheRun) {
    const Testing::TempDir dir;
    const std::filesystem::path fake = dir / "soffice";
    // The script writes its arguments, one a line, beside itself and not in the run's folder, so
    // they can still be read once that folder is gone. The echoed line is what the log should
    // hold.
    std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\n"
                           "echo 'Error: a warning line'\n";
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    S_OfficeSettings settings;
    settings.soffice = fake;
    settings.workFolder = dir.Path();
    // Kept outside the block so that the path can be tested after the run object is destroyed.
    std::filesystem::path folder;
    {
        const C_SofficeRun run(settings);
        folder = run.Folder();
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700U);
        const S_SofficeResult result = run.Run({"--version"});
        EXPECT_TRUE(result.Succeeded()) << result.message;
        EXPECT_EQ(result.log, "Error: a warning line\n");
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    std::ifstream args(dir / "soffice.args");
    std::string first;
    // The first line must be the profile option; the rest is read from where getline stopped, and
    // has to end with the caller's own argument.
    std::getline(args, first);
    EXPECT_EQ(first, "-env:UserInstallation=" + FileUrl(folder / "profile"));
    std::string rest((std::istreambuf_iterator<char>(args)), std::istreambuf_iterator<char>());
    EXPECT_NE(rest.find("--headless\n"), std::string::npos) << rest;
    EXPECT_TRUE(rest.ends_with("--version\n")) << rest;
}

TEST(CSofficeRunTest, FailuresSayWhatHappened) {
    const Testing::TempDir dir;
    struct Case {
        const char* name;
        const char* script; // empty: no program at all
        const char* says;
    };
    // The sleep is far longer than the one-second time-out set below, so the last case ends by
    // time-out.
    const Case cases[] = {
        {"Missing", nullptr, "could not be started"},
        {"ExitCode", "exit 81", "exited with code 81"},
        {"Hangs", "sleep 30", "did not finish within 1 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_OfficeSettings settings;
        settings.soffice = dir / c.name;
        settings.timeout = std::chrono::seconds(1);
        if (c.script != nullptr) {
            std::ofstream(settings.soffice) << "#!/bin/sh\n" << c.script << '\n';
            std::filesystem::permissions(settings.soffice, std::filesystem::perms::owner_all);
        }
        // x.rtf is never created: none of these scripts looks at its arguments.
        const S_SofficeResult result = ConvertFiles(settings, {dir / "x.rtf"}, "odt", dir.Path());
        EXPECT_FALSE(result.Succeeded());
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
    }
}

} // namespace

} // namespace Vantrel::Platform::Office
