/*
 * Hands the application's frame to the installer of each editing tool in turn, so another tool
 * joins the viewer with one more call here.
 */
#include "app/tools/ToolCommands.h"

#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/tools/BookletCommands.h"
#include "app/tools/BookmarkCommands.h"
#include "app/tools/CEditPDFDlgBar.h"
#include "app/tools/CreatePdfCommands.h"
#include "app/tools/HeaderFooterCommand.h"
#include "app/tools/PanelEditCommands.h"
#include "app/tools/PasswordCommands.h"
#include "app/tools/StampCommands.h"

namespace Vantrel::QST {

// The keys of these commands are their menu items' (the menu bar gives every key).
void InstallToolCommands(C_QST_Application& application) {
    C_QST_Frame* frame = application.Frame();
    // The installers take the frame by reference, so it has to exist by now; without one nothing
    // is installed and the caller is not told.
    if (frame == nullptr) {
        return;
    }
    InstallPasswordCommands(*frame);
    InstallHeaderFooterCommand(*frame);
    InstallStampCommands(*frame);
    InstallBookmarkCommands(*frame);
    InstallPanelEditCommands(*frame);
    InstallBookletCommands(*frame);
    InstallEditPdfPanel(*frame);
    InstallCreatePdfCommands(*frame);
}

} // namespace Vantrel::QST
