#pragma once

#include "convert/model/IProgressSink.h"

#include <cstdint>
#include <iostream>
#include <unistd.h>

namespace Vantrel::Probe {

// A conversion's progress as a line per page on standard error ("page 3 of 10"), for a run on a
// terminal. The converter counts `stepsPerPage` positions for each page from 0; the line is
// written when a page's first position is reached. One thread.
class TerminalPageProgress final : public QST::IProgressSink {
  public:
    explicit TerminalPageProgress(std::int32_t stepsPerPage)
        : steps(stepsPerPage > 0 ? stepsPerPage : 1) {}

    void SetRange(std::int32_t /*low*/, std::int32_t high) override { pages = high / steps; }
    void SetPosition(std::int32_t position) override {
        if (position >= 0 && position % steps == 0 && position / steps < pages) {
            std::cerr << "page " << position / steps + 1 << " of " << pages << '\n';
        }
    }
    void SetText(std::u16string_view /*text*/) override {}
    void Show() override {}

    // This sink when standard error is a terminal, else null (no progress lines in a log).
    [[nodiscard]] QST::IProgressSink* OnTerminal() {
        return ::isatty(STDERR_FILENO) != 0 ? this : nullptr;
    }

  private:
    std::int32_t steps;
    std::int32_t pages = 0;
};

} // namespace Vantrel::Probe
