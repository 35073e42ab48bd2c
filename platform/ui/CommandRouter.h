#pragma once

#include "platform/ui/CommandTarget.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Vantrel::Ui {

// Routes a command id along the chain of targets the frame names at that moment: the active
// view, its document, the frame, the application (targets that do not exist are left out).
// The first target with a handler runs it. The update of an id asks the same chain: the first
// target with an update handler decides the state; a target with only a command handler
// enables it; an id nobody handles is disabled, so a control is enabled exactly while some
// handler exists. Borrows the targets; one thread.
class CommandRouter {
  public:
    using Chain = std::function<std::vector<CommandTarget*>()>;
    // Told the text of an exception that a handler let out (the program shows it as an error).
    using ErrorSink = std::function<void(std::string_view)>;

    CommandRouter(Chain chain, ErrorSink onError);

    // Runs the command; false when no target handles it. An exception from a handler goes to
    // the error sink and counts as handled: no exception leaves a command into the event loop.
    bool Send(std::uint32_t id) noexcept;
    [[nodiscard]] CommandUpdate Query(std::uint32_t id) const noexcept;
    [[nodiscard]] bool HasHandler(std::uint32_t id) const;

  private:
    void Report(std::string_view text) const noexcept;
    [[nodiscard]] CommandUpdate Find(std::uint32_t id) const;

    Chain chain;
    ErrorSink onError;
};

} // namespace Vantrel::Ui
