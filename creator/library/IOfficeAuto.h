#pragma once

#include "common/CError.h"
#include "creator/library/PrintSettings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantrel::Platform::Process {
class AbortEvent;
}

// The Office printing that Print hands Office and OpenDocument files to: one short-lived object
// per document, made by the factory that the Office part of the library registers (qsKRD2
// registers creator/office's). Without a factory the Office road reports 2001 (application not
// available) and Print falls back to the shell's road.
namespace Vantrel::KRD {

class IOptions;

// The application kinds of ExtractHBCAndPrint.
enum class TOfficeApplication : std::int32_t { Word = 1, Excel = 2, Publisher = 3, Project = 4 };

class IOfficeAuto {
  public:
    virtual ~IOfficeAuto() = default;
    // Prints the document to the printer; 4 when the abort event ended the print, 2001 when
    // the application is not available.
    virtual CError ExtractHBCAndPrint(const Platform::Process::AbortEvent* abortEvent,
                                      const std::u16string& document,
                                      std::int32_t applicationKind,
                                      const std::u16string& printerName,
                                      const std::u16string& defaultPrinterName,
                                      bool mayChangeDefaultPrinter,
                                      IOptions* options,
                                      const std::u16string& hbcFile) = 0;
    // An OpenDocument file printed by LibreOffice, with its HBC data as for Office files
    // (options and hbcFile may be null and empty).
    virtual CError PrintOpenDocument(const Platform::Process::AbortEvent* abortEvent,
                                     const std::u16string& document,
                                     const std::u16string& printerName,
                                     IOptions* options,
                                     const std::u16string& hbcFile) = 0;
};

using OfficeAutoFactory = std::unique_ptr<IOfficeAuto> (*)(const S_PrintSettings& settings);

// Process-wide; set once before printing starts (not while a print runs).
void SetOfficeAutoFactory(OfficeAutoFactory factory) noexcept;
[[nodiscard]] OfficeAutoFactory GetOfficeAutoFactory() noexcept;

} // namespace Vantrel::KRD
