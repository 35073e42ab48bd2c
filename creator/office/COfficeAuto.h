#pragma once

#include "creator/library/CLogging.h"
#include "creator/library/IOfficeAuto.h"
#include "creator/office/C_OfficeSession.h"

#include <filesystem>
#include <memory>

// Office documents printed to the virtual printer by LibreOffice: one object per document and
// one ExtractHBCAndPrint call. Word documents (and RTF, HTML) open in Writer, workbooks in
// Calc (the whole workbook or its active sheet, as ExcelWholeWorkbook says), publications in
// Draw where it can read them; project plans have no program on this system and report 2001.
// Each flow starts its own LibreOffice session, watched by the Office watchdog, opens the
// document read-only, names our queue as its printer (the system's default printer is never
// changed), prints, closes the document and ends LibreOffice, also after a failure. One thread.
namespace Vantrel::Office {

using KRD::CError;

// One application's names, location ids and failure codes.
struct S_OfficeApplication;

class COfficeAuto final : public KRD::IOfficeAuto, public KRD::CLogging {
  public:
    explicit COfficeAuto(KRD::S_PrintSettings settings);
    ~COfficeAuto() override = default;

    CError ExtractHBCAndPrint(const Platform::Process::AbortEvent* abortEvent,
                              const std::u16string& document,
                              std::int32_t applicationKind,
                              const std::u16string& printerName,
                              const std::u16string& defaultPrinterName,
                              bool mayChangeDefaultPrinter,
                              KRD::IOptions* options,
                              const std::u16string& hbcFile) override;
    CError PrintOpenDocument(const Platform::Process::AbortEvent* abortEvent,
                             const std::u16string& document,
                             const std::u16string& printerName,
                             KRD::IOptions* options,
                             const std::u16string& hbcFile) override;

  private:
    CError RunFlow(const S_OfficeApplication& application,
                   const Platform::Process::AbortEvent* abortEvent,
                   const std::u16string& document,
                   const std::u16string& printerName,
                   const std::u16string& defaultPrinterName,
                   KRD::IOptions* options,
                   const std::u16string& hbcFile);
    CError Open(const S_OfficeApplication& application,
                const Platform::Process::AbortEvent* abortEvent,
                const std::u16string& document);
    CError SetActivePrinter(const S_OfficeApplication& application,
                            const Platform::Process::AbortEvent* abortEvent,
                            const std::u16string& printerName);
    CError PrintDocument(const S_OfficeApplication& application,
                         const Platform::Process::AbortEvent* abortEvent,
                         KRD::IOptions* options);
    // Writes the HBC file from the open document's layout; failures are warnings.
    void ExtractHBC(const S_OfficeApplication& application,
                    const Platform::Process::AbortEvent* abortEvent,
                    KRD::IOptions* options,
                    const std::u16string& hbcFile);
    void CloseAndQuit(const S_OfficeApplication& application);
    // A step's record for a session status other than Ok.
    CError StepFailure(const S_OfficeApplication& application,
                       std::string_view step,
                       TSessionStatus status,
                       const std::string& reply,
                       CError failure);

    KRD::S_PrintSettings settings;
    std::unique_ptr<C_OfficeSession> session;
};

// The factory that qsKRD2 registers (SetOfficeAutoFactory).
[[nodiscard]] std::unique_ptr<KRD::IOfficeAuto>
CreateOfficeAuto(const KRD::S_PrintSettings& settings);

} // namespace Vantrel::Office
