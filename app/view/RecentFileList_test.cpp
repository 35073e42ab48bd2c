/*
 * Checks the recent file list twice: alone, against a test profile, and through the File menu of a
 * running application. The first test compares the list in memory with what a second list loads
 * from the same profile. The menu test opens two files, then triggers the menu's own actions and
 * looks at the tabs, the dialog text and the stored list.
 */
#include "app/view/RecentFileList.h"

#include "app/shell/C_QST_Frame.h"
#include "app/shell/testing/ShellTestProfile.h"
#include "app/view/testing/ViewerFixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace Vantrel::QST {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(RecentFileListTest, NewestFirstBoundedAndReadBackAsStored) {
    Testing::ShellTestProfile profile;
    struct Case {
        const char* what;
        std::vector<const char*> added;
        std::vector<const char*> expected;
    };
    // In the last case "/d/./a.pdf" is normalised to "/d/a.pdf", so Add removes the oldest entry
    // and puts it first, leaving three entries rather than four.
    const Case cases[] = {
        {"newest first", {"/d/a.pdf", "/d/b.pdf"}, {"/d/b.pdf", "/d/a.pdf"}},
        {"bounded to four",
         {"/d/a.pdf", "/d/b.pdf", "/d/c.pdf", "/d/d.pdf", "/d/e.pdf"},
         {"/d/e.pdf", "/d/d.pdf", "/d/c.pdf", "/d/b.pdf"}},
        {"opened again moves first",
         {"/d/a.pdf", "/d/b.pdf", "/d/c.pdf", "/d/./a.pdf"},
         {"/d/a.pdf", "/d/c.pdf", "/d/b.pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        C_RecentFileList list;
        for (const char* file : c.added) {
            list.Add(file);
        }
        Paths expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(list.Entries(), expected);
        // What one start stores, the next reads.
        Common::CWinRegKey section = profile.Section();
        list.Save(section);
        C_RecentFileList next;
        next.Load(section);
        EXPECT_EQ(next.Entries(), expected);
    }
    // Stored names another process may have written: empty, relative and repeated ones go.
    Common::CWinRegKey section = profile.Section();
    // The four writes below cover each slot of a list with the default capacity, so nothing stored
    // by the cases above is left to be read.
    ASSERT_TRUE(section.WriteString(u"Recent File 1", u"relative/x.pdf"));
    ASSERT_TRUE(section.WriteString(u"Recent File 2", u"/d/kept.pdf"));
    ASSERT_TRUE(section.WriteString(u"Recent File 3", u""));
    // This normalises to "/d/kept.pdf", which slot 2 already gave, so it is dropped as a repeat.
    ASSERT_TRUE(section.WriteString(u"Recent File 4", u"/d/../d/kept.pdf"));
    C_RecentFileList read;
    read.Load(section);
    EXPECT_EQ(read.Entries(), (Paths{"/d/kept.pdf"}));
}

class RecentFileMenuTest : public Testing::ViewerTest {
  protected:
    // The File menu's recent entries as the menu shows them when it opens.
    QStringList RecentEntries() {
        QStringList texts;
        for (QAction* top : application->Frame()->menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || top->text() != QStringLiteral("File")) {
                continue;
            }
            // Sending the signal runs the refill connected to it without showing the menu.
            emit menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith('&') || action->text() == "Recent File") {
                    texts << action->text();
                    // Actions are added to those of earlier calls, so a test clears `entries`
                    // before it reads the menu again; otherwise Entry(0) would still be the first
                    // action of the earlier reading.
                    entries.push_back(action);
                }
            }
        }
        return texts;
    }
    QAction* Entry(int index) { return entries.at(static_cast<std::size_t>(index)); }

    std::vector<QAction*> entries;
};

TEST_F(RecentFileMenuTest, TheFileMenuOpensRecentFilesAndDropsOneThatIsGone) {
    // With nothing opened yet, the placeholder is the one entry, and it is disabled.
    EXPECT_EQ(RecentEntries(), QStringList{QStringLiteral("Recent File")});
    EXPECT_FALSE(Entry(0)->isEnabled());
    const std::filesystem::path first = folder.Path() / "first.pdf";
    const std::filesystem::path second = folder.Path() / "second.pdf";
    Testing::WriteNumberedPdf(first, 1);
    Testing::WriteNumberedPdf(second, 2);
    ASSERT_NE(Open(first), nullptr);
    ASSERT_NE(Open(second), nullptr);
    entries.clear();
    const QString firstText = QString::fromStdString(first.string());
    const QString secondText = QString::fromStdString(second.string());
    EXPECT_EQ(RecentEntries(), (QStringList{"&1 " + secondText, "&2 " + firstText}));
    // With the tabs closed, the later tab counts show just what the menu entries opened.
    Tabs().closeAllSubWindows();
    Settle(20);
    ASSERT_EQ(TabCount(), 0);

    // A file that is gone is told and dropped; the other still opens.
    std::filesystem::remove(first);
    // The answer is set before the trigger, since the error message comes up while the command
    // runs.
    responder.Answer(QStringLiteral("ok"));
    // Entry(1) is first.pdf, the older of the two files.
    Entry(1)->trigger();
    EXPECT_NE(LastDialogText().find("first.pdf was not found."), std::string::npos)
        << LastDialogText();
    EXPECT_EQ(TabCount(), 0);
    entries.clear();
    EXPECT_EQ(RecentEntries(), QStringList{"&1 " + secondText});
    Entry(0)->trigger();
    Settle(20);
    EXPECT_EQ(TabCount(), 1);

    // The next start reads the same list.
    Common::CWinRegKey section = profile.Section();
    // A separate list reads the profile itself, which shows that the removal was saved and not
    // just made in memory.
    C_RecentFileList stored;
    stored.Load(section);
    EXPECT_EQ(stored.Entries(), (Paths{second}));
}

} // namespace
} // namespace Vantrel::QST
