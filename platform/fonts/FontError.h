#pragma once

#include <stdexcept>
#include <string>

namespace Vantrel::Platform::Fonts {

// An installed font that cannot be found or read; the font manager turns it into its message.
class FontError : public std::runtime_error {
  public:
    explicit FontError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Vantrel::Platform::Fonts
