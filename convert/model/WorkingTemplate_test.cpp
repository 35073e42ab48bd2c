/*
 * These tests run the working template against a real file system, with XDG_DATA_HOME pointed at a
 * temporary directory so the user's own data is not touched. One takes a document through save and
 * load, the other makes the folder unacceptable and checks that path, save and load all refuse it.
 */
#include "convert/model/WorkingTemplate.h"

#include "common/RecordingMessageListener.h"
#include "convert/model/testing/PagedTestDocument.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::PagedTestDocument;
using Vantrel::Testing::ScopedEnv;
using Vantrel::Testing::TempDir;

TEST(WorkingTemplateTest, SaveAndLoadMeetInTheUsersPrivateDataFolder) {
    const TempDir dir;
    const ScopedEnv dataHome("XDG_DATA_HOME", (dir / "share").string());
    const std::optional<std::filesystem::path> file = WorkingTemplatePath();
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, dir / "share" / "vantrel" / "tempYelm.xml");
    // Nothing has been saved yet, so the path lookup alone must have made the folder. The mask
    // drops the file type bits and leaves the permissions, owner only.
    struct stat status {};
    ASSERT_EQ(::stat(file->parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700U);

    PagedTestDocument saved(1);
    saved.excelParams.KVLines = 2;
    saved.excelParams.aVLines[1] = 300;
    saved.excelParams.aVLineTypes[0] = u"D";
    saved.excelParams.aVLineTypes[1] = u"-";
    ASSERT_TRUE(SaveWorkingTemplate(saved));
    EXPECT_TRUE(std::filesystem::exists(*file));
    PagedTestDocument loaded(1);
    ASSERT_TRUE(LoadWorkingTemplate(loaded));
    EXPECT_EQ(loaded.excelParams.KVLines, 2);
    EXPECT_EQ(loaded.excelParams.aVLines[1], 300);
    EXPECT_EQ(loaded.excelParams.aVLineTypes[1], u"-");
}

TEST(WorkingTemplateTest, AFolderOthersCanReachIsNotUsed) {
    const TempDir dir;
    const ScopedEnv dataHome("XDG_DATA_HOME", dir.Path().string());
    std::filesystem::create_directory(dir / "vantrel");
    // Set separately because the mode given at creation is narrowed by the process umask.
    std::filesystem::permissions(dir / "vantrel", std::filesystem::perms(0777));
    Vantrel::Common::RecordingMessageListener listener;
    const Vantrel::Common::ScopedMessageListener installed(listener);
    EXPECT_FALSE(WorkingTemplatePath());
    PagedTestDocument document(1);
    EXPECT_FALSE(SaveWorkingTemplate(document));
    EXPECT_FALSE(LoadWorkingTemplate(document));
    EXPECT_FALSE(std::filesystem::exists(dir / "vantrel" / "tempYelm.xml"));
    // The bare path lookup above adds no entry; the two come from the save and then the load.
    ASSERT_EQ(listener.Entries().size(), 2U);
    EXPECT_EQ(listener.Entries()[0].text, u"XML Save Error (DOM missing)");
    EXPECT_EQ(listener.Entries()[1].text, u"XML Load Error");
}

} // namespace

} // namespace Vantrel::QST
