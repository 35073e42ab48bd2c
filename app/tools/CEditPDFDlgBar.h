#pragma once

#include "app/shell/C_SidePanel.h"

namespace Vantrel::Ui {
class CommandBinder;
}

namespace Vantrel::QST {

// The "Edit PDF" side panel: the eleven page and file edits as picture buttons with their
// captions below, under the headings "Edit Files" and "Edit Document". A button sends the
// command of the same id through the frame, whose update handlers enable it, so a press does
// exactly what the menu item does. Laid out once, on the first OnInitDialogBar.
class CEditPDFDlgBar final : public C_SidePanel {
  public:
    CEditPDFDlgBar(Ui::CommandBinder& binder, QWidget* parent);

  protected:
    void SetUpControls() override;

  private:
    Ui::CommandBinder& binder;
};

// Makes the frame's Edit PDF panel this one when it is first shown.
class C_QST_Frame;
void InstallEditPdfPanel(C_QST_Frame& frame);

} // namespace Vantrel::QST
