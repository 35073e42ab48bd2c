#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// The document types that decide how Print sends a file to a printer, by the file name's
// extension (ASCII letters compared in lower case). Immutable data; safe on any thread.
namespace Vantrel::KRD {

enum class TPrintRoad {
    Word,         // LibreOffice Writer, the Word flow
    Excel,        // LibreOffice Calc, the Excel flow
    Publisher,    // LibreOffice Draw, the Publisher flow
    Project,      // no program on this system: the Project flow reports it
    Tiff,         // printed by the print server's own image filters
    OpenDocument, // LibreOffice: Writer or Calc as the file says
    Refused,      // archives and files without an extension
    Shell         // everything else: handed to the print server as it is
};

// 0 for an extension not in the table, 2 for none.
[[nodiscard]] std::int32_t FileTypeOfExtension(std::string_view extension);
[[nodiscard]] TPrintRoad PrintRoadOfType(std::int32_t type);
// The extension of the file name (not of a folder on its path), without its full stop; empty
// when the name has none or ends in a full stop.
[[nodiscard]] std::string ExtensionOfFileName(const std::filesystem::path& path);

} // namespace Vantrel::KRD
