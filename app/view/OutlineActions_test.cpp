/*
 * Tests following outline entries and links in three layers. The plan is checked as a table of
 * inputs and results; outline entries and links are then run in a view on generated PDFs, with
 * effects that record calls instead of opening anything; last, the bookmarks panel is driven
 * through the frame and has to follow whichever document is active. The fixture's responder
 * supplies the answers for message boxes, so each answer is set before the action that raises its
 * box.
 */
#include "app/view/OutlineActions.h"

#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/view/CBookmarksViewDlgBar.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/testing/ViewerFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <fstream>

namespace Vantrel::QST {
namespace {

using Kind = S_OutlinePlan::Kind;

TEST(OutlinePlanTest, AddressesFilesAndLaunchesAreDecidedSafely) {
    Testing::TempDir folder;
    // The contents matter as well as the names: a launch is judged by what the file holds, so one
    // file starts with a PDF header and the other with a shell line.
    std::ofstream(folder / "Other Report.PDF") << "%PDF-1.4\n";
    std::ofstream(folder / "tool.sh") << "#!/bin/sh\necho hi\n";
    // Each case in the table gets this target, so the table also shows that an address, a refusal
    // or a launch does not turn into a jump because a page is set.
    const S_DocumentTarget page4{4, std::nullopt};
    struct Case {
        const char* what;
        DocumentActionKind action;
        std::string uri;
        Kind kind;
        std::filesystem::path file;
        bool askFirst;
    };
    const Case cases[] = {
        {"http", DocumentActionKind::Uri, "http://example.com/a", Kind::OpenAddress, {}, false},
        {"https any case",
         DocumentActionKind::Uri,
         "HTTPS://example.com",
         Kind::OpenAddress,
         {},
         false},
        {"mailto",
         DocumentActionKind::Uri,
         "mailto:someone@example.com",
         Kind::OpenAddress,
         {},
         false},
        {"script address",
         DocumentActionKind::Uri,
         "javascript:alert(1)",
         Kind::RefuseAddress,
         {},
         false},
        {"file address",
         DocumentActionKind::Uri,
         "file:///etc/passwd",
         Kind::RefuseAddress,
         {},
         false},
        {"program address",
         DocumentActionKind::Uri,
         "/usr/bin/xterm",
         Kind::RefuseAddress,
         {},
         false},
        {"GoToR keeps the case, relative to the document", DocumentActionKind::GoToRemote,
         "Other Report.PDF", Kind::OpenDocument, folder / "Other Report.PDF", false},
        {"GoToR without extension", DocumentActionKind::GoToRemote, "sub/annex", Kind::OpenDocument,
         folder / "sub/annex.pdf", false},
        {"GoToR absolute", DocumentActionKind::GoToRemote, "/srv/x.pdf", Kind::OpenDocument,
         "/srv/x.pdf", false},
        {"Launch of a document asks first", DocumentActionKind::Launch, "Other Report.PDF",
         Kind::OpenDocument, folder / "Other Report.PDF", true},
        {"Launch of a script is refused", DocumentActionKind::Launch, "tool.sh", Kind::RefuseLaunch,
         folder / "tool.sh", false},
        {"Launch of a program is refused", DocumentActionKind::Launch, "/bin/sh",
         Kind::RefuseLaunch, "/bin/sh", false},
        {"GoTo jumps", DocumentActionKind::GoTo, "", Kind::Jump, {}, false},
        {"a named action with a page jumps", DocumentActionKind::Other, "", Kind::Jump, {}, false},
    };
    for (const Case& c : cases) {
        const S_OutlinePlan plan = PlanOutlineAction(c.action, page4, c.uri, folder.Path());
        EXPECT_EQ(plan.kind, c.kind) << c.what;
        EXPECT_EQ(plan.file, c.file) << c.what;
        EXPECT_EQ(plan.askFirst, c.askFirst) << c.what;
    }
    EXPECT_EQ(PlanOutlineAction(DocumentActionKind::None, {}, "", folder.Path()).kind,
              Kind::Nothing);
}

class OutlineActionTest : public Testing::ViewerTest {};

TEST_F(OutlineActionTest, DestinationsJumpWithTopsFromTheBottomEdgeClamped) {
    const std::filesystem::path file = folder / "outline.pdf";
    // Tops are in PDF user space, measured up from the page's bottom edge (792 is the top).
    Testing::WriteNumberedPdf(file, 5,
                              {{"top of page 3", "/Dest [PAGE3 /XYZ 0 792 0]"},
                               {"bottom of page 3", "/Dest [PAGE3 /XYZ 0 0 null]"},
                               {"middle of page 4", "/Dest [PAGE4 /XYZ 306 396 0]"},
                               {"above page 2", "/Dest [PAGE2 /XYZ 0 5000 0]"},
                               {"below page 2", "/Dest [PAGE2 /XYZ -50 -300 0]"},
                               {"page 5 by a GoTo action", "/A << /S /GoTo /D [PAGE5 /Fit] >>"},
                               {"web", "/A << /S /URI /URI (https://example.com/q) >>"},
                               {"script", "/A << /S /Launch /F (run.sh) >>"}});
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    const std::vector<S_DocumentOutlineEntry> outline = view->Doc().SourceDocument()->Outline();
    ASSERT_EQ(outline.size(), 8u);

    // Collects addresses and paths in one list, so an unchanged size proves that neither effect
    // was called.
    std::vector<std::string> opened;
    S_OutlineEffects effects;
    effects.openAddress = [&opened](const std::string& address) { opened.push_back(address); };
    effects.openDocument = [&opened](const std::filesystem::path& path, const S_DocumentTarget&) {
        opened.push_back(path.string());
    };
    struct Jump {
        std::size_t entry;
        std::int32_t scrollPos;
        std::int32_t hScrollPos;
    };
    // The expected values put 21 scroll positions on a page: page 2 has 21 to 41, page 3 has 42 to
    // 62 and page 5 starts at 84. Page 4 starts at 63, so half way down its 792 points, at 396, is
    // 63 + 10 = 73. Tops of 5000 and -300 lie outside page 2 and stop at 21 and 41, its first and
    // last position. Across, 306 is half of 612 points and gives 10.
    const Jump jumps[] = {
        {0, 42, 0}, {1, 62, 0}, {2, 73, 10}, {3, 21, 0}, {4, 41, 0}, {5, 84, 10},
    };
    for (const Jump& jump : jumps) {
        SCOPED_TRACE(outline[jump.entry].title);
        ExecuteOutlineAction(*view, outline[jump.entry], effects);
        EXPECT_EQ(view->Scroll().scrollPos, jump.scrollPos);
        EXPECT_EQ(view->Scroll().hScrollPos, jump.hScrollPos);
        ASSERT_TRUE(view->EnsurePageDrawn());
    }
    // The zoom the destinations left open (0, null) stays as it was.
    EXPECT_EQ(view->Zoom().mode, ZoomMode::FitPage);

    // The address opens only after Yes; the script never runs, whatever is answered.
    responder.Answer(QStringLiteral("no"));
    // Entry 6 is run twice: No has to leave the list empty, and the box has to show the full
    // address.
    ExecuteOutlineAction(*view, outline[6], effects);
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(LastDialogText().find("https://example.com/q"), std::string::npos);
    responder.Answer(QStringLiteral("yes"));
    ExecuteOutlineAction(*view, outline[6], effects);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/q"});
    responder.Answer(QStringLiteral("ok"));
    // run.sh is not created here, so it is judged by its name; the size stays at 1 from the
    // address opened before, and the refusal shows the path resolved against the PDF's folder.
    ExecuteOutlineAction(*view, outline[7], effects);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_NE(LastDialogText().find("never runs"), std::string::npos);
    EXPECT_NE(LastDialogText().find((folder / "run.sh").string()), std::string::npos);
}

TEST_F(OutlineActionTest, AClickOnALinkFollowsIt) {
    const std::filesystem::path file = folder / "links.pdf";
    // The box of page 1 (72 72 200 100 in user space) links to page 3.
    Testing::WriteNumberedPdf(file, 3, {},
                              "<< /Type /Annot /Subtype /Link /Rect [72 72 272 172] "
                              "/Dest [PAGE3 /Fit] >>");
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    std::vector<S_DocumentLink> followed;
    // The handler only records the link, so the click and the jump can be checked apart.
    view->onLink = [&followed](const S_DocumentLink& link) { followed.push_back(link); };
    // Where the box is on the canvas: its centre, 172 points from the left and 670 from the top.
    const auto canvasPoint = [&](double xPt, double yPt) {
        // The page is 612 points wide, so this is the number of pixels for a point at the current
        // zoom.
        const double perPoint = view->PageImage().width() / 612.0;
        // The image is centred in the canvas, so the page begins after half of the spare room.
        const QPoint origin((view->Canvas().width() - view->PageImage().width()) / 2,
                            (view->Canvas().height() - view->PageImage().height()) / 2);
        return QPoint(origin.x() + static_cast<int>(xPt * perPoint),
                      origin.y() + static_cast<int>(yPt * perPoint));
    };
    view->ClickAt(canvasPoint(300, 300)); // no link there
    EXPECT_TRUE(followed.empty());
    // The box spans 72 to 272 across and 72 to 172 up, so its centre is at 172 and 122; measured
    // from the top of a 792 point page that is 792 - 122 = 670.
    view->ClickAt(canvasPoint(172, 670));
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0].target.pageNumber, 3);
    // The viewer's own handling jumps.
    ExecuteLinkAction(*view, followed[0], {});
    // A jump calls no effect, so the empty effects passed above are enough.
    EXPECT_EQ(view->ShownPage(), 3);
}

} // namespace
} // namespace Vantrel::QST

namespace Vantrel::QST {
namespace {

std::vector<std::string> ChildTitles(const QTreeWidgetItem& item) {
    std::vector<std::string> titles;
    for (int i = 0; i < item.childCount(); ++i) {
        titles.push_back(item.child(i)->text(0).toStdString());
    }
    return titles;
}

// The bookmarks panel shows the active document's outline under its file; choosing an entry
// jumps there; a document without outline, and a picture document, show the root only.
TEST_F(OutlineActionTest, TheBookmarksPanelFollowsTheActiveDocument) {
    const std::filesystem::path outlined = folder / "outlined.pdf";
    Testing::WriteNumberedPdf(
        outlined, 5, {{"to page 3", "/Dest [PAGE3 /Fit]"}, {"to page 5", "/Dest [PAGE5 /Fit]"}});
    const std::filesystem::path plain = folder / "plain.pdf";
    Testing::WriteNumberedPdf(plain, 2);
    C_PDF_View* first = Open(outlined);
    ASSERT_NE(first, nullptr);
    application->Frame()->SendCommand(Command::kShowBookmarks);
    EXPECT_EQ(application->Frame()->SideBars().CurrentIndex(), kBookmarksPanel);
    // The panel is fetched after the command that shows it; the cast gives null if there is none
    // of this type.
    auto* panel = dynamic_cast<CBookmarksViewDlgBar*>(
        application->Frame()->SideBars().MadePanel(kBookmarksPanel));
    ASSERT_NE(panel, nullptr);
    QTreeWidget& tree = panel->Tree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem& root = *tree.topLevelItem(0);
    EXPECT_EQ(root.text(0).toStdString(), outlined.string());
    EXPECT_TRUE(root.isExpanded());
    EXPECT_EQ(ChildTitles(root), (std::vector<std::string>{"to page 3", "to page 5"}));
    // The last entry is chosen first, so the second choice has to move the view back from page 5
    // to 3.
    tree.setCurrentItem(root.child(1));
    EXPECT_EQ(first->ShownPage(), 5);
    tree.setCurrentItem(root.child(0));
    EXPECT_EQ(first->ShownPage(), 3);
    tree.setCurrentItem(&root); // the root does nothing
    EXPECT_EQ(first->ShownPage(), 3);

    ASSERT_NE(Open(plain), nullptr);
    Settle();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    // The root is fetched from the tree again, as the reference taken above need not outlive a
    // refill for the new document.
    EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), plain.string());
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);

    const std::filesystem::path frames = folder / "frames.tif";
    if (Testing::WriteMultiFrameTiff(frames, 2)) {
        ASSERT_NE(Open(frames), nullptr);
        Settle();
        EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), frames.string());
        EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
    }
    // subWindowList gives the windows in creation order by default, so the front one holds the
    // outlined document; its two entries have to come back.
    Tabs().setActiveSubWindow(Tabs().subWindowList().front());
    Settle();
    EXPECT_EQ(ChildTitles(*tree.topLevelItem(0)).size(), 2u);
}

} // namespace
} // namespace Vantrel::QST
