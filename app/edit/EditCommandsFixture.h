#pragma once

// The started viewer with its edit commands, for the edit commands' tests: sends a command and
// works in the dialog it opens, and saves pictures of dialogs for looking at.
#include "app/edit/EditCommands.h"
#include "app/shell/C_Drovel_FooterBar.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/view/testing/ViewerFixture.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace Vantrel::QST {

// Saves a picture of the widget into $QST_EDIT_SHOTS when it is set (for looking at).
inline void Shot(QWidget& widget, const char* name) {
    if (const char* folder = std::getenv("QST_EDIT_SHOTS")) {
        widget.grab().save(QString::fromUtf8(folder) + "/" + name + ".png", "PNG");
    }
}

class EditCommandsTest : public Vantrel::Testing::ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        InstallEditCommands(*application);
    }
    // Sends the command; `inDialog` runs on the dialog it opens, which it accepts or rejects.
    void Run(std::uint32_t id, const std::function<void(QDialog&)>& inDialog = {}) {
        if (inDialog) {
            QTimer::singleShot(0, [this, inDialog] {
                QDialog* dialog = responder.OpenDialog();
                ASSERT_NE(dialog, nullptr);
                inDialog(*dialog);
            });
        }
        ASSERT_TRUE(application->Frame()->Router().Send(id));
        Settle(10);
    }
    [[nodiscard]] bool Enabled(std::uint32_t id) const {
        return application->Frame()->Router().Query(id).Enabled();
    }
    [[nodiscard]] QString FooterCount() const {
        return application->Frame()->Footer().findChild<QLabel*>() != nullptr
                   ? application->Frame()->Footer().findChild<QLabel*>()->text()
                   : QString();
    }
    // Answers each message box that opens (a dialog titled otherwise than `except`) with the
    // button, until the test ends.
    void AnswerMessages(const QString& button, const QString& except) {
        auto* timer = new QTimer(application->Frame());
        QObject::connect(timer, &QTimer::timeout, timer, [this, button, except] {
            QDialog* open = responder.OpenDialog();
            if (open != nullptr && open->isVisible() && open->windowTitle() != except) {
                responder.Answer(button);
            }
        });
        timer->start(20);
    }
};

} // namespace Vantrel::QST
