#include "app/view/C_DocumentSnapshots.h"

#include "app/view/C_PDF_Doc.h"
#include "app/view/testing/ViewerFixture.h"
#include "common/TempFolder.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "sources/document/C_Document.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Vantrel::QST {
namespace {

using Platform::PdfEdit::PdfEditLibrary;

// One edit: a blank page added at the end, so the page count tells the steps apart.
void AddPage(PdfEditLibrary& library, const C_DocumentSnapshots& ring) {
    ASSERT_NE(library.SelectDocument(ring.LibraryHandle()), 0);
    ASSERT_NE(library.InsertPages(library.PageCount() + 1, 1), 0) << library.LastError();
}

int PagesIn(const std::filesystem::path& file) {
    return C_Document::Open(file)->PageCount();
}

TEST(DocumentSnapshotsTest, TheRingKeepsTwentyStepsAndDropsRedoAfterAnEdit) {
    Testing::TempDir folder;
    const std::filesystem::path file = folder / "three.pdf";
    Testing::WriteNumberedPdf(file, 3);
    PdfEditLibrary library;
    std::filesystem::path snapshotFolder;
    {
        C_DocumentSnapshots ring(library);
        snapshotFolder = ring.Folder();
        struct stat info {};
        ASSERT_EQ(::stat(snapshotFolder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(snapshotFolder.parent_path(), Common::GetTempFolder());
        EXPECT_NE(snapshotFolder.filename().string().find(Common::ProcessTag()), std::string::npos);

        ASSERT_TRUE(ring.Load(file, "")) << ring.LastError();
        EXPECT_EQ(PagesIn(ring.CurrentFile()), 3);
        EXPECT_FALSE(ring.CanUndo());
        // Twenty-one edits: the last reuses slot 0 and the oldest step moves on.
        for (int edit = 1; edit <= 21; ++edit) {
            AddPage(library, ring);
            const std::optional<std::filesystem::path> slot = ring.SaveEdit();
            ASSERT_TRUE(slot) << ring.LastError();
            EXPECT_EQ(PagesIn(*slot), 3 + edit);
        }
        EXPECT_EQ(ring.CurrentSlot(), 0);
        EXPECT_EQ(ring.OldestSlot(), 1);
        int undone = 0;
        while (ring.CanUndo()) {
            ASSERT_TRUE(ring.Undo()) << ring.LastError();
            ++undone;
        }
        EXPECT_EQ(undone, 20);
        EXPECT_EQ(PagesIn(ring.CurrentFile()), 4);
        ASSERT_TRUE(ring.Redo());
        EXPECT_EQ(PagesIn(ring.CurrentFile()), 5);
        // The library's document follows the ring: an edit now starts from five pages.
        AddPage(library, ring);
        ASSERT_TRUE(ring.SaveEdit());
        EXPECT_EQ(PagesIn(ring.CurrentFile()), 6);
        EXPECT_FALSE(ring.CanRedo());

        // A snapshot that has gone: Undo fails with the reason and the ring stays.
        const std::int32_t slot = ring.CurrentSlot();
        std::filesystem::remove(ring.SlotFile((slot + C_DocumentSnapshots::kSlotCount - 1) %
                                              C_DocumentSnapshots::kSlotCount));
        EXPECT_FALSE(ring.Undo());
        EXPECT_EQ(ring.CurrentSlot(), slot);
        EXPECT_NE(ring.LastError().find("cannot load the snapshot"), std::string::npos);
        // The document is still the library's selected one and saves.
        EXPECT_TRUE(ring.SaveAs(folder / "saved.pdf")) << ring.LastError();
        EXPECT_EQ(PagesIn(folder / "saved.pdf"), 6);
        // A target that cannot be written leaves no file and says why.
        EXPECT_FALSE(ring.SaveAs(folder / "missing" / "saved.pdf"));
        EXPECT_FALSE(ring.LastError().empty());
    }
    // Closing removes every slot and the folder.
    EXPECT_FALSE(std::filesystem::exists(snapshotFolder));
}

TEST(DocumentSnapshotsTest, TheDocumentIsReadAgainFromEachSnapshot) {
    Testing::TempDir folder;
    const std::filesystem::path file = folder / "two.pdf";
    Testing::WriteNumberedPdf(file, 2);
    PdfEditLibrary library;
    C_PDF_Doc doc(&library, {});
    ASSERT_TRUE(doc.OnOpenDocument(file));
    ASSERT_NE(doc.Snapshots(), nullptr);
    EXPECT_EQ(doc.SourceDocument()->PageCount(), 2);
    EXPECT_EQ(doc.CurrentFile(), file);

    AddPage(library, *doc.Snapshots());
    ASSERT_TRUE(doc.ReloadDocumentAfterEdit());
    EXPECT_EQ(doc.SourceDocument()->PageCount(), 3);
    EXPECT_EQ(doc.CurrentFile(), doc.Snapshots()->SlotFile(1));
    EXPECT_TRUE(doc.ContentChanged());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.UndoDocumentEdit());
    EXPECT_EQ(doc.SourceDocument()->PageCount(), 2);
    ASSERT_TRUE(doc.RedoDocumentEdit());
    EXPECT_EQ(doc.SourceDocument()->PageCount(), 3);
    EXPECT_FALSE(doc.RedoDocumentEdit());
    ASSERT_TRUE(doc.OnSaveDocument(folder / "out.pdf"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(PagesIn(folder / "out.pdf"), 3);
    const std::filesystem::path snapshots = doc.Snapshots()->Folder();
    doc.OnCloseDocument();
    EXPECT_FALSE(std::filesystem::exists(snapshots));
}

} // namespace
} // namespace Vantrel::QST
