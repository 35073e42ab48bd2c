#pragma once

#include "frontend/creator/TRNExports.h"

#include <cstdint>
#include <string>

// The creator library's exports as a module (qst_creator_module.so, CreatorModule.cpp, which
// links qsTRNCreatorDll): the viewer takes DOC2PDF from there the first time it makes a PDF, so
// that the creator library, the creation library qsKRD2 and what they bring are not mapped at
// its start. The creator program and the library's own tests link qsTRNCreatorDll directly.
namespace Vantrel::TRN {

struct S_CreatorModule {
    static constexpr std::uint32_t kVersion = 1;
    static constexpr const char* kModuleFile = "qst_creator_module.so";

    decltype(&DOC2PDF) doc2pdf;
    decltype(&PS2PDF) ps2pdf;
};

// The exports from the module, loaded on the first call (later calls give the same answer);
// null with the loader's reason in `error` when the module cannot be loaded.
[[nodiscard]] const S_CreatorModule* LoadCreatorModule(std::string& error);

} // namespace Vantrel::TRN
