#pragma once

#include <filesystem>

class QPDF;

namespace Vantrel::Platform::PdfEdit {

class EncryptionCarrier;

// Writes the document to `file` through a new file beside it that is renamed over the target
// only once it is complete, so the target is never damaged or lost. The output is plain
// unless `encryption` is given (a document read from an encrypted file is written decrypted).
// Throws qpdf's and the file system's errors (std::system_error); the temporary file is gone
// after a failure.
void WriteDocument(QPDF& pdf,
                   const std::filesystem::path& file,
                   const EncryptionCarrier* encryption);

} // namespace Vantrel::Platform::PdfEdit
