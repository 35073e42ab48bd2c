#pragma once

#include "common/CError.h"

#include <cstdint>

// Location ids of the creation library's failures: module << 16 | method << 8 | site. Site
// 0x01 is a method's own handler for an allocation failure, 0x02 for any other exception;
// sites from 0x0A up are its own failure points. Immutable data.
namespace Vantrel::KRD {

inline constexpr std::uint32_t kLibraryModule = 0x14;

enum class TMethodId : std::uint32_t {
    None = 0x00,
    InitLibrary = 0x01,
    CreateInstance = 0x02,
    DeleteInstance = 0x03,
    GetPrinterName = 0x65,
    Print = 0x68,
    DOC2PS = 0x69,
    PS2PDF = 0x6A,
    GSPerformCreation = 0x6B,
    AddPageSetupFileOptions = 0x71,
    AddCompressionOptions = 0x72,
    AddFontColorOptions = 0x73,
    GetDefPrnName = 0x7D,
    Create = 0x7E,
    CreateDocumentCopy = 0x7F,
    CheckPrinterStatus = 0x80,
    CheckPrintResult = 0x81,
    WaitForDocToBePrinted = 0x82,
    CreateDirect = 0x83,
    Print_TIFF = 0x84,
    CheckInputFileSize = 0x87,
    Print_OpenOffice3 = 0x89,
};

// The library's process routines (module 0x15): the file-type lookup and the Office watchdog's
// process routines.
inline constexpr std::uint32_t kProcessModule = 0x15;
inline constexpr std::uint32_t kGetFileTypeByExtension = 0x2C;

[[nodiscard]] constexpr std::uint32_t MakeProcessEEC(std::uint32_t method, std::uint32_t site) {
    return kProcessModule << 16 | method << 8 | site;
}

inline constexpr std::uint32_t kSiteOutOfMemory = 0x01;
inline constexpr std::uint32_t kSiteUnknownException = 0x02;

[[nodiscard]] constexpr std::uint32_t MakeEEC(TMethodId method, std::uint32_t site) {
    return kLibraryModule << 16 | static_cast<std::uint32_t>(method) << 8 | site;
}

[[nodiscard]] constexpr CError
MakeError(TErrorCode code, TMethodId method, std::uint32_t site, std::uint32_t sec = 0) {
    return {code, MakeEEC(method, site), sec};
}

[[nodiscard]] constexpr bool operator==(const CError& error, TErrorCode code) {
    return error.code == code;
}

} // namespace Vantrel::KRD
