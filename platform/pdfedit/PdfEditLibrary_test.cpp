#include "platform/pdfedit/PdfEditLibrary.h"

#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::Platform::PdfEdit {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::TempDir;

// The documents part the viewer's snapshots use: load, select, save, remove, page count.
TEST(PdfEditLibraryTest, DocumentsAreKnownByIdsAndSelectedOneAtATime) {
    TempDir dir;
    WritePagesPdf(dir / "three.pdf", 3);
    WritePagesPdf(dir / "five.pdf", 5);
    PdfEditLibrary library;
    EXPECT_EQ(library.SelectedDocument(), 0);
    EXPECT_EQ(library.PageCount(), 0);
    EXPECT_FALSE(library.LastError().empty());

    ASSERT_NE(library.LoadFromFile(dir / "three.pdf"), 0);
    const int three = library.SelectedDocument();
    ASSERT_NE(library.LoadFromFile(dir / "five.pdf"), 0);
    const int five = library.SelectedDocument();
    EXPECT_NE(three, five);
    EXPECT_EQ(library.PageCount(), 5);
    EXPECT_NE(library.SelectDocument(three), 0);
    EXPECT_EQ(library.PageCount(), 3);

    ASSERT_EQ(library.SaveToFile(dir / "copy.pdf"), 1);
    EXPECT_TRUE(QpdfCheckPasses(dir / "copy.pdf"));
    EXPECT_EQ(ArraySize(Get(QpdfJson(dir / "copy.pdf"), "pages")), 3u);

    EXPECT_NE(library.RemoveDocument(three), 0);
    EXPECT_EQ(library.SelectedDocument(), 0);
    EXPECT_EQ(library.SelectDocument(three), 0);
    EXPECT_EQ(library.RemoveDocument(three), 0);
    EXPECT_NE(library.SelectDocument(five), 0);
    EXPECT_EQ(library.PageCount(), 5);
}

TEST(PdfEditLibraryTest, SaveOverItsOwnSourceAndFailuresLeaveTheTarget) {
    TempDir dir;
    WritePagesPdf(dir / "a.pdf", 2);
    PdfEditLibrary library;
    ASSERT_NE(library.LoadFromFile(dir / "a.pdf"), 0);
    ASSERT_NE(library.InsertPages(1, 1), 0);
    // The document is still read from a.pdf while a.pdf is replaced.
    ASSERT_EQ(library.SaveToFile(dir / "a.pdf"), 1);
    EXPECT_TRUE(QpdfCheckPasses(dir / "a.pdf"));
    EXPECT_EQ(ArraySize(Get(QpdfJson(dir / "a.pdf"), "pages")), 3u);
    EXPECT_NE(PdfText(dir / "a.pdf", 3, 3).find("Page 2"), std::string::npos);

    // A folder that does not exist: nothing is written, and nothing is left behind.
    EXPECT_EQ(library.SaveToFile(dir / "missing" / "b.pdf"), 0);
    EXPECT_FALSE(library.LastError().empty());
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(PdfEditLibraryTest, HostileFilesFailWithAMessage) {
    TempDir dir;
    std::ofstream(dir / "junk.pdf") << "this is no PDF at all";
    std::ofstream(dir / "empty.pdf");
    PdfEditLibrary library;
    for (const char* name : {"junk.pdf", "empty.pdf", "absent.pdf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(library.LoadFromFile(dir / name), 0);
        EXPECT_FALSE(library.LastError().empty());
        EXPECT_EQ(library.SelectedDocument(), 0);
    }
}

TEST(PdfEditLibraryTest, PasswordsOpenLockedDocuments) {
    TempDir dir;
    WriteEncryptedPdf(dir / "locked.pdf", 2, "user", "owner");
    PdfEditLibrary library;
    ASSERT_NE(library.LoadFromFile(dir / "locked.pdf"), 0);
    EXPECT_EQ(library.SecurityQuery(1), 3);
    EXPECT_EQ(library.SecurityQuery(2), 3);
    EXPECT_EQ(library.PageCount(), 0);
    EXPECT_EQ(library.SaveToFile(dir / "out.pdf"), 0);
    EXPECT_EQ(library.ApplyPassword(u"wrong"), 0);
    EXPECT_EQ(library.ApplyPassword(u"user"), 1);
    EXPECT_EQ(library.SecurityQuery(1), 0);
    EXPECT_EQ(library.SecurityQuery(4), 0); // qpdf made it with --modify=none
    EXPECT_EQ(library.PageCount(), 2);
    EXPECT_EQ(library.ApplyPassword(u"owner"), 2);
    EXPECT_EQ(library.SecurityQuery(4), 3);

    // The working copy is written decrypted; the encryption text brings the encryption back.
    ASSERT_EQ(library.SaveToFile(dir / "plain.pdf"), 1);
    EXPECT_TRUE(QpdfCheckPasses(dir / "plain.pdf"));
    const std::u16string text = library.EncryptionText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find(u"user"), std::u16string::npos);
    EXPECT_EQ(library.EncryptionState(), 1);

    ASSERT_NE(library.LoadFromFile(dir / "plain.pdf"), 0);
    EXPECT_EQ(library.EncryptionText(), u"");
    EXPECT_EQ(library.EncryptionState(), 0);
    EXPECT_EQ(library.ApplyEncryptionText(u"qst-encryption:0000"), 0);
    ASSERT_NE(library.ApplyEncryptionText(text), 0);
    ASSERT_EQ(library.SaveToFile(dir / "again.pdf"), 1);
    EXPECT_FALSE(QpdfCheckPasses(dir / "again.pdf", "nothing"));
    EXPECT_TRUE(QpdfCheckPasses(dir / "again.pdf", "user"));
    EXPECT_TRUE(QpdfCheckPasses(dir / "again.pdf", "owner"));
}

} // namespace
} // namespace Vantrel::Platform::PdfEdit
