/*
 * Checks the page edits from the outside: an edit runs through ApplyDocumentEdit on an opened
 * document, and the document's current file is then read back into PageSeen records or, for crop
 * boxes, through pdfinfo. Within a test the steps build on one another, so expected page numbers,
 * rotations and snapshot slots depend on the edits before them. Failed edits, undo and redo,
 * saving and encryption are covered as well. The qpdf and pdfinfo programs must be available to
 * run.
 */
#include "app/edit/PageEdits.h"

#include "app/edit/EditFlow.h"
#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "sources/document/C_Document.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

namespace T = Testing::PdfEdit;

// What an outside reader sees of each page: the number it shows ("Page n"), its width and its
// /Rotate.
struct PageSeen {
    // Stays 0 when the page has no "Page n" text, which is how a blank page is recognised.
    int number = 0;
    double width = 0;
    int rotate = 0;
    bool operator==(const PageSeen&) const = default;
};

// Lets GoogleTest print readable pages when a comparison fails.
std::ostream& operator<<(std::ostream& out, const PageSeen& page) {
    return out << "{" << page.number << ", " << page.width << ", " << page.rotate << "}";
}

std::vector<PageSeen> PagesOf(const std::filesystem::path& file) {
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so cannot be
    // used in a function that returns one.
    EXPECT_TRUE(T::QpdfCheckPasses(file)) << file;
    const JSON json = T::QpdfJson(file);
    const std::size_t count = T::ArraySize(T::Get(json, "pages"));
    std::vector<PageSeen> pages;
    for (std::size_t index = 0; index < count; ++index) {
        const JSON page = T::PageDictionary(json, index);
        PageSeen seen;
        const std::string text =
            T::PdfText(file, static_cast<int>(index) + 1, static_cast<int>(index) + 1);
        if (const std::size_t at = text.find("Page "); at != std::string::npos) {
            // Skips the five characters of "Page "; std::stoi stops at the first character that is
            // not a digit.
            seen.number = std::stoi(text.substr(at + 5));
        }
        const std::vector<double> box = T::NumbersOf(json, T::Get(page, "/MediaBox"));
        // A /MediaBox that does not have four numbers gives width 0, which matches no expected
        // page.
        seen.width = box.size() == 4 ? box[2] - box[0] : 0;
        // A page without its own /Rotate entry counts as not turned.
        if (const std::optional<JSON> rotate = T::Member(page, "/Rotate")) {
            seen.rotate = static_cast<int>(T::NumberOf(rotate));
        }
        pages.push_back(seen);
    }
    return pages;
}

// The expected value for untouched pages: the given numbers in order, one width, no rotation.
std::vector<PageSeen> Plain(const std::vector<int>& numbers, double width = 612) {
    std::vector<PageSeen> pages;
    for (const int number : numbers) {
        pages.push_back({number, width, 0});
    }
    return pages;
}

class PageEditsTest : public ::testing::Test {
  protected:
    // Returns void because the ASSERT macros below require it.
    void Open(int pages, double width = 612) {
        file = folder / "doc.pdf";
        T::WritePagesPdf(file, pages, width);
        ASSERT_TRUE(doc.OnOpenDocument(file));
        ASSERT_NE(doc.Snapshots(), nullptr);
    }
    S_EditResult Edit(const DocumentEdit& edit) { return ApplyDocumentEdit(doc, edit); }
    // Reads the file the document currently shows, so the result follows each edit, undo and redo.
    [[nodiscard]] std::vector<PageSeen> Shown() const { return PagesOf(doc.CurrentFile()); }

    // The order of these members matters: `doc` holds a pointer to `library`, so it is declared
    // after it and destroyed before it, and the folder is destroyed last.
    Testing::TempDir folder;
    std::filesystem::path file;
    PdfEditLibrary library;
    C_PDF_Doc doc{&library, {}};
};

TEST_F(PageEditsTest, InsertedPagesStandWhereTheyWereAsked) {
    Open(5);
    const std::filesystem::path source = folder / "source.pdf";
    T::WritePagesPdf(source, 10, 500, 700);
    // Pages 2 to 4 of the source before page 2.
    ASSERT_TRUE(Edit([&](PdfEditLibrary& lib, int id) {
                    // The range is given backwards on purpose; 4..2 must insert pages 2, 3, 4 in
                    // ascending order.
                    return InsertPagesFromFile(lib, id, 2, source, 4, 2);
                }).done);
    // The inserted pages are told from the document's own by width, 500 against 612, since their
    // numbers overlap.
    std::vector<PageSeen> expected = Plain({1});
    for (const int page : {2, 3, 4}) {
        expected.push_back({page, 500, 0});
    }
    for (const PageSeen& page : Plain({2, 3, 4, 5})) {
        expected.push_back(page);
    }
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(doc.SourceDocument()->PageCount(), 8);

    // A range running past the source's end takes up to its last page, at the end.
    ASSERT_TRUE(Edit([&](PdfEditLibrary& lib, int id) {
                    // The document has 8 pages, so position 9 is the end. The range 9..50 is cut
                    // to source pages 9 and 10, which makes 10 pages.
                    return InsertPagesFromFile(lib, id, 9, source, 9, 50);
                }).done);
    EXPECT_EQ(Shown().size(), 10u);
    EXPECT_EQ(Shown()[9], (PageSeen{10, 500, 0}));

    // Three blank pages at the end: no text, the last page's size.
    ASSERT_TRUE(
        Edit([&](PdfEditLibrary& lib, int id) { return InsertBlankPages(lib, id, 11, 3); }).done);
    const std::vector<PageSeen> blanks = Shown();
    ASSERT_EQ(blanks.size(), 13u);
    // The last page before the insertion came from the source file, hence width 500 and not 612.
    EXPECT_EQ(blanks[12], (PageSeen{0, 500, 0}));

    // A source without the asked pages, or no source at all: refused, nothing changed.
    const std::int32_t slot = doc.Snapshots()->CurrentSlot();
    // Both refusals use the valid position 1, so it is the source that stops the edit. Page 12 of
    // 10 is turned down after loading, the missing file at the load itself.
    struct Refusal {
        std::filesystem::path source;
        int from;
        const char16_t* reason;
    } refusals[] = {{source, 12, u"has 10 pages"},
                    {folder / "missing.pdf", 1, u"Failed to load the source PDF file!"}};
    for (const Refusal& refusal : refusals) {
        const S_EditResult result = Edit([&](PdfEditLibrary& lib, int id) {
            return InsertPagesFromFile(lib, id, 1, refusal.source, refusal.from, refusal.from);
        });
        EXPECT_FALSE(result.done);
        EXPECT_NE(result.reason.find(refusal.reason), std::u16string::npos);
        EXPECT_EQ(doc.Snapshots()->CurrentSlot(), slot);
        // The library's selection is shared and the edit may have moved it, so the document is
        // selected again before its pages are counted.
        ASSERT_NE(library.SelectDocument(doc.Snapshots()->LibraryHandle()), 0);
        EXPECT_EQ(library.PageCount(), 13);
    }
}

TEST_F(PageEditsTest, DeleteAndRotateChangeTheListedPagesOnly) {
    Open(5);
    ASSERT_TRUE(Edit([](PdfEditLibrary& lib, int id) {
                    return DeletePageList(lib, id, {2, 4});
                }).done);
    // Had page 2 gone first, the old page 5 would have become number 4 and been deleted in place
    // of page 4.
    EXPECT_EQ(Shown(), Plain({1, 3, 5}));
    // Deleting every page is refused and nothing goes.
    const S_EditResult all = Edit([](PdfEditLibrary& lib, int id) {
        // Three pages are left at this point, so this list covers the whole document.
        return DeletePageList(lib, id, {1, 2, 3});
    });
    EXPECT_FALSE(all.done);
    EXPECT_NE(all.reason.find(u"at least one page"), std::u16string::npos);
    EXPECT_EQ(Shown(), Plain({1, 3, 5}));

    // The turns add up from row to row: page 2 goes from 0 to 90 and then to 270. The rows cannot
    // be reordered without changing the expected rotations.
    struct Turn {
        std::vector<int> pages;
        int delta;
        std::vector<int> rotations;
    } turns[] = {
        {{1}, 270, {270, 0, 0}},  // counter-clockwise from 0
        {{1, 2}, 90, {0, 90, 0}}, // clockwise from 270 gives 0
        {{2, 3}, 180, {0, 270, 180}},
    };
    for (const Turn& turn : turns) {
        ASSERT_TRUE(Edit([&](PdfEditLibrary& lib, int id) {
                        return RotatePageList(lib, id, turn.pages, turn.delta);
                    }).done);
        const std::vector<PageSeen> pages = Shown();
        ASSERT_EQ(pages.size(), 3u);
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_EQ(pages[index].rotate, turn.rotations[index]) << index;
        }
    }
}

TEST_F(PageEditsTest, AnEditThatFailsHalfWayLeavesDocumentAndRingAsTheyWere) {
    Open(4);
    const std::filesystem::path shown = doc.CurrentFile();
    const S_EditResult result = Edit([](PdfEditLibrary& lib, int id) -> std::u16string {
        // The edit really deletes two pages before it reports failure, so ApplyDocumentEdit has a
        // changed library document to put back.
        lib.SelectDocument(id);
        lib.DeletePages(1, 2);
        return u"the engine refused the second step";
    });
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.reason, u"the engine refused the second step");
    // No trace of the failed edit may remain: same file shown, no undo step added, document not
    // marked as modified.
    EXPECT_EQ(doc.CurrentFile(), shown);
    EXPECT_FALSE(doc.Snapshots()->CanUndo());
    EXPECT_FALSE(doc.IsModified());
    // The library's document is the shown one again: the next edit starts from four pages.
    ASSERT_TRUE(
        Edit([](PdfEditLibrary& lib, int id) { return DeletePageList(lib, id, {4}); }).done);
    // Were the two deleted pages still missing, page 4 would be out of range and DeletePageList
    // would have failed.
    EXPECT_EQ(Shown(), Plain({1, 2, 3}));
}

TEST_F(PageEditsTest, TenEditsAndTenUndosGiveTheOriginalPagesBack) {
    Open(12);
    const std::vector<PageSeen> original = Shown();
    for (int edit = 0; edit < 10; ++edit) {
        ASSERT_TRUE(Edit([edit](PdfEditLibrary& lib, int id) {
                        // Even rounds delete page 1 and odd rounds turn the page that has become
                        // the first.
                        return edit % 2 == 0 ? DeletePageList(lib, id, {1})
                                             : RotatePageList(lib, id, {1}, 90);
                    }).done);
        // The slot goes up by one with each edit, so the opened state is slot 0.
        EXPECT_EQ(doc.Snapshots()->CurrentSlot(), edit + 1);
    }
    // Five of the ten rounds (0, 2, 4, 6, 8) delete a page: 12 - 5 = 7.
    EXPECT_EQ(Shown().size(), 7u);
    int undone = 0;
    // Runs until undo is refused, so the count shows that all ten steps were kept and no more.
    while (doc.UndoDocumentEdit()) {
        ++undone;
    }
    EXPECT_EQ(undone, 10);
    EXPECT_FALSE(doc.Snapshots()->CanUndo());
    EXPECT_EQ(Shown(), original);
    EXPECT_EQ(doc.SourceDocument()->PageCount(), 12);
    // A new edit after Undo drops the Redo steps.
    ASSERT_TRUE(doc.RedoDocumentEdit());
    ASSERT_TRUE(
        Edit([](PdfEditLibrary& lib, int id) { return InsertBlankPages(lib, id, 1, 1); }).done);
    // One step was redone, so nine were still waiting; the new edit discards them.
    EXPECT_FALSE(doc.Snapshots()->CanRedo());
    // Redoing the first deletion leaves 11 pages, and the blank page makes 12 again.
    EXPECT_EQ(doc.SourceDocument()->PageCount(), 12);
}

TEST_F(PageEditsTest, SaveAsWritesTheEditedDocumentToANewName) {
    Open(3);
    ASSERT_TRUE(
        Edit([](PdfEditLibrary& lib, int id) { return RotatePageList(lib, id, {2}, 90); }).done);
    EXPECT_TRUE(doc.IsModified());
    const std::filesystem::path target = folder / "new name.pdf";
    ASSERT_TRUE(doc.OnSaveDocument(target));
    // Saving under a new name clears the modified state and makes the target the document's path
    // from then on.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Path(), target);
    const std::vector<PageSeen> saved = PagesOf(target);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[1].rotate, 90);
    // The file it was opened from stays as it was.
    EXPECT_EQ(PagesOf(file), Plain({1, 2, 3}));
    // Nothing is left beside the target.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++entries;
    }
    // The opened doc.pdf and the saved "new name.pdf"; a temporary file left in this folder would
    // raise the count.
    EXPECT_EQ(entries, 2);
}

// A protected file keeps its encryption when it is saved, also after Undo; the snapshots the
// viewer reads from stay unencrypted.
TEST_F(PageEditsTest, AnEncryptedFileIsSavedEncryptedAndItsSnapshotsAreNot) {
    const std::filesystem::path plain = folder / "plain.pdf";
    T::WritePagesPdf(plain, 3, 612);
    file = folder / "locked.pdf";
    // Encrypts the plain file with qpdf before opening it. With AES switched off, 128-bit
    // encryption means RC4, which qpdf accepts only with the weak-crypto option.
    const Testing::ProgramRun made =
        Testing::RunProgram({"qpdf", "--allow-weak-crypto", "--encrypt", "", "owner", "128",
                             "--use-aes=n", "--", plain.string(), file.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ASSERT_TRUE(doc.OnOpenDocument(file));
    const auto encrypted = [](const std::filesystem::path& path) {
        const Testing::ProgramRun shown =
            Testing::RunProgram({"qpdf", "--show-encryption", path.string()});
        // qpdf reports a plain file with the words "not encrypted"; output without them counts as
        // encrypted.
        return shown.out.find("not encrypted") == std::string::npos;
    };
    ASSERT_TRUE(
        Edit([](PdfEditLibrary& lib, int id) { return RotatePageList(lib, id, {2}, 90); }).done);
    EXPECT_FALSE(encrypted(doc.CurrentFile()));
    // Save over the file it was opened from.
    ASSERT_TRUE(doc.OnSaveDocument(file));
    EXPECT_TRUE(encrypted(file));
    // The saved file has to carry the edit as well as the encryption.
    EXPECT_EQ(PagesOf(file)[1].rotate, 90);
    ASSERT_TRUE(
        Edit([](PdfEditLibrary& lib, int id) { return RotatePageList(lib, id, {3}, 90); }).done);
    // Saving over the opened file must not make later snapshots encrypted.
    EXPECT_FALSE(encrypted(doc.CurrentFile()));
    // The two undos take back both rotations, although the document was saved between them.
    ASSERT_TRUE(doc.UndoDocumentEdit());
    ASSERT_TRUE(doc.UndoDocumentEdit());
    const std::filesystem::path copy = folder / "copy.pdf";
    ASSERT_TRUE(doc.OnSaveDocument(copy));
    // The state being saved comes from an unencrypted snapshot, yet the copy must be encrypted
    // like the opened file.
    EXPECT_TRUE(encrypted(copy));
    EXPECT_EQ(PagesOf(copy), Plain({1, 2, 3}));
    // Editing goes on from the shown state.
    ASSERT_TRUE(
        Edit([](PdfEditLibrary& lib, int id) { return DeletePageList(lib, id, {1}); }).done);
    EXPECT_EQ(Shown(), Plain({2, 3}));
    EXPECT_FALSE(encrypted(doc.CurrentFile()));
}

// The crop box as pdfinfo -box reads it: left, bottom, right, top in points.
std::vector<double> CropBoxOf(const std::filesystem::path& file, int page) {
    const Testing::ProgramRun run = Testing::RunProgram(
        {"pdfinfo", "-box", "-f", std::to_string(page), "-l", std::to_string(page), file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // pdfinfo right-aligns the page number, so it is padded to five characters here: page 1 gives
    // "Page", four spaces, then "1 CropBox:".
    const std::string label = "Page" + std::string(5 - std::to_string(page).size(), ' ') +
                              std::to_string(page) + " CropBox:";
    std::vector<double> box;
    if (const std::size_t at = run.out.find(label); at != std::string::npos) {
        std::istringstream numbers(run.out.substr(at + label.size()));
        double value = 0;
        // Stops after four numbers or at the first thing that is not a number. Without the label
        // the result stays empty and the caller's comparison fails.
        while (box.size() < 4 && numbers >> value) {
            box.push_back(value);
        }
    }
    return box;
}

TEST_F(PageEditsTest, CropMarginsFollowThePagesRotation) {
    // The rectangle on the unrotated page (left, top, right, bottom from its top-left corner).
    struct CropCase {
        int rotation;
        std::array<double, 4> rectangle;
    } cases[] = {{0, {10, 20, 500, 700}},
                 {90, {20, 292, 700, 782}},
                 {180, {112, 92, 602, 772}},
                 {270, {-88, 10, 592, 500}},
                 {45, {0, 0, 0, 0}}};
    const S_CropMargins margins{10, 20, 500, 700, false};
    // CropRectangle does not clamp to the page: at 270 degrees the shown page is only 612 high, so
    // the bottom margin of 700 gives left 612 - 700 = -88. All values are whole numbers, so
    // comparing doubles exactly works.
    for (const CropCase& test : cases) {
        EXPECT_EQ(CropRectangle(margins, 612, 792, test.rotation), test.rectangle) << test.rotation;
    }

    // Square pages, so the margins fit the turned page too.
    Open(3, 792);
    ASSERT_TRUE(
        Edit([](PdfEditLibrary& lib, int id) { return RotatePageList(lib, id, {2}, 90); }).done);
    ASSERT_TRUE(Edit([&](PdfEditLibrary& lib, int id) {
                    return CropPageList(lib, id, {1, 2}, margins);
                }).done);
    // (10, 20, 490, 680) from the top-left corner on the plain page, (20, 292, 680, 490) on the
    // turned one.
    EXPECT_EQ(CropBoxOf(doc.CurrentFile(), 1), (std::vector<double>{10, 92, 500, 772}));
    // A PDF box counts from the bottom of the page. Page 2's rectangle 20, 292, 700, 782 therefore
    // has its bottom at 792 - 782 = 10 and its top at 792 - 292 = 500.
    const std::vector<double> turned = CropBoxOf(doc.CurrentFile(), 2);
    EXPECT_EQ(turned, (std::vector<double>{20, 10, 700, 500}));
    // As the crop box call takes it (left, top from the page's top, width, height).
    ASSERT_EQ(turned.size(), 4u);
    EXPECT_EQ((std::array<double, 4>{turned[0], 792 - turned[3], turned[2] - turned[0],
                                     turned[3] - turned[1]}),
              (std::array<double, 4>{20, 292, 680, 490}));
    // Page 3 was not in the list, so its crop box is still the whole page.
    EXPECT_EQ(CropBoxOf(doc.CurrentFile(), 3), (std::vector<double>{0, 0, 792, 792}));
    EXPECT_TRUE(T::QpdfCheckPasses(doc.CurrentFile()));
    // Relative to the crop box just set: 10 more from the left and top of page 1.
    ASSERT_TRUE(Edit([](PdfEditLibrary& lib, int id) {
                    return CropPageList(lib, id, {1}, {10, 10, 1000, 1000, true});
                }).done);
    // The left edge moves from 10 to 20 and the top from 20 to 30, which is 792 - 30 = 762 from
    // the bottom. The margins of 1000 are held at the old right and bottom edges, so 500 and 92
    // stay.
    EXPECT_EQ(CropBoxOf(doc.CurrentFile(), 1), (std::vector<double>{20, 92, 500, 762}));
    // Margins that leave nothing are refused and the boxes stay.
    const S_EditResult empty = Edit([](PdfEditLibrary& lib, int id) {
        // The right edge lies left of the left edge, so the width would be 200 - 300 = -100.
        return CropPageList(lib, id, {3}, {300, 0, 200, 792, false});
    });
    EXPECT_FALSE(empty.done);
    EXPECT_NE(empty.reason.find(u"page 3"), std::u16string::npos);
    EXPECT_EQ(library.Unit(), Platform::PdfEdit::MeasureUnit::Points);
}

} // namespace
} // namespace Vantrel::QST
