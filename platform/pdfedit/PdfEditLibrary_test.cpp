/*
 * Runs the library's document calls end to end: each test writes small PDFs into a temporary
 * folder, drives one library object through loads, edits and saves, and judges the saved files
 * with outside tools (qpdf, pdftotext) as well as by the library's own results. Because page calls
 * act on the library's selected document and loads and copies change that selection, the order of
 * calls in a test matters. Ids, the coordinate origin and file lists last as long as the library
 * object, so later steps build on what earlier ones left.
 */
#include "platform/pdfedit/PdfEditLibrary.h"

#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::Platform::PdfEdit {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::TempDir;

// Where pdftotext -bbox puts the first word of page 1: its xMin.
double FirstWordLeft(const std::filesystem::path& file) {
    // The final "-" sends pdftotext's output to standard output, where run.out can be searched.
    const auto run = Vantrel::Testing::RunProgram(
        {"pdftotext", "-bbox", "-f", "1", "-l", "1", file.string(), "-"});
    const auto at = run.out.find("<word xMin=\"");
    if (at == std::string::npos) {
        // No word was found; -1 lies far from the position the caller expects, so its comparison
        // fails.
        return -1;
    }
    // 12 is the length of the searched text, so the number starts right after the opening quote;
    // stod stops by itself at the closing one.
    return std::stod(run.out.substr(at + 12));
}

// The documents part the viewer's snapshots use: load, select, save, remove, page count.
TEST(PdfEditLibraryTest, DocumentsAreKnownByIdsAndSelectedOneAtATime) {
    TempDir dir;
    WritePagesPdf(dir / "three.pdf", 3);
    WritePagesPdf(dir / "five.pdf", 5);
    PdfEditLibrary library;
    EXPECT_EQ(library.SelectedDocument(), 0);
    // With nothing selected, 0 is the failure result and not a count; the message in LastError()
    // is what tells the two apart.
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
    // Removing the selected document selects nothing, even though five.pdf is still open; the
    // caller has to select again.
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
    // The blank page goes in front, so the file's old page 2 becomes page 3, which the text check
    // below relies on.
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
    // Only a.pdf may remain, so a leftover temporary file from either save would raise the count.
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
        // Nothing was selected before, and a failed load must not leave a half-opened document
        // selected.
        EXPECT_EQ(library.SelectedDocument(), 0);
    }
}

TEST(PdfEditLibraryTest, PasswordsOpenLockedDocuments) {
    TempDir dir;
    WriteEncryptedPdf(dir / "locked.pdf", 2, "user", "owner");
    PdfEditLibrary library;
    // A locked file still loads and gets selected; the page count of 0 and the refused save below
    // show that it is unusable until a password fits.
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
    // A second password may follow the first: the master password raises the access, so the modify
    // query turns from 0 to 3.
    EXPECT_EQ(library.ApplyPassword(u"owner"), 2);
    EXPECT_EQ(library.SecurityQuery(4), 3);

    // The working copy is written decrypted; the encryption text brings the encryption back.
    ASSERT_EQ(library.SaveToFile(dir / "plain.pdf"), 1);
    EXPECT_TRUE(QpdfCheckPasses(dir / "plain.pdf"));
    const std::u16string text = library.EncryptionText();
    ASSERT_FALSE(text.empty());
    // The text may be passed around by callers, so the password must not be readable in it.
    EXPECT_EQ(text.find(u"user"), std::u16string::npos);
    // 1 means that the document counts as encrypted already, although the copy just saved was
    // written decrypted.
    EXPECT_EQ(library.EncryptionState(), 1);

    ASSERT_NE(library.LoadFromFile(dir / "plain.pdf"), 0);
    EXPECT_EQ(library.EncryptionText(), u"");
    EXPECT_EQ(library.EncryptionState(), 0);
    // It has the look of such a text but was not issued by this library object, so it is refused.
    EXPECT_EQ(library.ApplyEncryptionText(u"qst-encryption:0000"), 0);
    // The text came from another document of the same library object and is applied to the one now
    // selected.
    ASSERT_NE(library.ApplyEncryptionText(text), 0);
    ASSERT_EQ(library.SaveToFile(dir / "again.pdf"), 1);
    // A wrong password must fail here, otherwise the two checks that follow would also pass on an
    // unencrypted file.
    EXPECT_FALSE(QpdfCheckPasses(dir / "again.pdf", "nothing"));
    EXPECT_TRUE(QpdfCheckPasses(dir / "again.pdf", "user"));
    EXPECT_TRUE(QpdfCheckPasses(dir / "again.pdf", "owner"));
}

TEST(PdfEditLibraryTest, FileListsMergeInOrderOrWriteNothing) {
    TempDir dir;
    WritePagesPdf(dir / "a.pdf", 2);
    WritePagesPdf(dir / "b.pdf", 1);
    PdfEditLibrary library;
    // The one-page file is listed first, giving Page 1 of b, then Pages 1 and 2 of a. In the
    // opposite order the third page would read "Page 1", so the check on page 3 proves the order.
    library.AddToFileList(u"Merge_List", dir / "b.pdf");
    library.AddToFileList(u"Merge_List", dir / "a.pdf");
    ASSERT_EQ(library.MergeFileList(u"Merge_List", dir / "merged.pdf"), 2);
    EXPECT_TRUE(QpdfCheckPasses(dir / "merged.pdf"));
    EXPECT_EQ(ArraySize(Get(QpdfJson(dir / "merged.pdf"), "pages")), 3u);
    EXPECT_NE(PdfText(dir / "merged.pdf", 1, 1).find("Page 1"), std::string::npos);
    EXPECT_NE(PdfText(dir / "merged.pdf", 3, 3).find("Page 2"), std::string::npos);

    // A file that cannot be read: fewer than listed, and the output is not written.
    library.AddToFileList(u"Merge_List", dir / "absent.pdf");
    // Merging did not empty the list, which now has three entries. The result 2 counts the files
    // read, so a caller detects failure by comparing it with the number listed.
    EXPECT_EQ(library.MergeFileList(u"Merge_List", dir / "partial.pdf"), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "partial.pdf"));
    library.ClearFileList(u"Merge_List");
    EXPECT_EQ(library.MergeFileList(u"Merge_List", dir / "none.pdf"), 0);
}

TEST(PdfEditLibraryTest, PageCopiesAndCapturesWithTheCropBox) {
    TempDir dir;
    WritePagesPdf(dir / "five.pdf", 5);
    PdfEditLibrary library;
    ASSERT_NE(library.LoadFromFile(dir / "five.pdf"), 0);
    const int source = library.SelectedDocument();
    // A range may run backwards: "4,2-1" gives pages 4, 2 and 1 in that order.
    const int copy = library.CopyPagesToNewDocument(u"4,2-1");
    ASSERT_NE(copy, 0);
    EXPECT_EQ(library.SelectedDocument(), copy);
    EXPECT_EQ(library.PageCount(), 3);
    ASSERT_EQ(library.SaveToFile(dir / "copy.pdf"), 1);
    EXPECT_NE(PdfText(dir / "copy.pdf", 1, 1).find("Page 4"), std::string::npos);
    EXPECT_NE(PdfText(dir / "copy.pdf", 3, 3).find("Page 1"), std::string::npos);
    // The three-page copy is now the selected document; a range past its end refuses the whole
    // request.
    EXPECT_EQ(library.CopyPagesToNewDocument(u"1-9"), 0);

    // The crop box bounds the capture: only the page's lower-left quarter is drawn, filling
    // the whole of page 1.
    ASSERT_NE(library.SelectDocument(source), 0);
    ASSERT_NE(library.SelectPage(5), 0);
    // The origin is still at the bottom left, so top 396 with height 396 reaches down to y 0, and
    // the box covers x 0 to 306.
    ASSERT_NE(library.SetCropBox(0, 396, 306, 396), 0);
    const int capture = library.CapturePageWithBox(5, 1);
    ASSERT_NE(capture, 0);
    EXPECT_EQ(library.PageCount(), 4);
    // Capturing took page 5 out of the document, leaving four; the new blank page 1 is the canvas
    // for the capture.
    ASSERT_NE(library.InsertPages(1, 1), 0);
    ASSERT_NE(library.SelectPage(1), 0);
    // Lengths down the page now count from the top, so (0, 0) is the page's top-left corner and
    // the rectangle covers it all.
    library.SetOrigin(1);
    ASSERT_NE(library.DrawCapturedPage(capture, 0, 0, 612, 792), 0);
    // A rectangle without width cannot hold a stretched capture, and an id that was never given
    // out names none; both are refused.
    EXPECT_EQ(library.DrawCapturedPage(capture, 0, 0, 0, 792), 0);
    EXPECT_EQ(library.DrawCapturedPage(capture + 1, 0, 0, 10, 10), 0);
    library.SetOrigin(0);
    ASSERT_EQ(library.SaveToFile(dir / "drawn.pdf"), 1);
    EXPECT_TRUE(QpdfCheckPasses(dir / "drawn.pdf"));
    // "Page 5" (at x 72 on its page) is drawn twice as large, from x 144.
    EXPECT_NE(PdfText(dir / "drawn.pdf", 1, 1).find("Page 5"), std::string::npos);
    // The scale is 612 / 306 = 2, so x 72 lands at 144; had the crop box been ignored, the word
    // would have stayed near 72.
    EXPECT_NEAR(FirstWordLeft(dir / "drawn.pdf"), 144, 2);
}

} // namespace
} // namespace Vantrel::Platform::PdfEdit
