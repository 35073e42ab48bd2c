#pragma once

#include <string>

namespace Vantrel::QST {

// What the plain text export fills: the pages' text in UTF-8, beginning with the byte order mark
// EF BB BF, and whether the file (when one was asked for) was written. The caller owns it; the
// text grows as pages are added, so no page is cut short. A plain value.
struct C_TextExportBuffer {
    std::string text;
    bool fileWritten = false;
    // The failure text when the file could not be written; the buffer still holds the text.
    std::string message;

    [[nodiscard]] std::size_t textLength() const { return text.size(); }
};

} // namespace Vantrel::QST
