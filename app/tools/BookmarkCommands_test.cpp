/*
 * Drives the bookmark and attachment commands as a user would, through the dialogs and the side
 * panels, and then checks the resulting PDF. Answers for message boxes and prompts are queued
 * before the command runs, because Run comes back only after its dialogs have closed. The edited
 * file is inspected with the separate program qpdf or with JSON helpers, so the results do not
 * rest on the editing code's own view of them. CurrentFile is asked for again after each edit, as
 * it names the file with the edits in it.
 */
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/tools/BookmarkEdits.h"
#include "app/tools/CDlgBookmark.h"
#include "app/tools/ToolCommandsFixture.h"
#include "app/view/CAttachmentsViewDlgBar.h"
#include "app/view/CBookmarksViewDlgBar.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/RunProgram.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <fstream>

namespace Vantrel::QST {
namespace {

// Finds the field by its object name, "ctl" followed by the control number. There is no null
// check, so a wrong number crashes the test instead of failing it.
void Type(QDialog& dialog, int id, const QString& text) {
    dialog.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(id))->setText(text);
}

TEST(BookmarkNames, AreBoundedAndWithoutFolders) {
    // Digits are read up to the first other character, so "12abc" gives 12.
    EXPECT_EQ(LeadingPageNumber(u"12abc"), 12);
    EXPECT_EQ(LeadingPageNumber(u"abc"), 0);
    // A number too large for a 32-bit int gives 0, the same as no number, and not a wrapped value.
    EXPECT_EQ(LeadingPageNumber(u"99999999999"), 0);
    EXPECT_EQ(AttachmentName("/home/a/notes.txt"), u"notes.txt");
    // The backslash counts as a folder separator too, although on Linux it is an ordinary
    // character in a file name.
    EXPECT_EQ(AttachmentName("/home/a/..\\..\\evil.txt"), u"evil.txt");
    // A path without a file name still gets a usable name.
    EXPECT_EQ(AttachmentName("/"), u"attachment");
}

TEST_F(ToolCommandsTest, BookmarksAreAddedEditedAndRemovedInTheDialog) {
    const std::filesystem::path file = folder / "five.pdf";
    Testing::WriteNumberedPdf(file, 5);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    // Prepares the answer for the message about the refused bookmark, which comes up after the
    // dialog is accepted but still inside Run.
    AnswerMessages(QStringLiteral("ok"), QStringLiteral("Bookmarks"));
    Run(Command::kAddBookmark, [](QDialog& dialog) {
        auto& bookmarks = static_cast<CDlgBookmark&>(dialog);
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ctl1779"));
        // Three new lines are Bookmark1..3 whatever they were called.
        bookmarks.NewBookmark();
        // Control 1781 takes the target page, 1783 the title, 1782 the web address, and 1780
        // chooses between page (0) and address (1).
        Type(dialog, 1781, QStringLiteral("3"));
        bookmarks.SaveOrEditItem();
        bookmarks.NewBookmark();
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("ctl1783"))->text(),
                  QStringLiteral("Bookmark2"));
        // The second bookmark leads to an address, so it needs no page number.
        dialog.findChild<QComboBox*>(QStringLiteral("ctl1780"))->setCurrentIndex(1);
        Type(dialog, 1782, QStringLiteral("https://example.invalid/"));
        bookmarks.SaveOrEditItem();
        bookmarks.NewBookmark();
        // A new line keeps the type chosen last.
        dialog.findChild<QComboBox*>(QStringLiteral("ctl1780"))->setCurrentIndex(0);
        // One page past the end of the five-page file. The dialog still accepts the line; the
        // refusal comes when the bookmarks are made.
        Type(dialog, 1781, QStringLiteral("6"));
        bookmarks.SaveOrEditItem();
        bookmarks.NewBookmark();
        // The only new line given its own title before it is saved, so that its absence can be
        // checked in the file later.
        Type(dialog, 1783, QStringLiteral("Gone"));
        bookmarks.SaveOrEditItem();
        ASSERT_EQ(list->topLevelItemCount(), 4);
        EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("Bookmark3"));
        // Edit the first line in place.
        list->setCurrentItem(list->topLevelItem(0));
        // SaveOrEditItem does two jobs: on a selected saved line the first call opens it for
        // editing, and the next one stores the changed fields.
        bookmarks.SaveOrEditItem(); // Edit Item
        Type(dialog, 1783, QStringLiteral("Chapter"));
        bookmarks.SaveOrEditItem(); // Save Item
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Chapter"));
        // Changing the title must leave the target page 3 as it was.
        EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("3"));
        // Remove the last line.
        list->setCurrentItem(list->topLevelItem(3));
        // Removes "Gone", the fourth line, before the dialog is accepted, so it never reaches the
        // document.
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
    // The title comes from the in-place edit and the page from the first entry, so both parts of
    // the line reached the outline.
    EXPECT_NE(json.out.find("\"title\": \"Chapter\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"destpageposfrom1\": 3"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"title\": \"Bookmark2\""), std::string::npos) << json.out;
    // Neither the refused bookmark nor the removed one may leave a trace in the outline.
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
    // This answers the file dialog with the path to attach.
    responder.Answer(QString::fromStdString(attached.string()));
    Run(Command::kAttachFile);
    const Testing::ProgramRun list =
        Testing::RunProgram({"qpdf", "--list-attachments", view->Doc().CurrentFile().string()});
    // qpdf prints each attachment as its name followed by an arrow, so this matches the stored
    // name and not just any mention of it.
    EXPECT_NE(list.out.find("notes.txt ->"), std::string::npos) << list.out;
    // The folder must not appear anywhere in the listing, whichever field it might have been
    // written to.
    EXPECT_EQ(list.out.find(attached.parent_path().string()), std::string::npos) << list.out;
    // Attaching a file changes the document but adds no page.
    EXPECT_EQ(view->PageCount(), 2);
    EXPECT_TRUE(view->Doc().IsModified());
}

// Three pages with the bookmarks One, Two (Two.a) and Three and the attachments a.txt and
// b.txt, as a file from elsewhere holds them.
void WriteMarkedPdf(const std::filesystem::path& folder, const std::filesystem::path& file) {
    // One and Two are written directly into the PDF with page targets; the rest is added through
    // the library below.
    Testing::WriteNumberedPdf(folder / "plain.pdf", 3,
                              {{"One", "/Dest [PAGE1 /Fit]"}, {"Two", "/Dest [PAGE2 /Fit]"}});
    std::ofstream(folder / "a.txt") << "first\n";
    std::ofstream(folder / "b.txt") << "second\n";
    Platform::PdfEdit::PdfEditLibrary library;
    ASSERT_NE(library.LoadFromFile(folder / "plain.pdf"), 0);
    // The first argument is the parent. FirstOutline(0) is One and the next outline after it is
    // Two, so the new entry becomes a child of Two.
    ASSERT_NE(library.NewOutline(library.NextOutline(library.FirstOutline(0)), u"Two.a"), 0);
    // Parent 0 means the top level, which puts Three beside One and Two.
    ASSERT_NE(library.NewOutline(0, u"Three"), 0);
    ASSERT_NE(library.EmbedFile(u"a.txt", folder / "a.txt", u""), 0);
    ASSERT_NE(library.EmbedFile(u"b.txt", folder / "b.txt", u""), 0);
    ASSERT_EQ(library.SaveToFile(file), 1);
}

TEST_F(ToolCommandsTest, BookmarksAndAttachmentsOfTheFileAreChangedFromTheirPanels) {
    const std::filesystem::path file = folder / "marked.pdf";
    WriteMarkedPdf(folder.Path(), file);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    C_QST_Frame& frame = *application->Frame();
    Run(Command::kShowBookmarks);
    auto* bookmarks =
        dynamic_cast<CBookmarksViewDlgBar*>(frame.SideBars().MadePanel(kBookmarksPanel));
    ASSERT_NE(bookmarks, nullptr);
    QTreeWidgetItem* root = bookmarks->Tree().topLevelItem(0);
    // The tree has a single top line for the file itself, with the three top-level bookmarks below
    // it; Two.a is not counted here.
    ASSERT_EQ(root->childCount(), 3);
    // Nothing is selected yet, so there is nothing to rename.
    EXPECT_FALSE(Enabled(Command::kRenameBookmark));
    bookmarks->Tree().setCurrentItem(root);
    EXPECT_FALSE(Enabled(Command::kDeleteBookmark)); // the file's own line

    // Rename Two, then delete the bookmark under it.
    bookmarks->Tree().setCurrentItem(root->child(1));
    EXPECT_TRUE(Enabled(Command::kRenameBookmark));
    // Answers the prompt for the new title.
    responder.Answer(QStringLiteral("Second"));
    Run(Command::kRenameBookmark);
    // The root is fetched again because the panel may be filled anew after an edit, and the old
    // item pointer would then dangle.
    root = bookmarks->Tree().topLevelItem(0);
    ASSERT_EQ(root->child(1)->text(0), QStringLiteral("Second"));
    root->child(1)->setExpanded(true);
    ASSERT_EQ(root->child(1)->childCount(), 1);
    bookmarks->Tree().setCurrentItem(root->child(1)->child(0));
    // Deleting asks for confirmation first.
    responder.Answer(QStringLiteral("yes"));
    Run(Command::kDeleteBookmark);
    {
        using namespace Testing::PdfEdit;
        const JSON outlines = Get(QpdfJson(view->Doc().CurrentFile()), "outlines");
        ASSERT_EQ(ArraySize(outlines), 3u);
        EXPECT_EQ(StringOf(Member(At(outlines, 0), "title")), "One");
        EXPECT_EQ(StringOf(Member(At(outlines, 1), "title")), "Second");
        // The renamed bookmark still leads to page 2, so only its title was changed.
        EXPECT_EQ(NumberOf(Member(At(outlines, 1), "destpageposfrom1")), 2);
        // Two.a is gone, while its parent and the bookmarks on both sides are still there.
        EXPECT_EQ(ArraySize(Get(At(outlines, 1), "kids")), 0u);
        EXPECT_EQ(StringOf(Member(At(outlines, 2), "title")), "Three");
    }
    EXPECT_TRUE(view->Doc().IsModified());

    Run(Command::kShowAttachments);
    auto* attachments =
        dynamic_cast<CAttachmentsViewDlgBar*>(frame.SideBars().MadePanel(kAttachmentsPanel));
    ASSERT_NE(attachments, nullptr);
    QListWidget& list = attachments->List();
    ASSERT_EQ(list.count(), 2);
    // As with the bookmarks, the command stays disabled until a line is selected.
    EXPECT_FALSE(Enabled(Command::kRemoveAttachment));
    // A typed name loses its folders.
    list.setCurrentRow(1);
    ASSERT_EQ(list.currentItem()->text(), QStringLiteral("b.txt"));
    // Mixes both kinds of separator: ".." and "docs" are dropped and c.txt remains.
    responder.Answer(QStringLiteral("..\\docs/c.txt"));
    Run(Command::kRenameAttachment);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("c.txt"));
    // A name another attachment has is refused and changes nothing.
    list.setCurrentRow(1);
    // Two answers are needed: the clashing name typed into the prompt, and "ok" for the message
    // that refuses it.
    AnswerMessages(QStringLiteral("ok"), QStringLiteral("Rename Attachment"));
    responder.Answer(QStringLiteral("a.txt"));
    Run(Command::kRenameAttachment);
    EXPECT_NE(LastDialogText().find("already named a.txt"), std::string::npos) << LastDialogText();
    // Row 0 is a.txt, which the refused rename has left in place.
    list.setCurrentRow(0);
    responder.Answer(QStringLiteral("yes"));
    Run(Command::kRemoveAttachment);
    Shot(*attachments, "attachments-panel-edits");
    ASSERT_EQ(list.count(), 1);
    const Testing::ProgramRun listed =
        Testing::RunProgram({"qpdf", "--list-attachments", view->Doc().CurrentFile().string()});
    // The text after the arrow is not known in advance, so it is copied from the output itself.
    // The comparison therefore holds when the listing starts with c.txt, which it would not if
    // a.txt were still listed first.
    EXPECT_EQ(listed.out, "c.txt -> " + listed.out.substr(listed.out.find(" -> ") + 4))
        << listed.out;
    // The contents of b.txt are now found under c.txt, so the rename kept the data.
    EXPECT_EQ(
        Testing::RunProgram({"qpdf", "--show-attachment=c.txt", view->Doc().CurrentFile().string()})
            .out,
        "second\n");
    // Undo gives the removed attachment back.
    Run(Command::kUndoEdit);
    // The file is listed again after the undo, so this checks the document and not only the panel.
    EXPECT_NE(
        Testing::RunProgram({"qpdf", "--list-attachments", view->Doc().CurrentFile().string()})
            .out.find("a.txt ->"),
        std::string::npos);
    // Only the removal is undone, and the panel has followed: a.txt is back beside c.txt.
    EXPECT_EQ(list.count(), 2);
}

} // namespace
} // namespace Vantrel::QST
