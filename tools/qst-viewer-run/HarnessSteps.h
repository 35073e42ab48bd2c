#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::ViewerRun {

// One verb of the viewer's harness, run in command-line order.
struct S_HarnessStep {
    enum class Kind {
        Command,
        Answer,
        Grab,
        Timings,
        Open,
        Key,
        Page,
        Zoom,
        GrabProgress,
        SelectAll,
        Copy,
        Find
    };
    Kind kind;
    std::uint32_t commandId = 0; // Command; Page: the page number
    std::string text; // Answer: the button or path; Grab, GrabProgress: the PNG path; Open: the
                      // file; Key: the key names; Zoom: the zoom text; Find: the text
};

struct S_HarnessParse {
    std::vector<S_HarnessStep> steps;
    std::string error; // set when the arguments are not understood
};

// The verbs: --command ID (a decimal id of at most 32 bits), --answer BUTTON|PATH,
// --grab OUT.png, --timings, --open FILE, --key KEYS (key names separated by blanks, such as
// "PgDn", "Ctrl+Plus", "Home"), --page N (from 1), --zoom PERCENT (or a zoom mode's name),
// --grab-progress OUT.png (the progress dialog of the next conversion, grabbed mid-run),
// --select-all, --copy, --find TEXT (a text that is not empty).
// Anything else, or a verb without its value, is an error.
[[nodiscard]] S_HarnessParse ParseHarnessArguments(const std::vector<std::string_view>& args);

} // namespace Vantrel::ViewerRun
