#pragma once

#include "platform/pdfedit/PdfEditLibrary.h"

#include <qpdf/QPDFExc.hh>

#include <new>
#include <stdexcept>

// The edge of every library call (shared by the files that define the library's methods):
// what the work throws becomes the failed result and a message in LastError().
namespace Vantrel::Platform::PdfEdit {

// A failure the library reports with its own words (not an exception of qpdf's).
class Refused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

template <typename Result, typename Work>
Result PdfEditLibrary::Guarded(Result failed, Work&& work) noexcept {
    try {
        lastError.clear();
        return work();
    } catch (const QPDFExc& e) {
        lastError = e.what();
    } catch (const std::bad_alloc&) {
        lastError = "not enough memory";
    } catch (const std::exception& e) {
        lastError = e.what();
    } catch (...) {
        lastError = "unknown failure";
    }
    return failed;
}

} // namespace Vantrel::Platform::PdfEdit
