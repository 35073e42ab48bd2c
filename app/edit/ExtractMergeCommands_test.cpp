// Extract PDF and Merge PDF from their dialogs in the started viewer: the pages, their order
// and the files written, read back with qpdf and pdftotext.
#include "app/edit/CDlgExtractPage.h"
#include "app/edit/CDlgMerge.h"
#include "app/edit/EditCommandsFixture.h"
#include "app/edit/EditFlow.h"
#include "app/edit/PageEdits.h"
#include "app/shell/ShellCommands.h"
#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ViewerDocuments.h"
#include "common/TempFolder.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <unistd.h>

namespace Vantrel::QST {
namespace {

namespace T = Testing::PdfEdit;

// The numbers the pages show ("Page n"), as pdftotext reads them.
std::vector<int> PageNumbers(const std::filesystem::path& file) {
    EXPECT_TRUE(T::QpdfCheckPasses(file)) << file;
    const std::size_t count = T::ArraySize(T::Get(T::QpdfJson(file), "pages"));
    std::vector<int> numbers;
    for (int page = 1; page <= static_cast<int>(count); ++page) {
        const std::string text = T::PdfText(file, page, page);
        const std::size_t at = text.find("Page ");
        numbers.push_back(at == std::string::npos ? 0 : std::stoi(text.substr(at + 5)));
    }
    return numbers;
}

// What the private temporary folder holds of this process's command files.
int CommandTempFiles() {
    int count = 0;
    const std::string mark = "qst" + Common::ProcessTag();
    for (const auto& entry : std::filesystem::directory_iterator(Common::GetTempFolder())) {
        count += entry.path().filename().string().starts_with(mark) ? 1 : 0;
    }
    return count;
}

QString ActiveTitle(QMdiArea& tabs) {
    return tabs.activeSubWindow() != nullptr ? tabs.activeSubWindow()->windowTitle() : QString();
}

TEST_F(EditCommandsTest, ExtractOpensTheChosenPagesUntitledOrSplitsThemIntoNumberedFiles) {
    const std::filesystem::path file = folder / "Report.pdf";
    Testing::WriteNumberedPdf(file, 5);
    C_PDF_View* source = Open(file);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(Enabled(Command::kExtractPdf));

    // "5,2-3" opens a new untitled window with pages 5, 2, 3 in that order.
    Run(Command::kExtractPdf, [](QDialog& dialog) {
        auto& extract = static_cast<CDlgExtractPage&>(dialog);
        extract.SetListText(QStringLiteral("5,2-3"));
        Shot(dialog, "extract-dialog");
        dialog.accept();
    });
    ASSERT_EQ(TabCount(), 2);
    C_PDF_View* extracted = ActivePdfView();
    ASSERT_NE(extracted, source);
    EXPECT_EQ(ActiveTitle(Tabs()), QStringLiteral("Untitled"));
    EXPECT_TRUE(extracted->Doc().Path().empty());
    EXPECT_TRUE(extracted->Doc().IsModified());
    EXPECT_TRUE(Enabled(Command::kSavePdf));
    EXPECT_EQ(PageNumbers(extracted->Doc().CurrentFile()), (std::vector<int>{5, 2, 3}));
    EXPECT_EQ(extracted->PageCount(), 3);
    EXPECT_EQ(CommandTempFiles(), 0);
    // The source is as it was.
    EXPECT_EQ(source->PageCount(), 5);
    EXPECT_FALSE(source->Doc().IsModified());

    // Split every 2 pages of all 5 into Report001.pdf .. Report003.pdf in the document's
    // folder (the dialog's defaults).
    Tabs().setActiveSubWindow(Tabs().subWindowList().front());
    ASSERT_EQ(ActivePdfView(), source);
    Run(Command::kExtractPdf, [](QDialog& dialog) {
        auto& extract = static_cast<CDlgExtractPage&>(dialog);
        extract.SetRangeMode(PageRangeMode::AllPages);
        extract.SetSplit(true);
        extract.SetPagesPerFile(2);
        Shot(dialog, "split-dialog");
        dialog.accept();
    });
    EXPECT_EQ(PageNumbers(folder / "Report001.pdf"), (std::vector<int>{1, 2}));
    EXPECT_EQ(PageNumbers(folder / "Report002.pdf"), (std::vector<int>{3, 4}));
    EXPECT_EQ(PageNumbers(folder / "Report003.pdf"), (std::vector<int>{5}));
    EXPECT_EQ(TabCount(), 2);

    // One file per section of "1-3,5" under another prefix, deleting what was taken: the
    // document keeps page 4 only (nothing is left to stop at).
    Run(Command::kExtractPdf, [](QDialog& dialog) {
        auto& extract = static_cast<CDlgExtractPage&>(dialog);
        extract.SetListText(QStringLiteral("1-3,5"));
        extract.SetSplit(true);
        extract.SetSplitMode(1);
        extract.SetPrefix(QStringLiteral("Part"));
        extract.SetDeleteAfter(true);
        dialog.accept();
    });
    EXPECT_EQ(PageNumbers(folder / "Part001.pdf"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PageNumbers(folder / "Part002.pdf"), (std::vector<int>{5}));
    EXPECT_EQ(PageNumbers(source->Doc().CurrentFile()), (std::vector<int>{4}));
    EXPECT_TRUE(Enabled(Command::kUndoEdit));
    Run(Command::kUndoEdit);
    EXPECT_EQ(source->PageCount(), 5);

    // The same split again would write over Part001.pdf: refused, told, nothing written.
    const auto written = std::filesystem::last_write_time(folder / "Part001.pdf");
    AnswerMessages(QStringLiteral("ok"), QStringLiteral("Extract/Split Pages"));
    Run(Command::kExtractPdf, [](QDialog& dialog) {
        auto& extract = static_cast<CDlgExtractPage&>(dialog);
        extract.SetListText(QStringLiteral("1-3,5"));
        extract.SetSplit(true);
        extract.SetSplitMode(1);
        extract.SetPrefix(QStringLiteral("Part"));
        extract.SetDeleteAfter(true);
        dialog.accept();
    });
    EXPECT_NE(LastDialogText().find("Part001.pdf"), std::string::npos) << LastDialogText();
    EXPECT_EQ(std::filesystem::last_write_time(folder / "Part001.pdf"), written);
    EXPECT_EQ(source->PageCount(), 5);

    // Every page taken and deleted: the last one stays, with the message.
    Run(Command::kExtractPdf, [](QDialog& dialog) {
        auto& extract = static_cast<CDlgExtractPage&>(dialog);
        extract.SetRangeMode(PageRangeMode::AllPages);
        extract.SetDeleteAfter(true);
        dialog.accept();
    });
    EXPECT_NE(LastDialogText().find("Only one page is left"), std::string::npos);
    EXPECT_EQ(PageNumbers(source->Doc().CurrentFile()), (std::vector<int>{1}));
}

TEST_F(EditCommandsTest, AMergeTakesTheUnsavedEditsAndOpensAsADocument) {
    std::filesystem::create_directory(folder / "docs");
    const std::filesystem::path first = folder / "docs" / "first.pdf";
    const std::filesystem::path second = folder / "second.pdf";
    Testing::WriteNumberedPdf(first, 3);
    Testing::WriteNumberedPdf(second, 2);
    C_PDF_View* one = Open(first);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(Open(second), nullptr);
    Tabs().setActiveSubWindow(Tabs().subWindowList().front());
    // An unsaved edit of the first: its page 2 goes.
    ASSERT_TRUE(ApplyDocumentEdit(one->Doc(), [](PdfEditLibrary& library, int id) {
                    return DeletePageList(library, id, {2});
                }).done);
    const auto before = std::filesystem::last_write_time(first);

    // first, second, first into "Joined": written beside the first file and opened.
    Run(Command::kMergePdf, [](QDialog& dialog) {
        auto& merge = static_cast<CDlgMerge&>(dialog);
        for (const int row : {0, 1, 0}) {
            merge.SelectOpen(row);
            merge.AddSelected();
        }
        merge.SetTargetText(QStringLiteral("Joined"));
        Shot(dialog, "merge-dialog");
        dialog.accept();
    });
    const std::filesystem::path joined = folder / "docs" / "Joined.pdf";
    EXPECT_EQ(PageNumbers(joined), (std::vector<int>{1, 3, 1, 2, 1, 3}));
    ASSERT_EQ(TabCount(), 3);
    EXPECT_EQ(ActiveTitle(Tabs()), QStringLiteral("Joined.pdf"));
    EXPECT_EQ(ActivePdfView()->Doc().Path(), joined);
    EXPECT_EQ(std::filesystem::last_write_time(first), before);

    // Without a target the merge opens untitled and its temporary file is gone; the list's
    // order is the one arranged (second moved up).
    Run(Command::kMergePdf, [](QDialog& dialog) {
        auto& merge = static_cast<CDlgMerge&>(dialog);
        merge.SelectOpen(0);
        merge.AddSelected();
        merge.SelectOpen(1);
        merge.AddSelected();
        merge.MoveSelected(-1);
        dialog.accept();
    });
    ASSERT_EQ(TabCount(), 4);
    EXPECT_EQ(ActiveTitle(Tabs()), QStringLiteral("Untitled"));
    EXPECT_EQ(PageNumbers(ActivePdfView()->Doc().CurrentFile()), (std::vector<int>{1, 2, 1, 3}));
    EXPECT_EQ(CommandTempFiles(), 0);

    // A target that names one of the merged files is refused and nothing is written.
    AnswerMessages(QStringLiteral("ok"), QStringLiteral("Merge PDF Files"));
    Run(Command::kMergePdf, [&](QDialog& dialog) {
        auto& merge = static_cast<CDlgMerge&>(dialog);
        merge.SelectOpen(0);
        merge.AddSelected();
        merge.SelectOpen(1);
        merge.AddSelected();
        merge.SetTargetText(QString::fromStdString(second.string()));
        dialog.accept();
    });
    EXPECT_NE(LastDialogText().find("is made from"), std::string::npos) << LastDialogText();
    EXPECT_EQ(PageNumbers(second), (std::vector<int>{1, 2}));
    EXPECT_EQ(TabCount(), 4);
}

TEST(CDlgMergeTest, TheListsButtonsAndTheTargetName) {
    CDlgMerge dialog(nullptr, {QStringLiteral("/a/one.pdf"), QStringLiteral("Untitled")});
    const QStringList names{QStringLiteral("Untitled"), QStringLiteral("/a/one.pdf")};
    struct TargetCase {
        const char* typed;
        std::filesystem::path target;
    } targets[] = {{"", ""},
                   {"Joined", "/a/Joined.pdf"},
                   {"Joined.PDF", "/a/Joined.PDF"},
                   {"/b/c", "/b/c.pdf"},
                   {"x.pdf.txt", "/a/x.pdf.txt.pdf"}};
    for (const TargetCase& test : targets) {
        EXPECT_EQ(NormaliseTargetPath(QString::fromUtf8(test.typed), names, "/home"), test.target)
            << test.typed;
    }
    EXPECT_EQ(NormaliseTargetPath(QStringLiteral("J"), {QStringLiteral("Untitled")}, "/home"),
              "/home/J.pdf");
}

} // namespace
} // namespace Vantrel::QST
