/*
 * Shows the Edit PDF panel in a real frame and checks that its buttons are tied to the menu
 * commands: they exist under the commands' ids, share the commands' enabled state and open the
 * same dialog. The order matters, as the state without a document has to be checked before the
 * test opens one.
 */
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/tools/CDlgAddHF.h"
#include "app/tools/CEditPDFDlgBar.h"
#include "app/tools/ToolCommandsFixture.h"
#include "app/view/C_PDF_View.h"

#include <QPushButton>
#include <QTimer>

namespace Vantrel::QST {
namespace {

TEST_F(ToolCommandsTest, EditPdfPanelButtonsAreTheMenuCommands) {
    C_QST_Frame& frame = *application->Frame();
    frame.SideBars().ShowSideBar(kEditPdfPanel);
    Settle(20);
    // The cast also checks that the frame made this panel class for the slot and not some other
    // side panel.
    auto* panel = dynamic_cast<CEditPDFDlgBar*>(frame.SideBars().MadePanel(kEditPdfPanel));
    ASSERT_NE(panel, nullptr);
    const std::uint32_t commands[] = {
        Command::kMergePdf,    Command::kExtractPdf,   Command::kAttachFile,  Command::kAddBookmark,
        Command::kInsertPages, Command::kDeletePages,  Command::kRotatePages, Command::kResizePages,
        Command::kCropPages,   Command::kOverlapPages, Command::kHeaderFooter};
    // Buttons are found by object name, "ctl" followed by the command id, so a button with the
    // wrong id counts as missing.
    const auto button = [panel](std::uint32_t id) {
        return panel->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id));
    };
    for (const std::uint32_t id : commands) {
        ASSERT_NE(button(id), nullptr) << id;
    }
    // Without a document the edits are disabled, with one they follow the menu's state.
    frame.Binder().UpdateControls();
    Settle(20);
    EXPECT_FALSE(button(Command::kHeaderFooter)->isEnabled());
    const std::filesystem::path file = folder / "three.pdf";
    Testing::WriteNumberedPdf(file, 3);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    frame.Binder().UpdateControls();
    Settle(20);
    // Compared with the command's own state rather than with true, so a command that is disabled
    // for this document does not fail the test.
    for (const std::uint32_t id : commands) {
        EXPECT_EQ(button(id)->isEnabled(), Enabled(id)) << id;
    }
    view->EnsurePageDrawn();
    Shot(frame, "edit-pdf-panel");
    // A press opens the command's dialog.
    bool opened = false;
    // Queued before the click because the dialog may hold up click() in its own event loop, where
    // this timer then fires. Rejecting the dialog lets the click return. The result is stored
    // first, while the dialog is still open.
    QTimer::singleShot(0, [this, &opened] {
        QDialog* dialog = responder.OpenDialog();
        opened = dynamic_cast<CDlgAddHF*>(dialog) != nullptr;
        if (dialog != nullptr) {
            dialog->reject();
        }
    });
    button(Command::kHeaderFooter)->click();
    Settle(20);
    EXPECT_TRUE(opened);
    // Shown again, the panel keeps its one layout.
    frame.SideBars().ShowSideBar(kTextStampPanel);
    frame.SideBars().ShowSideBar(kEditPdfPanel);
    EXPECT_EQ(frame.SideBars().MadePanel(kEditPdfPanel), panel);
    // Eleven is the number of commands above. Laying the panel out again on the second showing
    // would add buttons and raise the count.
    EXPECT_EQ(panel->findChildren<QPushButton*>().size(), 11);
}

} // namespace
} // namespace Vantrel::QST
