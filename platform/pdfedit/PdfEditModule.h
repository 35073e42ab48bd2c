#pragma once

#include "platform/pdfedit/PdfEditLibrary.h"

#include <cstdint>
#include <memory>
#include <string>

// The PDF editing library as a module (qst_pdfedit_module.so, PdfEditModule.cpp): the viewer
// takes it from there the first time it needs it, so that qpdf and the libraries qpdf brings
// are not mapped at its start. Programs that link qst_platform_pdfedit construct the library
// themselves.
namespace Vantrel::Platform::PdfEdit {

struct S_PdfEditModule {
    static constexpr std::uint32_t kVersion = 1;
    static constexpr const char* kModuleFile = "qst_pdfedit_module.so";

    // A new library, owned by the caller (deleted through its virtual destructor); null when
    // memory ran out.
    PdfEditLibrary* (*create)() noexcept;
};

// A new library from the module, loaded on the first call; null with the loader's reason in
// `error` when the module cannot be loaded.
[[nodiscard]] std::unique_ptr<PdfEditLibrary> LoadPdfEditLibrary(std::string& error);

} // namespace Vantrel::Platform::PdfEdit
