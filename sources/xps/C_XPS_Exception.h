#pragma once

#include <stdexcept>
#include <string>

namespace Vantrel::QST {

// What every XPS reading failure raises: the message that fails that one document (a damaged
// package, part or font). Caught by the document's Open and by the conversion source, which
// turn it into that document's error; nothing else of the process stops.
class C_XPS_Exception : public std::runtime_error {
  public:
    explicit C_XPS_Exception(const std::string& message)
        : std::runtime_error("Error in XPS parsing\n" + message) {}
};

} // namespace Vantrel::QST
