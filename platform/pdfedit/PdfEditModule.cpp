/*
 * Offers the library's creation through a function table that a loading program fetches by name.
 */
#include "platform/pdfedit/PdfEditModule.h"

#include "platform/module/LoadModule.h"

#include <new>

namespace Vantrel::Platform::PdfEdit {
namespace {

PdfEditLibrary* Create() noexcept {
    // A failed allocation gives null instead of throwing.
    return new (std::nothrow) PdfEditLibrary();
}

constexpr S_PdfEditModule kTable{Create};

} // namespace
} // namespace Vantrel::Platform::PdfEdit

// C linkage keeps the name unmangled, and default visibility exports it.
extern "C" __attribute__((visibility("default"))) const void*
qst_module_table(std::uint32_t* version, std::size_t* bytes) {
    return Vantrel::Platform::Module::HandOutTable(Vantrel::Platform::PdfEdit::kTable, version,
                                                   bytes);
}
