/*
 * Turns the module's function table into a library object the caller owns, or gives null with the
 * reason in `error`.
 */
#include "platform/module/LoadModule.h"
#include "platform/pdfedit/PdfEditModule.h"

namespace Vantrel::Platform::PdfEdit {

std::unique_ptr<PdfEditLibrary> LoadPdfEditLibrary(std::string& error) {
    // Being static, a failed load is kept as well and not tried again.
    static const auto module = Module::LoadModule<S_PdfEditModule>();
    if (module.table == nullptr) {
        error = module.error;
        return nullptr;
    }
    std::unique_ptr<PdfEditLibrary> library(module.table->create());
    if (!library) {
        error = "not enough memory";
    }
    return library;
}

} // namespace Vantrel::Platform::PdfEdit
