#pragma once

#include "common/CError.h"

#include <cstdint>

namespace Vantrel::Platform::Process {
class AbortEvent;
}

// The creation library's job interface, handed out by ZV_KRD2_CreateInstance and given back
// to ZV_KRD2_DeleteInstance (KRD2Exports.h). Paths are UTF-16 texts (NUL-terminated); every
// operation returns its record by value and lets no exception out. One caller thread drives an
// instance at a time; only the abort event may be set from another thread.
namespace Vantrel::KRD {

class IOptions;

// The progress stages a job reports (OnProgress's stage numbers).
enum class TProgressStage : std::uint32_t {
    DocumentJobStart = 1,
    PrinterFound = 2,
    BeforeDocumentCopy = 3,
    JobKeyWritten = 4,
    HandedToPrinter = 5,
    BeforeJobResult = 6,
    PostScriptKnown = 7,
    PdfCreationStart = 8,
    BeforeStitch = 9,
    BeforeSplit = 10,
    BeforeWatermarks = 11,
    BeforeDocumentInfo = 12,
    BeforeViewerSettings = 13,
    BeforeEncryption = 14,
    PdfComplete = 15,
    BeforeImage = 16,
    PageSized = 17
};

// Implemented by the caller; the library never deletes it.
class IProgressListener {
  public:
    virtual void OnProgress(void* context, std::uint32_t stage) = 0;
    virtual ~IProgressListener() = default;
};

class IZAROdadazo {
  public:
    // Null clears the event. The event stays the caller's.
    virtual CError SetAbortEvent(const Platform::Process::AbortEvent* event) = 0;
    virtual CError Print(const char16_t* document,
                         const char16_t* printer,
                         const char16_t* hbcFile,
                         std::int32_t mayChangeDefault,
                         IOptions* options) = 0;
    // The finished PDF from one PostScript file; hbcFile may be null.
    virtual CError PS2PDF(const char16_t* psFile,
                          const char16_t* pdfFile,
                          const char16_t* hbcFile,
                          IOptions* options) = 0;
    virtual CError Create(const char16_t* document, const char16_t* pdfFile, IOptions* options) = 0;
    virtual CError
    CreateDirect(const char16_t* image, const char16_t* pdfFile, IOptions* options) = 0;
    // The context is kept as null when the listener is null.
    virtual CError SetProgressListener(IProgressListener* listener, void* context) = 0;

  protected:
    ~IZAROdadazo() = default;
};

} // namespace Vantrel::KRD
