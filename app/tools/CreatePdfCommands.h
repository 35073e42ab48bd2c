#pragma once

#include <filesystem>
#include <optional>

namespace Vantrel::QST {

class C_QST_Frame;

// The file a PDF made from `source` is written to before the viewer takes it: "<name>.pdf" in
// the folder, or "<name> (n).pdf" with the first n whose file is not there; nullopt when a
// thousand are taken.
[[nodiscard]] std::optional<std::filesystem::path>
CreationTarget(const std::filesystem::path& folder, const std::filesystem::path& source);

// Makes a PDF from the file through the creator library (with the security wizard when
// `secure`) and opens it as a new, modified, untitled document named after the source; a PDF
// source is opened as it is. True when a PDF was made and opened.
bool CreatePdfFromSource(const std::filesystem::path& source, bool secure);

// The Create PDF panel's create and secure create buttons (on the panel's source field). The
// Creation Options command is the frame's own (app/dialogs).
void InstallCreatePdfCommands(C_QST_Frame& frame);

} // namespace Vantrel::QST
