/*
 * Walks the chain of targets for a command or its state and stops at the first one that answers.
 * Send and Query keep handler exceptions in: Send passes the text to the sink through Report,
 * while Query falls back to a disabled state without reporting. The chain is asked for anew on
 * each call, so no target list is kept in between.
 */
#include "platform/ui/CommandRouter.h"

#include <exception>
#include <string>
#include <utility>

namespace Vantrel::Ui {

CommandRouter::CommandRouter(Chain chain, ErrorSink onError)
    : chain(std::move(chain)), onError(std::move(onError)) {}

void CommandRouter::Report(std::string_view text) const noexcept {
    if (!onError) {
        return;
    }
    try {
        onError(text);
    } catch (...) {
        // The sink is the last resort; a failure to show the error cannot be shown either.
    }
}

bool CommandRouter::Send(std::uint32_t id) noexcept {
    try {
        for (CommandTarget* target : chain()) {
            if (target != nullptr && target->Execute(id)) {
                return true;
            }
        }
        return false;
    } catch (const std::exception& error) {
        Report(error.what());
    } catch (...) {
        std::string text("Internal error in command ");
        text.append(std::to_string(id));
        Report(text);
    }
    // Reached only after an exception; true keeps the caller from treating the command as
    // unhandled.
    return true;
}

CommandUpdate CommandRouter::Query(std::uint32_t id) const noexcept {
    try {
        return Find(id);
    } catch (...) {
        // An update handler that fails leaves its control disabled rather than the loop broken.
        CommandUpdate update(id);
        // The state is built afresh, so whatever the handler set before it threw is lost.
        update.Enable(false);
        return update;
    }
}

CommandUpdate CommandRouter::Find(std::uint32_t id) const {
    CommandUpdate update(id);
    for (CommandTarget* target : chain()) {
        if (target == nullptr) {
            continue;
        }
        // Within one target the update handler wins over the command handler, yet a nearer target
        // with just a command handler beats an update handler farther along.
        if (target->Update(update)) {
            return update;
        }
        if (target->HasCommand(id)) {
            update.Enable(true);
            return update;
        }
    }
    update.Enable(false);
    return update;
}

bool CommandRouter::HasHandler(std::uint32_t id) const {
    for (CommandTarget* target : chain()) {
        // An update handler alone is enough here, although Send returns false for such an id.
        if (target != nullptr && (target->HasCommand(id) || target->HasUpdate(id))) {
            return true;
        }
    }
    return false;
}

} // namespace Vantrel::Ui
