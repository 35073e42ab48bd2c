/*
 * Drives a real main frame with one document template and checks where a command id ends up and
 * how bound controls follow it. Recorded handlers append a name to handled and the frame's error
 * sink appends to errors, so a test reads the outcome from these lists. Tests that depend on idle
 * updates or deferred deletion let the event loop run for a moment before they look at the result.
 */
#include "platform/ui/CommandRouter.h"

#include "platform/ui/CommandBinder.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"
#include "platform/ui/testing/QtTestApplication.h"

#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vantrel::Ui {
namespace {

constexpr std::uint32_t kCommand = 500;

// Runs the event loop for a while, so that it goes idle (waits) as the program's loop does.
void RunEventLoop(int milliseconds) {
    QEventLoop loop;
    // The timer is set before exec, which does not return until quit is called.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Sets up a frame with an application target and one template that makes plain Document and View
// objects. The application target is declared before the frame, so it is destroyed after the frame
// that was given its address.
class CommandRouterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        Testing::EnsureQtApplication();
        frame = std::make_unique<MainFrame>(
            [this](std::string_view text) { errors.emplace_back(text); });
        frame->SetApplicationTarget(&application);
        frame->AddDocTemplate(std::make_unique<DocTemplate>(
            "test", [] { return std::make_unique<Document>(); },
            [](Document& document) { return new View(document); }));
        frame->resize(800, 600);
        frame->show();
    }

    View* OpenDocument() {
        // The path need not exist: the base Document takes its title from it without reading the
        // file, so opening succeeds.
        return frame->DocTemplates().front()->OpenDocumentFile(*frame, "/no/such/folder/a.pdf");
    }

    void Record(CommandTarget& target, const std::string& name) {
        target.OnCommand(kCommand, [this, name] { handled.push_back(name); });
    }

    CommandTarget application;
    std::unique_ptr<MainFrame> frame;
    std::vector<std::string> handled;
    std::vector<std::string> errors;
};

TEST_F(CommandRouterTest, CommandsGoViewThenDocumentThenFrameThenApplication) {
    View* view = OpenDocument();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(frame->ActiveView(), view);
    // This array is in the expected routing order; the second loop relies on that when it removes
    // handlers from the front.
    CommandTarget* targets[] = {view, &view->GetDocument(), frame.get(), &application};
    const char* names[] = {"view", "document", "frame", "application"};
    for (int i = 0; i < 4; ++i) {
        Record(*targets[i], names[i]);
    }
    // Each handler removed in turn hands the command to the next target of the chain.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        handled.clear();
        EXPECT_TRUE(frame->SendCommand(kCommand));
        ASSERT_EQ(handled.size(), 1u);
        EXPECT_EQ(handled.front(), names[i]);
        targets[i]->RemoveCommand(kCommand);
    }
    EXPECT_FALSE(frame->SendCommand(kCommand));
}

TEST_F(CommandRouterTest, WithoutADocumentTheFrameComesFirst) {
    Record(*frame, "frame");
    Record(application, "application");
    EXPECT_TRUE(frame->SendCommand(kCommand));
    EXPECT_EQ(handled, std::vector<std::string>{"frame"});
}

TEST_F(CommandRouterTest, ClosingTheLastViewDiscardsTheDocument) {
    View* view = OpenDocument();
    ASSERT_NE(view, nullptr);
    Record(view->GetDocument(), "document");
    EXPECT_EQ(frame->DocTemplates().front()->DocumentCount(), 1u);
    frame->MdiClient().closeAllSubWindows();
    // WA_DeleteOnClose uses a deferred delete, so the event loop has to run before the view is
    // destroyed and its document discarded.
    QTest::qWait(10);
    EXPECT_EQ(frame->DocTemplates().front()->DocumentCount(), 0u);
    EXPECT_EQ(frame->ActiveView(), nullptr);
    EXPECT_FALSE(frame->SendCommand(kCommand));
}

TEST_F(CommandRouterTest, AControlIsEnabledOnlyWhileAHandlerExists) {
    auto* action = new QAction("Do", frame.get());
    auto* button = new QPushButton("Do", frame.get());
    auto* check = new QCheckBox("Option", frame.get());
    frame->Binder().BindAction(action, kCommand);
    frame->Binder().BindButton(button, kCommand);
    frame->Binder().BindCheck(check, kCommand);

    // No handler exists yet, so Query answers with a disabled state for both recorded controls.
    frame->Binder().UpdateControls();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(check->isEnabled()) << "check boxes are never disabled by the routing";

    // The idle update (the event loop about to wait) follows a handler that appears ...
    Record(application, "application");
    RunEventLoop(20);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(button->isEnabled());

    // ... an update handler earlier in the chain that says no ...
    frame->OnUpdate(kCommand, [](CommandUpdate& update) { update.Enable(false); });
    RunEventLoop(20);
    EXPECT_FALSE(action->isEnabled());

    // ... and a handler that goes away.
    frame->RemoveCommand(kCommand);
    // Removing the id from the frame also dropped its update handler, so the application's command
    // handler alone would enable the controls again.
    application.RemoveCommand(kCommand);
    RunEventLoop(20);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(button->isEnabled());

    // A press of an enabled control sends its id through the routing.
    Record(application, "application");
    // The controls are still disabled from the previous step, and a disabled action or button
    // ignores trigger and click.
    frame->Binder().UpdateControls();
    handled.clear();
    action->trigger();
    button->click();
    EXPECT_EQ(handled.size(), 2u);
}

TEST_F(CommandRouterTest, AFailingHandlerIsReportedAndTheCommandCountsAsHandled) {
    frame->OnCommand(kCommand, [] { throw std::runtime_error("disk full"); });
    EXPECT_TRUE(frame->SendCommand(kCommand));
    EXPECT_EQ(errors, std::vector<std::string>{"disk full"});
    // The command handler from above is still registered, so the disabled state comes from the
    // throwing update handler.
    frame->OnUpdate(kCommand, [](CommandUpdate&) { throw std::runtime_error("broken"); });
    EXPECT_FALSE(frame->Router().Query(kCommand).Enabled());
}

TEST_F(CommandRouterTest, RangeHandlersGetTheirId) {
    std::vector<std::uint32_t> ids;
    application.OnCommandRange(200, 202, [&ids](std::uint32_t id) { ids.push_back(id); });
    EXPECT_TRUE(frame->SendCommand(201));
    EXPECT_TRUE(frame->SendCommand(202));
    // The range includes both ends: 202 is handled and 203 is not.
    EXPECT_FALSE(frame->SendCommand(203));
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{201, 202}));
}

} // namespace
} // namespace Vantrel::Ui
