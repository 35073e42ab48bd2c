/*
 * Tests the name cleaning as plain functions and the whole choice through a fixture with a
 * temporary home folder. A scripted user interface gives preset answers and keeps the paths it was
 * shown, so a test can tell whether a question was asked and about which file. Message boxes are
 * recorded, which lets a test check that a cancel or a success shows none. The longer tests build
 * on the files and settings of their earlier steps, so the order of the steps matters.
 */
#include "frontend/creator/OutputFileChoice.h"

#include "common/RecordingMessageListener.h"
#include "frontend/creator/ICreatorUi.h"
#include "frontend/options/COptions.h"
#include "frontend/options/IOptions.h"
#include "platform/text/Utf.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::TRN {
namespace {

namespace fs = std::filesystem;

// Answers as scripted and records what was asked.
class ScriptedUi final : public ICreatorUi {
  public:
    CError ShowSaveAsDialog(Common::NativeWindow,
                            std::u16string& path,
                            KRD::IOptions&,
                            COptions&) override {
        // Records the path without changing it, so a confirmed dialog leaves the offered target in
        // place.
        offered = path;
        return saveResult;
    }
    ReplaceChoice ConfirmReplace(Common::NativeWindow, std::u16string_view path) override {
        confirmed = path;
        return replace;
    }
    CError ShowWizard(KRD::IOptions&, Common::NativeWindow) override { return {}; }
    std::unique_ptr<ISplashWindow> ShowSplash(Common::NativeWindow) override { return nullptr; }

    CError saveResult{};
    ReplaceChoice replace = ReplaceChoice::Overwrite;
    // Optional, so that "never asked" differs from "asked with an empty path"; tests reset it
    // before a call that must stay silent.
    std::optional<std::u16string> offered;
    std::optional<std::u16string> confirmed;
};

// The instance comes from a create function, so it has to go back through the matching delete
// function and not through plain delete.
struct OptionsDeleter {
    void operator()(KRD::IOptions* options) const { (void)ZV_KRD2_DeleteOptionsInstance(options); }
};

std::u16string U(const fs::path& path) {
    return Platform::Utf8ToUtf16Replacing(path.string());
}

void Touch(const fs::path& path) {
    std::ofstream(path) << "old";
}

class OutputFileChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(home.Path() / "Documents");
        fs::create_directories(home.Path() / "out");
        KRD::IOptions* raw = nullptr;
        ASSERT_EQ(ZV_KRD2_CreateOptionsInstance(&raw).code, 0);
        options.reset(raw);
    }

    // The default type counts as the creator program, so the save dialog and the last file path
    // apply unless a test passes another type.
    CError Choose(std::u16string_view name, TAppType type = kAppTypePrintJob) {
        return GetPDFFilePath(ui, nullptr, name, target, *options, settings, type);
    }

    fs::path Docs() const { return home.Path() / "Documents"; }

    // First member because the HOME value is taken from it; it is also destroyed last, after the
    // environment is restored.
    Testing::TempDir home;
    Testing::ScopedEnv homeEnv{"HOME", home.Path().string()};
    // Without this a setting from the surrounding session would win over the temporary home's
    // ".config", and a real user-dirs.dirs could decide the folder.
    Testing::ScopedEnv configEnv{"XDG_CONFIG_HOME", std::nullopt};
    Common::RecordingMessageListener boxes;
    Common::ScopedMessageListener installed{boxes};
    ScriptedUi ui;
    std::unique_ptr<KRD::IOptions, OptionsDeleter> options;
    COptions settings;
    std::u16string target;
};

TEST(DefaultDocumentNameTest, StripsFoldersPrefixesAndUnsafeCharacters) {
    // "Microsoft Word - " is emptied by its prefix and falls back to "Output". "a/.." first loses
    // its folder, then one dot as an extension, and the last dot is cleaned to '_', which counts
    // as blank.
    const struct {
        std::u16string_view in;
        std::u16string_view out;
    } cases[] = {
        {u"Microsoft Word - Report.docx", u"Report"},
        {u"Microsoft Word - ", u"Output"},
        {u"Microsoft Word - Microsoft Project - Plan.mpp", u"Plan"},
        {u"/home/ann/letters/june.txt", u"june"},
        {u"C:\\Users\\ann\\memo.doc", u"memo"},
        {u"../../etc/passwd", u"passwd"},
        {u"..", u"Output"},
        {u"a/..", u"Output"},
        {u"Q3: plan?", u"Q3_ plan_"},
        {u"tab\there|pipe", u"tab_here_pipe"},
        {u"", u"Output"},
        {u".hidden", u".hidden"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultDocumentName(c.in), c.out) << Platform::Utf16ToUtf8(c.in);
    }
    EXPECT_EQ(DefaultDocumentName(std::u16string(300, u'x')).size(), 80u);
}

TEST(ReplaceInvalidFileNameCharsTest, CleansOnlyTheNamePart) {
    // The colon in the folder part must stay: changing it would point to a different folder.
    std::u16string path = u"/tmp/a:b/Q3: plan?.pdf";
    ReplaceInvalidFileNameChars(path);
    EXPECT_EQ(path, u"/tmp/a:b/Q3_ plan_.pdf");
    path = u"/tmp/..";
    ReplaceInvalidFileNameChars(path);
    EXPECT_EQ(path, u"/tmp/__");
}

TEST_F(OutputFileChoiceTest, BuildsTheDefaultTarget) {
    // With the dialog off, the built name goes straight to the existing-file rule.
    settings.SetPromptPDFDestination(false);
    ASSERT_EQ(Choose(u"Microsoft Word - Report.docx").code, 0);
    EXPECT_EQ(target, U(Docs() / "Report.pdf"));

    // A missing output folder falls back to the documents folder; an existing one is used.
    settings.SetOutputDirectory(U(home.Path() / "missing"));
    ASSERT_EQ(Choose(u"x").code, 0);
    EXPECT_EQ(target, U(Docs() / "x.pdf"));
    settings.SetOutputDirectory(U(home.Path() / "out"));
    // Only the part after the last slash is used, so the result stays inside "out".
    ASSERT_EQ(Choose(u"../../escape").code, 0);
    EXPECT_EQ(target, U(home.Path() / "out" / "escape.pdf"));

    // The last file path, and without one "Output.pdf" in the folder (never the working one).
    settings.SetDefaultFileName(1);
    // No last file is stored yet, so the bare default name is joined to the output folder. Choose
    // creates no file, so each name is still free for the next call.
    ASSERT_EQ(Choose(u"ignored").code, 0);
    EXPECT_EQ(target, U(home.Path() / "out" / "Output.pdf"));
    settings.SetLastFilePath(U(home.Path() / "last.pdf"));
    ASSERT_EQ(Choose(u"ignored").code, 0);
    EXPECT_EQ(target, U(home.Path() / "last.pdf"));
    // The main program builds its name and never looks at the last file.
    ASSERT_EQ(Choose(u"main", kAppTypeMainProgram).code, 0);
    EXPECT_EQ(target, U(home.Path() / "out" / "main.pdf"));
    EXPECT_FALSE(ui.offered.has_value());
    EXPECT_TRUE(boxes.Entries().empty());
}

TEST_F(OutputFileChoiceTest, SaveDialogGetsACleanedNameAndMayCancel) {
    // Relies on prompting being on by default, since this test never sets it.
    ASSERT_EQ(Choose(u"Q3: plan?").code, 0);
    EXPECT_EQ(ui.offered, U(Docs() / "Q3_ plan_.pdf"));
    ui.saveResult = {kAbortedByCaller, 0, 0};
    EXPECT_EQ(Choose(u"any").code, kAbortedByCaller);
    // Clears the earlier record, so an empty value afterwards belongs to the main program's call
    // alone.
    ui.offered.reset();
    ui.saveResult = {};
    ASSERT_EQ(Choose(u"any", kAppTypeMainProgram).code, 0);
    EXPECT_FALSE(ui.offered.has_value());
    EXPECT_TRUE(boxes.Entries().empty());
}

TEST_F(OutputFileChoiceTest, ExistingTargetFollowsTheReplaceRule) {
    settings.SetPromptPDFDestination(false);
    Touch(Docs() / "a.pdf");
    // 2: a free numbered name.
    settings.SetReplaceExistingAction(2);
    ASSERT_EQ(Choose(u"a").code, 0);
    EXPECT_EQ(target, U(Docs() / "a_0.pdf"));
    // Takes the number 0 as well, so the search has to go on to 1.
    Touch(Docs() / "a_0.pdf");
    ASSERT_EQ(Choose(u"a").code, 0);
    EXPECT_EQ(target, U(Docs() / "a_1.pdf"));
    // 1: asked; cancel stops, a new name keeps the file, overwrite removes it.
    settings.SetReplaceExistingAction(1);
    ui.replace = ReplaceChoice::Cancel;
    EXPECT_EQ(Choose(u"a").code, kAbortedByCaller);
    EXPECT_EQ(ui.confirmed, U(Docs() / "a.pdf"));
    ui.replace = ReplaceChoice::NewName;
    // Gives "a_1.pdf" once more because the earlier call only chose that name and nothing was
    // written there.
    ASSERT_EQ(Choose(u"a").code, 0);
    EXPECT_EQ(target, U(Docs() / "a_1.pdf"));
    EXPECT_TRUE(fs::exists(Docs() / "a.pdf"));
    ui.replace = ReplaceChoice::Overwrite;
    ASSERT_EQ(Choose(u"a").code, 0);
    EXPECT_EQ(target, U(Docs() / "a.pdf"));
    // The old file is already gone although no PDF has been made: the choice itself removes it.
    EXPECT_FALSE(fs::exists(Docs() / "a.pdf"));
    // 0: overwritten without asking; a folder in the way is never removed.
    settings.SetReplaceExistingAction(0);
    // The step before removed the file, so it is put back to have something to overwrite.
    Touch(Docs() / "a.pdf");
    ui.confirmed.reset();
    ASSERT_EQ(Choose(u"a").code, 0);
    EXPECT_FALSE(fs::exists(Docs() / "a.pdf"));
    EXPECT_FALSE(ui.confirmed.has_value());
    fs::create_directory(Docs() / "dir.pdf");
    EXPECT_EQ(Choose(u"dir").code, kCannotCreateFile);
    EXPECT_TRUE(fs::is_directory(Docs() / "dir.pdf"));
    // Exactly one box so far, from the folder; the cancel and the successful choices before it
    // added none.
    ASSERT_EQ(boxes.Entries().size(), 1u);
    EXPECT_NE(boxes.Entries()[0].text.find(u"DeleteFile() failed"), std::u16string::npos);
    // One PDF per page always picks a free name; an unknown rule is an error.
    ASSERT_EQ(options->SetOnePdfPerPage(1).code, 0);
    Touch(Docs() / "b.pdf");
    ASSERT_EQ(Choose(u"b").code, 0);
    EXPECT_EQ(target, U(Docs() / "b_0.pdf"));
    // Switched off again, because that option is decided before the action's value is checked and
    // would hide the unknown 7.
    ASSERT_EQ(options->SetOnePdfPerPage(0).code, 0);
    settings.SetReplaceExistingAction(7);
    EXPECT_EQ(Choose(u"b").code, kInternalInconsistency);
    // A dangling link counts as taken and is replaced itself, never what it named.
    settings.SetReplaceExistingAction(0);
    // The link's target does not exist, so a check that follows links would call the name free.
    // Here the link counts as taken and is itself removed.
    fs::create_symlink(home.Path() / "elsewhere.pdf", Docs() / "link.pdf");
    ASSERT_EQ(Choose(u"link").code, 0);
    EXPECT_FALSE(fs::is_symlink(Docs() / "link.pdf"));
}

// Runs from the weakest choice to the strongest on one home folder: each step adds what should
// take precedence over the result before it.
TEST(MyDocumentsFolderTest, FollowsUserDirsThenDocumentsThenHome) {
    Testing::TempDir home;
    Testing::ScopedEnv homeEnv("HOME", home.Path().string());
    Testing::ScopedEnv configEnv("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(GetMyDocumentsFolder(), U(home.Path()));
    fs::create_directory(home.Path() / "Documents");
    EXPECT_EQ(GetMyDocumentsFolder(), U(home.Path() / "Documents"));
    fs::create_directories(home.Path() / ".config");
    fs::create_directories(home.Path() / "Papers");
    // The temporary stream closes at the end of the statement, so the lines are on disk before
    // they are read. The first line also checks that other lines are skipped.
    std::ofstream(home.Path() / ".config" / "user-dirs.dirs")
        << "# dirs\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    EXPECT_EQ(GetMyDocumentsFolder(), U(home.Path() / "Papers"));
}

} // namespace
} // namespace Vantrel::TRN
