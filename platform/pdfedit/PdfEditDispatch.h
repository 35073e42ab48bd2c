#pragma once

#include "platform/pdfedit/PdfEditLibrary.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace Vantrel::Platform::PdfEdit {

// An argument or result of a call by dispatch id: a 32-bit integer, a double or a text.
using DispatchValue = std::variant<std::int32_t, double, std::u16string>;

struct DispatchResult {
    bool called = false; // false: unknown id or wrong arguments (message says which)
    DispatchValue value = std::int32_t{0};
    std::string message;
};

// Calls the library's operations by the dispatch ids the callers use (203 SelectedDocument,
// 206 LoadFromFile, 1588 DrawCapturedPage ...), for code and tests that speak in those ids.
// The arguments must have the types of the id's table row (an integer is also taken where a
// double is expected). A call that was made but failed has called set, the failure value and
// the library's message. Holds a reference to the library; one thread.
class PdfEditDispatch {
  public:
    explicit PdfEditDispatch(PdfEditLibrary& library) : library(library) {}

    [[nodiscard]] DispatchResult Invoke(int dispatchId, std::span<const DispatchValue> arguments);

  private:
    PdfEditLibrary& library;
};

} // namespace Vantrel::Platform::PdfEdit
