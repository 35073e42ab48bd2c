#pragma once

#include "app/shell/C_SidePanel.h"

namespace Vantrel::Ui {
class CommandBinder;
}

namespace Vantrel::QST {

// The start panel: quick tips for converting, creating and editing a PDF, with four picture
// buttons whose commands the frame handles with empty handlers (enabled, doing nothing).
// Owned by its dock; one thread.
class CStartUpDlgBar final : public C_SidePanel {
  public:
    CStartUpDlgBar(Ui::CommandBinder& binder, QWidget* parent);

  protected:
    void SetUpControls() override;

  private:
    Ui::CommandBinder& binder;
};

} // namespace Vantrel::QST
