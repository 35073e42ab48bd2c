#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace Vantrel::Ui {

// The state an update handler gives one command's controls (a menu item, a tool button, a
// panel button): enabled, checked, and whether a handler looked at it at all.
class CommandUpdate {
  public:
    explicit CommandUpdate(std::uint32_t id) : commandId(id) {}

    void Enable(bool on) { enabled = on; }
    void SetCheck(bool on) { checked = on; }

    [[nodiscard]] std::uint32_t Id() const { return commandId; }
    [[nodiscard]] bool Enabled() const { return enabled; }
    [[nodiscard]] bool Checked() const { return checked; }

  private:
    std::uint32_t commandId;
    bool enabled = true;
    bool checked = false;
};

// Something that handles command ids: the application, the main frame, a document, a view.
// It keeps a command handler and an optional update handler per id; handlers are added and
// removed at run time, so what a control offers follows what exists. Owns its handlers; one
// thread (the user-interface thread). Handlers may throw; the router catches at its boundary.
class CommandTarget {
  public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CommandUpdate&)>;

    CommandTarget() = default;
    virtual ~CommandTarget() = default;
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;

    void OnCommand(std::uint32_t id, Handler handler);
    // One handler for the ids first to last (the Window menu's document entries).
    void OnCommandRange(std::uint32_t first,
                        std::uint32_t last,
                        const std::function<void(std::uint32_t)>& handler);
    void OnUpdate(std::uint32_t id, UpdateHandler handler);
    void RemoveCommand(std::uint32_t id);

    [[nodiscard]] bool HasCommand(std::uint32_t id) const;
    [[nodiscard]] bool HasUpdate(std::uint32_t id) const;
    // Runs the command handler; false when there is none.
    bool Execute(std::uint32_t id);
    // Runs the update handler; false when there is none (the update is then untouched).
    bool Update(CommandUpdate& update);

  private:
    std::unordered_map<std::uint32_t, Handler> commands;
    std::unordered_map<std::uint32_t, UpdateHandler> updates;
};

} // namespace Vantrel::Ui
