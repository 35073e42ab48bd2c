/*
 * Checks the order in which a word processor is looked for, using a fake probe, and the search for
 * a program along a path, using real files in a temporary folder. The two parts share no state.
 */
#include "common/OfficeProbe.h"

#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

namespace Vantrel::Common {
namespace {

namespace fs = std::filesystem;

class FakeOfficeProbe : public IOfficeProbe {
  public:
    FakeOfficeProbe(bool running, bool startable, bool throws = false)
        : running(running), startable(startable), throws(throws) {}
    bool FindRunning() override {
        ++calls;
        // Only this step can throw, and it does so before the running flag is looked at.
        if (throws) {
            throw std::runtime_error("automation failed");
        }
        return running;
    }
    bool StartNew() override {
        ++calls;
        return startable;
    }
    int calls = 0;

  private:
    bool running;
    bool startable;
    bool throws;
};

TEST(OfficeProbeTest, RunningFirstThenNewThenNothing) {
    FakeOfficeProbe running(true, true);
    EXPECT_EQ(AttachOrCreateWordApplication(running), 1);
    // A single call proves that no new instance is started once a running one is found.
    EXPECT_EQ(running.calls, 1);
    FakeOfficeProbe startable(false, true);
    EXPECT_EQ(AttachOrCreateWordApplication(startable), 2);
    FakeOfficeProbe none(false, false);
    EXPECT_EQ(AttachOrCreateWordApplication(none), 0);
    // Both flags are true, so the 0 can come only from the exception.
    FakeOfficeProbe broken(true, true, true);
    EXPECT_EQ(AttachOrCreateWordApplication(broken), 0);
}

void MakeFile(const fs::path& path, fs::perms perms) {
    // The temporary stream closes at the end of this statement, before the permissions are
    // replaced.
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, perms);
}

TEST(OfficeProbeTest, FindsOnlyExecutablesInAbsolutePathEntries) {
    Testing::TempDir dir;
    fs::create_directory(dir / "a");
    fs::create_directory(dir / "b");
    fs::create_directory(dir / "c");
    MakeFile(dir / "a" / "soffice", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(dir / "b" / "soffice");
    MakeFile(dir / "c" / "soffice", fs::perms::owner_all);
    // Begins with two empty entries and a relative one. The directory named "soffice" in "b" must
    // be passed over too, leaving "c" as the match.
    const std::string path = "::relative:" + (dir / "a").string() + ":" + (dir / "b").string() +
                             ":" + (dir / "c").string();
    // access(X_OK) wants an execute bit even for root, so "a" is skipped for every user.
    EXPECT_EQ(FindProgramOnPath("soffice", path), dir / "c" / "soffice");
    EXPECT_FALSE(FindProgramOnPath("soffice", (dir / "a").string()));
    // Joined to "a", this name would lead to the executable in "c", yet it must find nothing.
    EXPECT_FALSE(FindProgramOnPath("../c/soffice", (dir / "a").string()));
    EXPECT_FALSE(FindProgramOnPath("soffice", ""));
}

} // namespace
} // namespace Vantrel::Common
