/*
 * Ties controls to command ids in two directions. A press sends the id through the router; the
 * other way, UpdateControls asks the router about each recorded id and copies the answer onto the
 * control. The idle hook runs UpdateControls when the event dispatcher is about to wait, so
 * controls follow handlers that come and go without being told.
 */
#include "platform/ui/CommandBinder.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>

#include <algorithm>

namespace Vantrel::Ui {

CommandBinder::CommandBinder(CommandRouter& router) : router(router) {
    SetIdleUpdates(true);
}

CommandBinder::~CommandBinder() {
    // The hook's lambda holds this object's address, so it is disconnected before the members go.
    SetIdleUpdates(false);
}

void CommandBinder::BindAction(QAction* action, std::uint32_t id) {
    if (action == nullptr) {
        return;
    }
    // The action is also the context object, which ends the connection when the action is
    // destroyed.
    QObject::connect(action, &QAction::triggered, action, [this, id] { router.Send(id); });
    actions.push_back({action, id});
}

void CommandBinder::BindButton(QAbstractButton* button, std::uint32_t id) {
    if (button == nullptr) {
        return;
    }
    QObject::connect(button, &QAbstractButton::clicked, button, [this, id] { router.Send(id); });
    buttons.push_back({button, id});
}

void CommandBinder::BindCheck(QAbstractButton* button, std::uint32_t id) {
    if (button == nullptr) {
        return;
    }
    // Nothing goes into the button list, so UpdateControls does not touch this control.
    QObject::connect(button, &QAbstractButton::clicked, button, [this, id] { router.Send(id); });
}

void CommandBinder::UpdateControls() {
    // Bindings of destroyed controls are dropped first, because the loops below dereference the
    // pointers.
    std::erase_if(actions, [](const BoundAction& bound) { return bound.action.isNull(); });
    std::erase_if(buttons, [](const BoundButton& bound) { return bound.button.isNull(); });
    for (const BoundAction& bound : actions) {
        const CommandUpdate state = router.Query(bound.id);
        // Setting an unchanged state posts nothing, so the idle hook settles after one round.
        if (bound.action->isEnabled() != state.Enabled()) {
            bound.action->setEnabled(state.Enabled());
        }
        if (bound.action->isCheckable() && bound.action->isChecked() != state.Checked()) {
            // setChecked does not emit triggered, so copying the state sends no command.
            bound.action->setChecked(state.Checked());
        }
    }
    for (const BoundButton& bound : buttons) {
        const CommandUpdate state = router.Query(bound.id);
        if (bound.button->isEnabled() != state.Enabled()) {
            bound.button->setEnabled(state.Enabled());
        }
    }
}

void CommandBinder::SetIdleUpdates(bool on) {
    if (!on) {
        QObject::disconnect(idleHook);
        idleHook = {};
        return;
    }
    if (idleHook) {
        // A second connection would run the update twice per round.
        return;
    }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr) {
        return; // no event loop in this thread: updates are run by hand
    }
    idleHook = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                                [this] { UpdateControls(); });
}

} // namespace Vantrel::Ui
