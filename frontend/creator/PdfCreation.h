#pragma once

#include "frontend/creator/ICreatorUi.h"
#include "frontend/creator/TRNExports.h"

#include <string>

// The work behind the exports DOC2PDF and PS2PDF, with the user interface they ask through:
// options and settings loaded from the user's "Software\Vantrel\Quillstone\3.0\Options",
// security, the output-file choice, the creation by the creation library with progress, and
// the result opened as the settings say. Failures are shown as error boxes; cancelling shows
// none. Nothing throws. One thread at a time (the creation library is initialised once).
namespace Vantrel::TRN {

[[nodiscard]] bool CreatePdfFromDocument(ICreatorUi& ui,
                                         Common::NativeWindow parent,
                                         const std::u16string& source,
                                         std::u16string& pdfFile,
                                         TAppType appType,
                                         TCreateSecurePDF secure,
                                         std::u16string& userPassword,
                                         std::u16string& ownerPassword,
                                         const Platform::Process::AbortEvent* abortEvent,
                                         IProgressListener* listener);

[[nodiscard]] bool CreatePdfFromPostScript(ICreatorUi& ui,
                                           Common::NativeWindow parent,
                                           const std::u16string& psFile,
                                           const std::u16string& documentName,
                                           std::u16string& pdfFile,
                                           TAppType appType,
                                           IProgressListener* listener);

// Initialises the creation library once per process ("Vantrel Quillstone 3.0", its default
// temporary folder); a library another caller already initialised counts as initialised.
[[nodiscard]] CError InitializeCreator();

} // namespace Vantrel::TRN
