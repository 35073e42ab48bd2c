/*
 * Tests the menu on a running frame, not on the tables: the built menu bar is compared with a
 * fixed list, the keys are checked for clashes, and real key presses must change options or open
 * pages. The fixture starts the whole application for each test, with a responder that answers
 * dialogs and a profile through which stored settings are read back. Options live in the global
 * g_conversionOptions, which outlasts the fixture, so a test that changes them has to put them
 * back itself.
 */
#include "app/shell/ShellMenus.h"

#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/FrameCommands.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/testing/ShellTestProfile.h"
#include "convert/model/ConversionOptions.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

// Used in two ways: the expected table fills every field with literals, while Collect fills only
// the id. The strings of an action are temporaries, so a pointer to them would dangle; they go
// into a separate vector of std::string instead.
struct S_MenuRow {
    const char* menu;
    const char* label;
    std::uint32_t id;
    const char* key;
};

// Every item of the menu bar, in order: its pop-up, its text, its command and its key.
const S_MenuRow kMenuRows[] = {
    {"File", "New", 57600, "Ctrl+N"},
    {"File", "Open...", 57601, "Ctrl+O"},
    {"File", "Close", 57602, "Ctrl+W"},
    {"File", "Save", 40020, "Ctrl+S"},
    {"File", "Save as...", 40054, ""},
    {"File", "Print...", 57607, "Ctrl+P"},
    {"File", "Print Setup...", 57606, ""},
    {"File", "Recent File", 57616, ""},
    {"File", "Exit", 57665, "Ctrl+Q"},
    {"Create", "Create PDF", 34251, "Alt+C"},
    {"Create", "Secure PDF", 34251, "Alt+S"},
    {"Create", "Set password", 1860, "Alt+P"},
    {"Create", "Remove Password", 1861, "Alt+R"},
    {"Create", "Create Booklet", 1937, "Alt+B"},
    {"Create", "Create Handout", 1543, "Alt+H"},
    {"Create", "Creation Options", 40035, "Alt+O"},
    {"Edit", "Undo", 40036, "Ctrl+Z"},
    {"Edit", "Redo", 40037, "Ctrl+Y"},
    {"Edit", "Copy", 32778, "Ctrl+C"},
    {"Edit", "Copy As Image", 32995, ""},
    {"Edit", "Find...", 1171, "Ctrl+F"},
    {"Edit", "Find Next", 61201, "Ctrl+F3"},
    {"Edit", "Find Previous", 61202, "Shift+F3"},
    {"Edit", "Case Sensitive", 40004, ""},
    {"Edit", "Merge PDF", 1674, "Alt+M"},
    {"Edit", "Extract PDF", 1671, "Alt+E"},
    {"Edit", "Attach File", 1673, "Alt+A"},
    {"Edit", "Add Bookmark", 1670, "Alt+K"},
    {"Edit", "Watermark Text", 40060, "Alt+T"},
    {"Edit", "Watermark Image", 193, "Alt+I"},
    {"Edit", "Insert Pages", 1676, "Alt+N"},
    {"Edit", "Delete Pages", 1958, "Alt+D"},
    {"Edit", "Rotate Pages", 1941, "Alt+G"},
    {"Edit", "Resize Pages", 1678, "Alt+Z"},
    {"Edit", "Crop Pages", 1679, "Alt+X"},
    {"Edit", "Overlap Pages", 1681, "Alt+L"},
    {"Edit", "Header and Footer", 1680, "Alt+Q"},
    {"Convert", "Select All Pages", 32775, "Ctrl+A"},
    {"Convert", "Select All on Page", 32795, "Ctrl+B"},
    {"Convert", "Select Page Range", 32867, "Ctrl+R"},
    {"Convert", "Select Text", 32818, ""},
    {"Convert", "Select Table", 32827, ""},
    {"Convert", "Snapshot", 33004, ""},
    {"Convert", "PDF to Word", 178, "Ctrl+D"},
    {"Convert", "PDF to Excel", 32771, "Ctrl+E"},
    {"Convert", "PDF to PowerPoint", 32987, "Ctrl+U"},
    {"Convert", "PDF to Publisher", 33043, "Ctrl+L"},
    {"Convert", "PDF to HTML", 158, "Ctrl+H"},
    {"Convert", "PDF to Image", 33020, "Ctrl+X"},
    {"Convert", "Batch Conversion", 33031, "Ctrl+V"},
    {"Convert", "Image to Word", 40032, "Alt+W"},
    {"Convert", "Image to Excel", 40033, "Alt+Y"},
    {"Convert", "PDF to Text", 32797, ""},
    {"Convert", "PDF to AutoCAD (DXF)...", 33024, ""},
    {"Convert", "PDF to OpenDocument...", 33033, ""},
    {"Convert", "PDF to Excel (Custom Template)", 32875, ""},
    {"Convert", "Load Custom Excel Template...", 33014, ""},
    {"Convert", "Save Custom Excel Template...", 33015, ""},
    {"Convert", "Excel toolbar", 40010, ""},
    {"Conversion Settings", "Excel Fonts", 190, "Shift+F6"},
    {"Conversion Settings", "Excel Spacing", 167, "F7"},
    {"Conversion Settings", "Default", 32943, ""},
    {"Conversion Settings", "Perform Image-Based Conversion (OCR)", 32915, ""},
    {"Conversion Settings", "No Image-Based Conversion (OCR)", 32942, ""},
    {"Convert", "Options...", 32946, "Ctrl+Shift+O"},
    {"View", "Zoom In", 32789, "Ctrl++"},
    {"View", "Zoom Out", 32790, "Ctrl+-"},
    {"View", "Zoom To...", 32791, "Ctrl+M"},
    {"View", "Actual Size (100%)", 32794, "Ctrl+J"},
    {"View", "Fit Width", 181, ""},
    {"View", "Fit Page", 180, ""},
    {"View", "First Page", 32784, "Ctrl+Shift+PgUp"},
    {"View", "Previous Page", 32785, "Ctrl+Left"},
    {"View", "Next Page", 32786, "Ctrl+Right"},
    {"View", "Last Page", 32787, "Ctrl+Shift+PgDown"},
    {"View", "Go To Page...", 32788, "Ctrl+G"},
    {"View", "Rotate Clockwise", 32924, ""},
    {"View", "Rotate Counterclockwise", 32925, ""},
    {"View", "Show Bookmarks", 40051, "Ctrl+Alt+B"},
    {"View", "Show Attachments", 40052, "Ctrl+Alt+A"},
    {"View", "Main toolbar", 40009, ""},
    {"Window", "Cascade", 57650, ""},
    {"Window", "Tile Horizontally", 57651, ""},
    {"Window", "Tile Vertically", 57652, ""},
    {"Help", "Open Help File", 153, "F1"},
    {"Help", "Quick Start Tips...", 32819, "F2"},
    {"Help", "Tell a friend", 33007, "F3"},
    {"Help", "Request a Feature", 40053, "F5"},
    {"Help", "Show Tip Balloons", 32938, "F6"},
    {"Help", "About the Conversion Technology...", 32979, ""},
    {"Help", "About Quillstone...", 57664, "F10"},
};

// Walks a menu depth first and adds to both vectors together, so index i means the same item in
// each. A nested pop-up is walked where it stands, which is why the Conversion Settings rows come
// between "Excel toolbar" and "Options..." in the expected table.
void Collect(const QMenu& menu, std::vector<S_MenuRow>& rows, std::vector<std::string>& texts) {
    for (QAction* action : menu.actions()) {
        // Separators are not listed in the expected table: the 12 rows of the File menu give 9
        // entries.
        if (action->isSeparator()) {
            continue;
        }
        // An item that opens a pop-up adds no entry of its own; its title shows up as the first
        // part of its children's texts.
        if (action->menu() != nullptr) {
            Collect(*action->menu(), rows, texts);
            continue;
        }
        // Gives "File|New|Ctrl+N", or "File|Save as...|" for an item without a key. Portable text
        // keeps the key names the same on every platform and in every language.
        texts.push_back(menu.title().toStdString() + "|" + action->text().toStdString() + "|" +
                        action->shortcut().toString(QKeySequence::PortableText).toStdString());
        // A missing property reads as 0, which matches no expected id, so it shows up as a
        // failure.
        rows.push_back({nullptr, nullptr, action->property("qstId").toUInt(), nullptr});
    }
}

class ShellMenusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: Qt must be running before a widget is made, and the responder and the
        // splash setting must be in place before InitInstance, which may already use them.
        Testing::EnsureQtApplication();
        Ui::SetModalResponder(&responder);
        profile.NoSplash();
        application = std::make_unique<C_QST_Application>();
        // If this fails the test body is skipped, but TearDown still runs, which is why the
        // application object is made before the check.
        ASSERT_TRUE(application->InitInstance());
    }
    void TearDown() override {
        application->ExitInstance();
        // The responder is a member of the fixture and is about to be destroyed, so the global
        // pointer to it is cleared, but only after ExitInstance, during which a dialog could still
        // need it.
        Ui::SetModalResponder(nullptr);
        // The key test installs an opener that refers to a local vector; that vector is gone by
        // now, so the opener must not stay.
        SetWebPageOpener({});
    }
    C_QST_Frame& Frame() { return *application->Frame(); }

    Ui::ModalResponder responder;
    Testing::ShellTestProfile profile;
    // Declared last so that it is destroyed first, while the profile and the responder still
    // exist.
    std::unique_ptr<C_QST_Application> application;
};

TEST_F(ShellMenusTest, EveryItemWithItsCommandAndKey) {
    std::vector<S_MenuRow> ids;
    std::vector<std::string> texts;
    std::vector<std::string> titles;
    for (QAction* top : Frame().menuBar()->actions()) {
        // Stops the test before the pop-up is dereferenced below.
        ASSERT_NE(top->menu(), nullptr);
        titles.push_back(top->text().toStdString());
        Collect(*top->menu(), ids, texts);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Create", "Edit", "Convert", "View",
                                                "Window", "Help"}))
        << "no \"&\": the Alt keys are the commands'";
    // Must be fatal, because the loop indexes kMenuRows by the number of items found.
    ASSERT_EQ(texts.size(), std::size(kMenuRows));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const S_MenuRow& row = kMenuRows[i];
        EXPECT_EQ(texts[i], std::string(row.menu) + "|" + row.label + "|" + row.key);
        EXPECT_EQ(ids[i].id, row.id) << row.label;
    }
}

TEST_F(ShellMenusTest, NoTwoCommandsShareAKey) {
    std::map<QString, std::uint32_t> owners;
    // The search goes through all descendants of the frame, so actions outside the menu bar, such
    // as those of a toolbar, are checked too.
    for (QAction* action : Frame().findChildren<QAction*>()) {
        if (action->shortcut().isEmpty()) {
            continue;
        }
        const QString key = action->shortcut().toString(QKeySequence::PortableText);
        const std::uint32_t id = action->property("qstId").toUInt();
        const auto [place, added] = owners.emplace(key, id);
        // emplace leaves an existing entry alone and returns it, so a repeated key passes only if
        // its first owner has the same command, as when two actions stand for one command.
        EXPECT_TRUE(added || place->second == id) << key.toStdString();
    }
    // Qt treats a key held by both a shortcut object and an action as ambiguous and triggers
    // neither. This loop comes second because it needs the complete map of action keys.
    for (const QShortcut* shortcut : Frame().findChildren<QShortcut*>()) {
        EXPECT_EQ(owners.count(shortcut->key().toString(QKeySequence::PortableText)), 0U)
            << shortcut->key().toString().toStdString();
    }
}

TEST_F(ShellMenusTest, KeysReachTheFrameCommands) {
    std::vector<QString> opened;
    // Records the addresses in place of opening a browser.
    SetWebPageOpener([&opened](const QString& address) { opened.push_back(address); });
    C_QST_Frame& frame = Frame();
    frame.activateWindow();
    // Shortcuts work only in the active window, so a key sent earlier would be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // The starting value is read, not assumed, so the test holds whichever way the option stands.
    const bool balloons = g_conversionOptions.ShowHelperBalloons;
    QTest::keyClick(&frame, Qt::Key_F6);
    EXPECT_NE(g_conversionOptions.ShowHelperBalloons, balloons);
    EXPECT_EQ(profile.Read(u"Show Helper Balloons"), g_conversionOptions.ShowHelperBalloons ? 1 : 0)
        << "saved at once";
    QTest::keyClick(&frame, Qt::Key_F6);
    EXPECT_EQ(g_conversionOptions.ShowHelperBalloons, balloons);
    QTest::keyClick(&frame, Qt::Key_F5);
    QTest::keyClick(&frame, Qt::Key_F3);
    // The order follows the presses, F5 before F3. Comparing the whole vector also proves that the
    // F6 presses opened nothing.
    EXPECT_EQ(opened, (std::vector<QString>{QString::fromLatin1(kFeatureRequestAddress),
                                            QString::fromLatin1(kRecommendAddress)}));
    // Switching Excel Fonts off asks whether it stops being the default: No keeps the stored
    // default, Yes stores the switch off; on is stored at once.
    const auto press = [&frame](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Activated again for each press, since a question box may have taken the activation. A
        // fatal failure in here leaves only the lambda, not the test.
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(&frame, key, modifiers);
    };
    // Set in memory only, so that the first press switches it off whatever the profile holds.
    g_conversionOptions.bExcelFonts = true;
    const std::optional<std::int32_t> stored = profile.Read(u"bExcelFonts");
    // Given before the press, because the question comes up while the key is being handled.
    responder.Answer(QStringLiteral("no"));
    press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_FALSE(g_conversionOptions.bExcelFonts);
    // Compares two optionals, so it also holds when nothing was stored before.
    EXPECT_EQ(profile.Read(u"bExcelFonts"), stored);
    press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(g_conversionOptions.bExcelFonts);
    // The stored value is now known to be 1, so the 0 expected at the end can only come from the
    // Yes answer.
    EXPECT_EQ(profile.Read(u"bExcelFonts"), 1);
    responder.Answer(QStringLiteral("yes"));
    press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_FALSE(g_conversionOptions.bExcelFonts);
    EXPECT_EQ(profile.Read(u"bExcelFonts"), 0);
    g_conversionOptions.bExcelFonts = true;
}

} // namespace
} // namespace Vantrel::QST
