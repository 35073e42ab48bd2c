/*
 * Offers DOC2PDF and PS2PDF as one constant table of function pointers through an unmangled C
 * function with default visibility.
 */
#include "frontend/creator/ui/CreatorModule.h"

#include "platform/module/LoadModule.h"

namespace Vantrel::TRN {
namespace {

constexpr S_CreatorModule kTable{&DOC2PDF, &PS2PDF};

} // namespace
} // namespace Vantrel::TRN

extern "C" __attribute__((visibility("default"))) const void*
qst_module_table(std::uint32_t* version, std::size_t* bytes) {
    return Vantrel::Platform::Module::HandOutTable(Vantrel::TRN::kTable, version, bytes);
}
