#include "app/dialogs/DialogCommands.h"

#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/OptionsDlg.h"
#include "app/dialogs/TipDlg.h"
#include "app/shell/CZAROdadazoBar.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "frontend/options/dialogs/OptionsDialogs.h"
#include "platform/ui/ModalResponder.h"

#include <QMdiArea>

namespace Vantrel::QST {

namespace {

template <typename Show> void Covered(C_QST_Frame& frame, Show show) {
    frame.update();
    show();
    frame.update();
}

} // namespace

void InstallDialogCommands(C_QST_Frame& frame) {
    S_OptionsDialogContext context;
    context.openDocumentCount = [&frame] {
        return static_cast<int>(frame.MdiClient().subWindowList().size());
    };
    frame.OnCommand(Command::kOptions, [&frame, context] {
        Covered(frame, [&] { ShowOptionsDialog(&frame, context); });
    });
    frame.OnCommand(Command::kAbout, [&frame] {
        Covered(frame, [&] {
            AboutDlg about(&frame);
            (void)Ui::RunModal(about);
        });
    });
    frame.OnCommand(Command::kAboutConversionTechnology, [&frame] {
        C_FennicCT_Dialog box(&frame);
        (void)Ui::RunModal(box);
    });
    // The PDF creation's own options, kept in the creation's settings key (the menu item, its
    // key and the Create PDF panel's "Advanced Options" button). The dialog may change the
    // document properties the panel shows, so a panel already made reads them again.
    frame.OnCommand(Command::kCreationOptions, [&frame] {
        Covered(frame, [&] { (void)TRN::ShowCreationOptions(&frame); });
        if (auto* panel =
                dynamic_cast<CZAROdadazoBar*>(frame.SideBars().MadePanel(kCreatePdfPanel))) {
            panel->LoadDocumentProperties();
        }
    });
    frame.OnCommand(Command::kQuickStartTips,
                    [&frame] { Covered(frame, [&] { RunQuickStartTips(&frame); }); });
}

} // namespace Vantrel::QST
