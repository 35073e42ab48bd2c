#include "app/shell/ShellCommands.h"
#include "app/tools/BookmarkEdits.h"
#include "app/tools/CDlgBookmark.h"
#include "app/tools/ToolCommandsFixture.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "tests/fixtures/RunProgram.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <fstream>

namespace Vantrel::QST {
namespace {

void Type(QDialog& dialog, int id, const QString& text) {
    dialog.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(id))->setText(text);
}

TEST(BookmarkNames, AreBoundedAndWithoutFolders) {
    EXPECT_EQ(LeadingPageNumber(u"12abc"), 12);
    EXPECT_EQ(LeadingPageNumber(u"abc"), 0);
    EXPECT_EQ(LeadingPageNumber(u"99999999999"), 0);
    EXPECT_EQ(AttachmentName("/home/a/notes.txt"), u"notes.txt");
    EXPECT_EQ(AttachmentName("/home/a/..\\..\\evil.txt"), u"evil.txt");
    EXPECT_EQ(AttachmentName("/"), u"attachment");
}

TEST_F(ToolCommandsTest, BookmarksAreAddedEditedAndRemovedInTheDialog) {
    const std::filesystem::path file = folder / "five.pdf";
    Testing::WriteNumberedPdf(file, 5);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    AnswerMessages(QStringLiteral("ok"), QStringLiteral("Bookmarks"));
    Run(Command::kAddBookmark, [](QDialog& dialog) {
        auto& bookmarks = static_cast<CDlgBookmark&>(dialog);
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ctl1779"));
        // Three new lines are Bookmark1..3 whatever they were called.
        bookmarks.NewBookmark();
        Type(dialog, 1781, QStringLiteral("3"));
        bookmarks.SaveOrEditItem();
        bookmarks.NewBookmark();
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("ctl1783"))->text(),
                  QStringLiteral("Bookmark2"));
        dialog.findChild<QComboBox*>(QStringLiteral("ctl1780"))->setCurrentIndex(1);
        Type(dialog, 1782, QStringLiteral("https://example.invalid/"));
        bookmarks.SaveOrEditItem();
        bookmarks.NewBookmark();
        // A new line keeps the type chosen last.
        dialog.findChild<QComboBox*>(QStringLiteral("ctl1780"))->setCurrentIndex(0);
        Type(dialog, 1781, QStringLiteral("6"));
        bookmarks.SaveOrEditItem();
        bookmarks.NewBookmark();
        Type(dialog, 1783, QStringLiteral("Gone"));
        bookmarks.SaveOrEditItem();
        ASSERT_EQ(list->topLevelItemCount(), 4);
        EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("Bookmark3"));
        // Edit the first line in place.
        list->setCurrentItem(list->topLevelItem(0));
        bookmarks.SaveOrEditItem(); // Edit Item
        Type(dialog, 1783, QStringLiteral("Chapter"));
        bookmarks.SaveOrEditItem(); // Save Item
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Chapter"));
        EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("3"));
        // Remove the last line.
        list->setCurrentItem(list->topLevelItem(3));
        bookmarks.RemoveSelected();
        EXPECT_EQ(list->topLevelItemCount(), 3);
        Shot(dialog, "bookmarks-dialog");
        dialog.accept();
    });
    // Page 6 of 5 was told and left out; the others are in the file's outline.
    EXPECT_NE(LastDialogText().find("Can't create Bookmark3: Destinate page 6"), std::string::npos)
        << LastDialogText();
    const Testing::ProgramRun json = Testing::RunProgram(
        {"qpdf", "--json", "--json-key=outlines", view->Doc().CurrentFile().string()});
    EXPECT_NE(json.out.find("\"title\": \"Chapter\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"destpageposfrom1\": 3"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"title\": \"Bookmark2\""), std::string::npos) << json.out;
    EXPECT_EQ(json.out.find("Bookmark3"), std::string::npos) << json.out;
    EXPECT_EQ(json.out.find("Gone"), std::string::npos) << json.out;
    EXPECT_TRUE(view->Doc().IsModified());
}

TEST_F(ToolCommandsTest, AttachFileStoresTheNameWithoutFolders) {
    const std::filesystem::path file = folder / "two.pdf";
    Testing::WriteNumberedPdf(file, 2);
    const std::filesystem::path attached = folder / "notes.txt";
    std::ofstream(attached) << "attached text\n";
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    responder.Answer(QString::fromStdString(attached.string()));
    Run(Command::kAttachFile);
    const Testing::ProgramRun list =
        Testing::RunProgram({"qpdf", "--list-attachments", view->Doc().CurrentFile().string()});
    EXPECT_NE(list.out.find("notes.txt ->"), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find(attached.parent_path().string()), std::string::npos) << list.out;
    EXPECT_EQ(view->PageCount(), 2);
    EXPECT_TRUE(view->Doc().IsModified());
}

} // namespace
} // namespace Vantrel::QST
