#pragma once

#include "platform/ui/CommandRouter.h"

#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <vector>

class QAbstractButton;
class QAction;
class QObject;

namespace Vantrel::Ui {

// Connects the controls that stand for command ids (menu and tool-bar actions, panel push
// buttons) to a router: a press sends the id through the router, and every time the event
// loop goes idle (about to wait for the next event) each bound control takes the state the
// router finds for its id. Check boxes and radio buttons are bound for their presses only and
// never disabled this way. The controls are borrowed (QPointer: a control that goes away is
// dropped); the router must outlive the binder. One thread.
class CommandBinder {
  public:
    explicit CommandBinder(CommandRouter& router);
    ~CommandBinder();
    CommandBinder(const CommandBinder&) = delete;
    CommandBinder& operator=(const CommandBinder&) = delete;

    void BindAction(QAction* action, std::uint32_t id);
    void BindButton(QAbstractButton* button, std::uint32_t id);
    // Presses only: the control's enabled state is its own.
    void BindCheck(QAbstractButton* button, std::uint32_t id);

    // The idle update, run now (also what the idle hook runs).
    void UpdateControls();
    // Starts or stops the idle hook (started by the constructor).
    void SetIdleUpdates(bool on);

  private:
    struct BoundAction {
        QPointer<QAction> action;
        std::uint32_t id;
    };
    struct BoundButton {
        QPointer<QAbstractButton> button;
        std::uint32_t id;
    };

    CommandRouter& router;
    std::vector<BoundAction> actions;
    std::vector<BoundButton> buttons;
    QMetaObject::Connection idleHook;
};

} // namespace Vantrel::Ui
