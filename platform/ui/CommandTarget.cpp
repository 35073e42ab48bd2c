/*
 * Keeps command and update handlers in two maps keyed by id and runs them on request. Execute and
 * Update return false when the id has no handler to run, which lets a router go on to the next
 * target.
 */
#include "platform/ui/CommandTarget.h"

#include <utility>

namespace Vantrel::Ui {

void CommandTarget::OnCommand(std::uint32_t id, Handler handler) {
    // A second registration of an id replaces the first.
    commands[id] = std::move(handler);
}

void CommandTarget::OnCommandRange(std::uint32_t first,
                                   std::uint32_t last,
                                   const std::function<void(std::uint32_t)>& handler) {
    // The second test stops the loop after a wrap: with first 4294967294 and last 4294967295 the
    // next id is 0, which is below first. A first above last registers nothing.
    for (std::uint32_t id = first; id <= last && id >= first; ++id) {
        commands[id] = [handler, id] { handler(id); };
    }
}

void CommandTarget::OnUpdate(std::uint32_t id, UpdateHandler handler) {
    updates[id] = std::move(handler);
}

void CommandTarget::RemoveCommand(std::uint32_t id) {
    commands.erase(id);
    updates.erase(id);
}

bool CommandTarget::HasCommand(std::uint32_t id) const {
    return commands.contains(id);
}

bool CommandTarget::HasUpdate(std::uint32_t id) const {
    return updates.contains(id);
}

bool CommandTarget::Execute(std::uint32_t id) {
    const auto found = commands.find(id);
    // An empty std::function counts as missing, since calling one throws.
    if (found == commands.end() || !found->second) {
        return false;
    }
    // A copy: the handler may remove itself (a document closing its own window).
    const Handler handler = found->second;
    handler();
    return true;
}

bool CommandTarget::Update(CommandUpdate& update) {
    const auto found = updates.find(update.Id());
    if (found == updates.end() || !found->second) {
        return false;
    }
    // Copied so that the handler may replace or remove its own entry while it runs.
    const UpdateHandler handler = found->second;
    handler(update);
    return true;
}

} // namespace Vantrel::Ui
