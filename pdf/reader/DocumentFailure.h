#pragma once

#include "pdf/reader/C_PDF_Exception.h"

#include <exception>
#include <string_view>
#include <utility>

namespace Vantrel::QST {

// The document's failure for a standard exception that left the reader or the drawing (memory
// running out, a length or index past a container's bound): C_PDF_Exception 2 whose text says
// what failed (`during`, for example "page 3 cannot be drawn") and why.
[[nodiscard]] C_PDF_Exception DocumentFailure(const std::exception& cause, std::string_view during);

// Runs `work` at an entry point of the document (opening, drawing a page) and gives its
// result. C_PDF_Exception passes unchanged; any other standard exception leaves as
// DocumentFailure, so the caller has one type to catch and the user one message to read.
template <typename Work> decltype(auto) WithDocumentFailure(std::string_view during, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const C_PDF_Exception&) {
        throw;
    } catch (const std::exception& cause) {
        throw DocumentFailure(cause, during);
    }
}

} // namespace Vantrel::QST
