#pragma once

#include <cstdint>
#include <string_view>

// The error record that the suite's exports return by value, and the texts of its codes.
// Immutable data; safe on any thread.
namespace Vantrel::TRN {

// Every value the suite uses; a record may still carry any other 32-bit number.
enum TErrorCode : std::int32_t {
    kNoError = 0,
    kUnknownError = 1,
    kNotEnoughMemory = 2,
    kWrongParameter = 3,
    kAbortedByCaller = 4,
    kSkipped = 5,
    kUnspecifiedInternalError = 7,
    kInternalInconsistency = 8,
    kLibraryNotInitialized = 9,
    kAccessDenied = 10,
    kLibraryAlreadyInitialized = 11,
    kNoGhostScript = 12,
    kCannotLoadPdfLibrary = 13,
    kInstanceLimitReached = 14,
    kUnknownDocumentType = 15,
    kCannotCreateFile = 1000,
    kFileIoError = 1001,
    kCannotCopyFile = 1002,
    kCannotSaveFile = 1003,
    kCannotOpenFile = 1004,
    kFileDamaged = 1005,
    kTargetFileExists = 1006,
    kCannotCreateDirectory = 1100,
    kComInitializationFailed = 2000,
    kCannotCreateApplication = 2001,
    kComInterfaceCastError = 2002,
    kNoDefaultPrinterName = 3000,
    kCannotSetDefaultPrinter = 3001,
    kCannotFindPrinter = 3002,
    kCannotOpenPrinter = 3003,
    kPrinterDriverError = 3004,
    kPrinterError = 3005,
    kCannotPrintDocument = 3006,
    kCannotEnumeratePrintJobs = 3007,
    kPrinterPaused = 3008,
    kCannotStitchPages = 4000,
    kCannotSplitPages = 4001,
    kCannotResizePages = 4002,
    kCannotAddWatermark = 4003,
    kCannotSetDocumentInformation = 4004,
    kCannotSetViewerSettings = 4005,
    kCannotEncryptDocument = 4006,
    kCannotCreateJobKey = 5000,
    kCannotOpenJobKey = 5001,
    kCannotCreateProcess = 6000,
    kCannotGetExitCode = 6001,
    kProcessReturnedError = 6002,
    kProcessNotFound = 6003,
    kCannotEnumerateProcesses = 6004,
    kCannotOpenProcess = 6005,
    kCannotTerminateProcess = 6006,
    kCannotCreateThread = 6100,
    kSynchronizationFailed = 6200,
    kInitializationFailed = 100000,
};

// code: what went wrong (0 none); EEC: where (module << 16 | method << 8 | site, 0 none);
// SEC: the system's error code of the call that failed (0 none).
struct CError {
    TErrorCode code = kNoError;
    std::uint32_t EEC = 0;
    std::uint32_t SEC = 0;
};

// The text of the code; "Unspecified" for a number without one. The text is static.
[[nodiscard]] std::u16string_view GetErrorText(TErrorCode code) noexcept;
[[nodiscard]] std::u16string_view GetErrorText(const CError& error) noexcept;

} // namespace Vantrel::TRN

namespace Vantrel::KRD {

// The creation library's record: the same fields, order and code numbers.
using TErrorCode = TRN::TErrorCode;

struct CError {
    TErrorCode code = TRN::kNoError;
    std::uint32_t EEC = 0;
    std::uint32_t SEC = 0;
};

[[nodiscard]] inline TRN::CError ToTrnError(const CError& error) noexcept {
    return {error.code, error.EEC, error.SEC};
}

[[nodiscard]] inline std::u16string_view GetErrorText(const CError& error) noexcept {
    return TRN::GetErrorText(error.code);
}

} // namespace Vantrel::KRD
