#pragma once

#include <optional>
#include <string>

namespace Vantrel::QST {

// Asks the user for a document password (the viewer shows its password dialog behind this).
// Called on the thread that opens the document, again after each wrong answer.
class IPasswordPrompt {
  public:
    virtual ~IPasswordPrompt() = default;
    // The typed password as bytes, or empty when the user cancelled.
    [[nodiscard]] virtual std::optional<std::string> AskPassword() = 0;
};

} // namespace Vantrel::QST
