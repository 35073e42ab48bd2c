// The creator library's two exports through the shared library itself, in a process without
// a QApplication (so unattended): a PostScript file becomes a PDF at the target the caller
// names, and the caller's listener hears the stages.
#include "frontend/creator/TRNExports.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::TRN {
namespace {

class StageRecorder final : public IProgressListener {
  public:
    int OnProgress(const char16_t* text) override {
        texts.emplace_back(text != nullptr ? text : u"(none)");
        return 0;
    }
    std::vector<std::u16string> texts;
};

TEST(CreatorExportsTest, PostScriptAndDocumentBecomePdfs) {
    Testing::TempDir dir;
    Testing::ScopedEnv registry("QST_REGISTRY_DIR", (dir.Path() / "reg").string());
    Testing::ScopedEnv home("HOME", dir.Path().string());
    const auto ps = dir.Path() / "in.ps";
    std::ofstream(ps) << "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
                         "/Helvetica findfont 14 scalefont setfont 72 700 moveto (Exported text) "
                         "show showpage\n%%EOF\n";
    StageRecorder stages;
    std::u16string target = (dir.Path() / "out.pdf").u16string();
    ASSERT_TRUE(PS2PDF(nullptr, ps.u16string(), u"job", target, kAppTypeMainProgram, &stages));
    const auto text = Testing::RunProgram({"pdftotext", (dir.Path() / "out.pdf").string(), "-"});
    EXPECT_NE(text.out.find("Exported text"), std::string::npos) << text.out;
    ASSERT_FALSE(stages.texts.empty());
    EXPECT_EQ(stages.texts.front(), u"Creating PDF file...");
    EXPECT_EQ(stages.texts.back(), u"PDF file created");

    // DOC2PDF with an empty target chooses it (the main program: no dialog, documents folder)
    // and leaves the passwords alone when no wizard ran.
    std::u16string chosen;
    std::u16string user = u"untouched";
    std::u16string owner = u"untouched";
    ASSERT_TRUE(DOC2PDF(nullptr, ps.u16string(), chosen, kAppTypeMainProgram, kSecureNever, user,
                        owner, nullptr, nullptr));
    EXPECT_EQ(chosen, (dir.Path() / "in.pdf").u16string());
    EXPECT_EQ(user, u"untouched");
    EXPECT_EQ(owner, u"untouched");
}

} // namespace
} // namespace Vantrel::TRN
