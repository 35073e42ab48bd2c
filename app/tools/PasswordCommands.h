#pragma once

#include <cstdint>
#include <string>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

class C_QST_Frame;
struct S_SecurityChoice;

// The encryption that the choice describes, made on document `id` of the library and handed
// back as the library's opaque text; the document itself stays unencrypted (its snapshots are
// written without encryption, the text is applied when it is saved). Empty, with the reason in
// `reason`, when the library refuses.
[[nodiscard]] std::u16string MakeEncryptionText(Platform::PdfEdit::PdfEditLibrary& library,
                                                int id,
                                                const S_SecurityChoice& choice,
                                                std::string& reason);

// What the typed password opens of the document's encryption text: true when it is the
// master password (asked for when the document has one), else when it is the user password.
[[nodiscard]] bool RemovalPasswordMatches(Platform::PdfEdit::PdfEditLibrary& library,
                                          const std::u16string& encryptionText,
                                          bool askForMaster,
                                          const std::u16string& typed);

// Set Password (Alt+P) and Remove Password (Alt+R) with their enabling rules.
void InstallPasswordCommands(C_QST_Frame& frame);

} // namespace Vantrel::QST
