#pragma once

#include "common/IMessageBoxHost.h"

#include <cstdint>
#include <string>

namespace Vantrel::Platform::Process {
class AbortEvent;
}

// The public surface of the creator library qsTRNCreatorDll: PDFs made from any document
// (DOC2PDF) or from a captured PostScript file (PS2PDF). Both run on the caller's thread, load
// the user's creation options, ask for security when the settings say so, choose the output
// file when none is given, show progress, create the PDF and open it as the settings say. They
// report failures to the user themselves and give the caller only true or false. No exception
// leaves either. One thread at a time.
#define QST_TRN_EXPORT __attribute__((visibility("default")))

namespace Vantrel::TRN {

// The kind of caller; it decides the output-file choice and what follows the creation.
enum TAppType : std::int32_t {
    kAppTypeMainProgram = 1, // no save dialog; the result is not opened
    kAppTypePrintJob = 2,    // the creator program for a print job (PS2PDF)
    kAppTypeFile = 4,        // the creator program for a file (DOC2PDF)
    kAppTypeOther = 5        // like 2 and 4 for the output-file choice only
};

enum TCreateSecurePDF : std::int32_t {
    kSecureFollowSettings = 0, // "AlwaysSecurePDF" decides
    kSecureAlways = 1,         // encryption on, the security wizard runs
    kSecureNever = 2           // encryption off
};

// The caller's optional progress interface: the text of each stage (null for a stage without
// one). The result is not read.
class IProgressListener {
  public:
    virtual int OnProgress(const char16_t* text) = 0;

  protected:
    ~IProgressListener() = default;
};

// An empty pdfFile makes the library choose the target; passwords are written only when the
// security wizard ran. abortEvent and listener may be null.
QST_TRN_EXPORT bool DOC2PDF(Common::NativeWindow parent,
                            const std::u16string& source,
                            std::u16string& pdfFile,
                            TAppType appType,
                            TCreateSecurePDF secure,
                            std::u16string& userPassword,
                            std::u16string& ownerPassword,
                            const Platform::Process::AbortEvent* abortEvent,
                            IProgressListener* listener);

// documentName (the print job's title) only feeds the default output name; a chosen target is
// written back into pdfFile.
QST_TRN_EXPORT bool PS2PDF(Common::NativeWindow parent,
                           const std::u16string& psFile,
                           const std::u16string& documentName,
                           std::u16string& pdfFile,
                           TAppType appType,
                           IProgressListener* listener);

} // namespace Vantrel::TRN
