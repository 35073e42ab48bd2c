#pragma once

#include <string>
#include <vector>

namespace Vantrel::QST {

// The optional parts of the viewer and whether they can be used. A part that is not in this
// build is simply off; a part that is there but cannot start is a failure, told to the user
// once after start-up; either way its commands stay disabled and the viewer starts.
struct S_OptionalComponents {
    // The PDF editing library: its module beside the program (loaded when the first document
    // needs it, not at start).
    bool pdfEditing = false;
    // Text recognition: its module beside the program (loaded on first use, not at start).
    bool ocr = false;
    std::vector<std::u16string> failures;
};

// Looks for the parts without loading them (start-up never waits for them).
[[nodiscard]] S_OptionalComponents ProbeOptionalComponents();

// The one message that tells all failures: a heading, a line per failure, and that their
// commands are disabled. Empty for no failures.
[[nodiscard]] std::u16string ComposeFailureReport(const std::vector<std::u16string>& failures);

} // namespace Vantrel::QST
