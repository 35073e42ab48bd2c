/*
 * Starts the whole application against a test profile and checks the main frame from outside: its
 * panels, button states, saved placement, drawn colours and start-up warning. The fixture sets up
 * Qt, the modal responder and the profile, and Start then creates the application and returns its
 * frame. Each test ends the application with ExitInstance. Where a result depends on queued
 * events, RunEventLoop lets them run first.
 */
#include "app/shell/C_QST_Frame.h"

#include "app/shell/C_Drovel_FooterBar.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_SidePanel.h"
#include "app/shell/MainTlbr.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/testing/ShellTestProfile.h"
#include "common/CWinRegKey.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"

#include <QComboBox>
#include <QDockWidget>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QTimer>

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {
namespace {

// Runs a nested event loop until a single-shot timer ends it, so queued events and short timers
// are handled before the test goes on.
void RunEventLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

class CQSTFrameTest : public ::testing::Test {
  protected:
    // Qt must exist before any widget does, and the splash is turned off because the frame's
    // constructor would otherwise wait for its full time.
    void SetUp() override {
        Testing::EnsureQtApplication();
        Ui::SetModalResponder(&responder);
        profile.NoSplash();
    }
    // TearDown runs before the fixture's members are destroyed, so the global pointer is cleared
    // while the responder still exists.
    void TearDown() override { Ui::SetModalResponder(nullptr); }

    // A second call replaces the application: the new object is constructed first, then the old
    // one is destroyed, so a frame reference from an earlier call must not be used again. EXPECT
    // is used because ASSERT cannot stand in a function that returns a value.
    C_QST_Frame& Start() {
        application = std::make_unique<C_QST_Application>();
        EXPECT_TRUE(application->InitInstance());
        return *application->Frame();
    }

    Ui::ModalResponder responder;
    Testing::ShellTestProfile profile;
    // Declared last, so it is destroyed first, while the profile and the responder are still
    // there.
    std::unique_ptr<C_QST_Application> application;
};

TEST_F(CQSTFrameTest, FifteenPanelsInTheirOrderWithTheStartPanelShown) {
    C_QST_Frame& frame = Start();
    // The order is that of registration: the stamps, 9 and 10, come before Edit PDF, 8. The titles
    // below go by index instead, with Edit PDF at 8.
    EXPECT_EQ(frame.PanelCreationOrder(),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8, 11, 12, 13, 14}));
    SideBarSet& panels = frame.SideBars();
    EXPECT_EQ(panels.CurrentIndex(), kStartPanel);
    const char* titles[] = {
        "Quick Start Tips", "Create PDF",        "PDF to Word",  "PDF to Excel",  "PDF to HTML",
        "PDF to Publisher", "PDF to PowerPoint", "PDF to Image", "Edit PDF",      "Text Stamp",
        "Image Stamp",      "Attachments",       "Bookmarks",    "Image to Word", "Image to Excel"};
    for (int index = 0; index < kSidePanelCount; ++index) {
        SCOPED_TRACE(index);
        // Panel builds a panel that does not exist yet but does not switch to it, which is why the
        // visibility check below still finds just the start panel's dock shown.
        C_SidePanel* panel = panels.Panel(index);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Title(), titles[index]);
        // One set-up call for each panel, including the start panel, which was already built when
        // the frame was created.
        EXPECT_EQ(panel->InitCount(), 1);
        EXPECT_EQ(panel->width(), 300);
        EXPECT_EQ(panels.Dock(index)->isVisible(), index == kStartPanel);
    }
    EXPECT_EQ(panels.Panel(kStartPanel)->TemplateId(), 510);
    EXPECT_EQ(panels.Panel(kImageToExcelPanel)->TemplateId(), 592);
    application->ExitInstance();
}

TEST_F(CQSTFrameTest, SwitchingShowsTheNewPanelAndHidesTheOld) {
    C_QST_Frame& frame = Start();
    SideBarSet& panels = frame.SideBars();
    panels.ShowSideBar(kWordPanel);
    EXPECT_EQ(panels.CurrentIndex(), kWordPanel);
    EXPECT_TRUE(panels.Dock(kWordPanel)->isVisible());
    EXPECT_FALSE(panels.Dock(kStartPanel)->isVisible());
    // Asking for the current panel again must leave it shown, not hide it as the old one.
    panels.ShowSideBar(kWordPanel);
    EXPECT_TRUE(panels.Dock(kWordPanel)->isVisible());
    // Valid indexes run from 0 to 14, so 15 and -1 lie just outside at either end and must change
    // nothing.
    panels.ShowSideBar(15);
    panels.ShowSideBar(-1);
    EXPECT_EQ(panels.CurrentIndex(), kWordPanel);
    // The Create PDF button reaches the frame's handler, which switches its panel in.
    EXPECT_TRUE(frame.SendCommand(Command::kCreatePdf));
    EXPECT_EQ(panels.CurrentIndex(), kCreatePdfPanel);
    EXPECT_FALSE(panels.Dock(kWordPanel)->isVisible());
    panels.ShowStartUpSideBar();
    EXPECT_EQ(panels.CurrentIndex(), kStartPanel);
    application->ExitInstance();
}

TEST_F(CQSTFrameTest, ButtonsAreEnabledByTheHandlersThatExist) {
    C_QST_Frame& frame = Start();
    // Lets the events queued during start-up run before the button states are read.
    RunEventLoop(30);
    struct Case {
        std::uint32_t command;
        bool enabled;
    };
    // Without a document the convert buttons (the document's) and the editing ones (they need
    // a document) are disabled; Create PDF is the frame's.
    constexpr Case kCases[] = {
        {Command::kCreatePdf, true},       {Command::kConvertToWord, false},
        {Command::kConvertToExcel, false}, {Command::kEditPdf, false},
        {Command::kWatermarkText, false},  {Command::kBatchConversion, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.command);
        QWidget* button = frame.MainToolbar().ButtonFor(c.command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), c.enabled);
    }
    QWidget* tip = frame.SideBars().Panel(kStartPanel)->findChild<QWidget*>("ctl1966");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isEnabled()) << "the start panel's picture buttons have empty handlers";
    EXPECT_FALSE(frame.Footer().PageBox().isEnabled());
    EXPECT_FALSE(frame.Footer().ZoomBox().isEnabled());
    EXPECT_EQ(frame.Footer().ZoomBox().currentText(), "Actual Size");
    application->ExitInstance();
}

TEST_F(CQSTFrameTest, ThePlacementIsSavedAtCloseAndRestoredAtStart) {
    {
        // The block ends this reference's scope before Start replaces the application that owns
        // the frame.
        C_QST_Frame& frame = Start();
        EXPECT_EQ(frame.size(), QSize(1280, 800));
        frame.setGeometry(50, 60, 900, 650);
        application->ExitInstance();
    }
    EXPECT_EQ(profile.Read(u"iAppWindLeft"), 50);
    // The right and bottom edges are saved as position plus size: 50 + 900 = 950 and 60 + 650 =
    // 710. QRect::right() would give 949.
    EXPECT_EQ(profile.Read(u"iAppWindRight"), 950);
    EXPECT_EQ(profile.Read(u"iAppWindBottom"), 710);
    // 1 is the value OnFrameClosing passes for a window neither minimized nor maximized.
    EXPECT_EQ(profile.Read(u"iAppWindShowCmd"), 1);
    C_QST_Frame& again = Start();
    EXPECT_EQ(again.geometry(), QRect(50, 60, 900, 650));
    application->ExitInstance();
}

TEST_F(CQSTFrameTest, TheFrameDrawsItsBarsAndDocumentArea) {
    C_QST_Frame& frame = Start();
    RunEventLoop(30);
    const QImage shot = frame.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(1280, 800));
    // The document area's gradient starts at the top colour under the toolbar, the footer and
    // toolbar carry the bars' dark colour.
    const QPoint area = frame.MdiClient().mapTo(&frame, QPoint(5, 2));
    const QColor top = shot.pixelColor(area);
    // Two pixels down, the gradient may already have left its first colour, so each channel may
    // differ by 6; the flat bar colours below are compared exactly.
    EXPECT_NEAR(top.red(), 0x38, 6);
    EXPECT_NEAR(top.green(), 0xB7, 6);
    EXPECT_NEAR(top.blue(), 0xEA, 6);
    const QPoint footer = frame.Footer().mapTo(&frame, QPoint(frame.Footer().width() - 5, 3));
    EXPECT_EQ(shot.pixelColor(footer), QColor(89, 88, 83));
    const QPoint toolbar =
        frame.MainToolbar().mapTo(&frame, QPoint(frame.MainToolbar().width() - 5, 3));
    EXPECT_EQ(shot.pixelColor(toolbar), QColor(89, 88, 83));
    application->ExitInstance();
}

TEST_F(CQSTFrameTest, AFailedLanguageLibraryIsToldOnceAndTheViewerStarts) {
    Common::CWinRegKey i18n;
    ASSERT_TRUE(i18n.Create(Platform::HKEY_CURRENT_USER,
                            u"Software\\Vantrel\\Quillstone\\Settings\\i18n",
                            Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_ALL_ACCESS));
    ASSERT_TRUE(i18n.WriteString(u"Language", u"DEU"));
    // The answer is set before Start, so it is ready if the warning opens during start-up.
    responder.Answer("ok");
    C_QST_Frame& frame = Start();
    RunEventLoop(50);
    EXPECT_TRUE(frame.isVisible());
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(responder.Seen().front().title, "Warning");
    EXPECT_TRUE(responder.Seen().front().texts.join(" ").contains("qstpro_deu.so"));
    // A second run of the loop gives a repeated warning the chance to appear; the count must stay
    // at 1.
    RunEventLoop(20);
    EXPECT_EQ(responder.Seen().size(), 1u);
    application->ExitInstance();
}

} // namespace
} // namespace Vantrel::QST
