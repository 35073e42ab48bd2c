#pragma once

#include "platform/office/S_OfficeSettings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Vantrel::Platform::Office {

struct S_OfficeResult {
    std::string message; // what went wrong, empty on success
    std::string log;     // the end of LibreOffice's own output, for a closer look

    explicit operator bool() const { return message.empty(); }
};

// What one save through LibreOffice makes of our document.
struct S_ConvertedFormat {
    std::string inputName;      // the input's name in the run's folder: "document.rtf"
    std::string convertTo;      // "docx:MS Word 2007 XML"
    std::string outputName;     // what LibreOffice writes: "document.docx"
    std::string_view signature; // the bytes the output starts with
    std::string kind;           // "DOCX", for the messages
};

// Opens `input` in LibreOffice (a C_SofficeRun: private profile, time-out) and saves it in the
// format. The document is written into the run's private folder and moves over the target only
// when LibreOffice finished and the file is complete and carries its format's signature; on any
// failure the target is as it was and the input untouched, and the result says why.
[[nodiscard]] S_OfficeResult SaveConvertedDocument(const S_OfficeSettings& settings,
                                                   const std::filesystem::path& input,
                                                   const std::filesystem::path& target,
                                                   const S_ConvertedFormat& format);

} // namespace Vantrel::Platform::Office
