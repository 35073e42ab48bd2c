#include "app/edit/ExtractMerge.h"

#include "app/edit/EditFlow.h"
#include "app/edit/PageEdits.h"
#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

namespace T = Testing::PdfEdit;

int PageCountOf(const std::filesystem::path& file) {
    return static_cast<int>(T::ArraySize(T::Get(T::QpdfJson(file), "pages")));
}

TEST(ExtractMergeTest, AMergeTakesTheUnsavedEditsAndNeverWritesOverItsInputs) {
    Testing::TempDir folder;
    const std::filesystem::path first = folder / "first.pdf";
    const std::filesystem::path second = folder / "second.pdf";
    T::WritePagesPdf(first, 3);
    T::WritePagesPdf(second, 2, 500, 700);
    PdfEditLibrary library;
    C_PDF_Doc one(&library, {});
    C_PDF_Doc two(&library, {});
    ASSERT_TRUE(one.OnOpenDocument(first));
    ASSERT_TRUE(two.OnOpenDocument(second));
    // An unsaved edit of the first: its page 2 goes.
    ASSERT_TRUE(ApplyDocumentEdit(one, [](PdfEditLibrary& lib, int id) {
                    return DeletePageList(lib, id, {2});
                }).done);
    const std::vector<S_MergeInput> inputs{{one.CurrentFile(), one.Path()},
                                           {two.CurrentFile(), two.Path()},
                                           {one.CurrentFile(), one.Path()}};
    const std::filesystem::path target = folder / "merged.pdf";
    ASSERT_EQ(MergeDocuments(library, inputs, target), u"");
    EXPECT_TRUE(T::QpdfCheckPasses(target));
    EXPECT_EQ(PageCountOf(target), 2 + 2 + 2);
    EXPECT_NE(T::PdfText(target, 2, 2).find("Page 3"), std::string::npos);
    EXPECT_NE(T::PdfText(target, 3, 3).find("Page 1"), std::string::npos);

    // Over an input (its file or its snapshot, also by another spelling of the path): refused.
    for (const std::filesystem::path& input :
         {first, folder.Path() / "." / "second.pdf", one.CurrentFile()}) {
        const std::u16string reason = MergeDocuments(library, inputs, input);
        EXPECT_NE(reason.find(u"cannot be written over"), std::u16string::npos) << input;
    }
    EXPECT_EQ(PageCountOf(first), 3);
    EXPECT_EQ(PageCountOf(second), 2);
    // A file that cannot be read: refused, nothing written.
    const std::filesystem::path missing = folder / "nothing.pdf";
    EXPECT_FALSE(MergeDocuments(library, {{first, first}, {missing, missing}}, folder / "never.pdf")
                     .empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "never.pdf"));
    EXPECT_FALSE(MergeDocuments(library, {{first, first}}, folder / "never.pdf").empty());
}

TEST(ExtractMergeTest, SplitFilesGetNumberedNamesThatNeverOverwrite) {
    Testing::TempDir folder;
    const std::filesystem::path file = folder / "seven.pdf";
    T::WritePagesPdf(file, 7);
    PdfEditLibrary library;
    ASSERT_NE(library.LoadFromFile(file), 0);
    const int id = library.SelectedDocument();

    const std::vector<std::vector<int>> groups = GroupPages({1, 2, 3, 4, 5, 6, 7}, 3);
    ASSERT_EQ(groups, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}, {7}}));
    const std::vector<std::filesystem::path> names = SplitFileNames(folder.Path(), "part", 3);
    EXPECT_EQ(names[2].filename(), "part003.pdf");
    ASSERT_EQ(SplitDocument(library, id, groups, names), u"");
    const int counts[] = {3, 3, 1};
    for (std::size_t k = 0; k < names.size(); ++k) {
        EXPECT_TRUE(T::QpdfCheckPasses(names[k]));
        EXPECT_EQ(PageCountOf(names[k]), counts[k]);
    }
    EXPECT_NE(T::PdfText(names[1], 1, 1).find("Page 4"), std::string::npos);

    // A second split onto the same names is refused before anything is written.
    const auto before = std::filesystem::last_write_time(names[0]);
    const std::u16string reason =
        SplitDocument(library, id, GroupPages({1, 2}, 1), SplitFileNames(folder.Path(), "part", 2));
    EXPECT_NE(reason.find(u"part001.pdf"), std::u16string::npos);
    EXPECT_EQ(std::filesystem::last_write_time(names[0]), before);
    EXPECT_EQ(PageCountOf(names[0]), 3);
    // The document itself is untouched.
    ASSERT_NE(library.SelectDocument(id), 0);
    EXPECT_EQ(library.PageCount(), 7);
}

TEST(ExtractMergeTest, ExtractedPagesKeepTheirOrderAndDeletingThemKeepsOnePage) {
    Testing::TempDir folder;
    const std::filesystem::path file = folder / "five.pdf";
    T::WritePagesPdf(file, 5);
    PdfEditLibrary library;
    ASSERT_NE(library.LoadFromFile(file), 0);
    const int id = library.SelectedDocument();
    const std::filesystem::path out = folder / "out.pdf";
    ASSERT_EQ(ExtractPagesToFile(library, id, {5, 2, 3}, out), u"");
    EXPECT_TRUE(T::QpdfCheckPasses(out));
    ASSERT_EQ(PageCountOf(out), 3);
    const int expected[] = {5, 2, 3};
    for (int page = 1; page <= 3; ++page) {
        EXPECT_NE(T::PdfText(out, page, page).find("Page " + std::to_string(expected[page - 1])),
                  std::string::npos);
    }
    // All pages chosen: the highest go first and the last one left stays.
    const S_DeleteExtracted deleted = DeleteExtractedPages(library, id, {3, 1, 2, 4, 5, 5});
    EXPECT_TRUE(deleted.reason.empty());
    EXPECT_TRUE(deleted.stoppedAtLastPage);
    ASSERT_NE(library.SelectDocument(id), 0);
    EXPECT_EQ(library.PageCount(), 1);
    EXPECT_TRUE(DeleteExtractedPages(library, id, {1}).stoppedAtLastPage);
}

} // namespace
} // namespace Vantrel::QST
