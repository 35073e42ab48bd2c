#pragma once

#include <memory>

namespace Vantrel::QST {

struct S_PDF_XObject;

// An image record handed to its caller. The record type belongs to the renderer, so the pointer
// carries the renderer's deleting function (its DeleteImageRecord) with it and the page model
// never needs the type. A null record may have a null deleter.
using ImageRecordPtr = std::unique_ptr<S_PDF_XObject, void (*)(S_PDF_XObject*)>;

[[nodiscard]] inline ImageRecordPtr NoImageRecord() {
    return ImageRecordPtr{nullptr, nullptr};
}

} // namespace Vantrel::QST
