#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QPDF;

// The document-wide entries the library writes: the information dictionary, the catalog's
// page mode, page layout, viewer preferences and open action, embedded files. Each function
// returns false for a number outside its table, changing nothing; texts are UTF-8. Throws what
// qpdf throws.
namespace Vantrel::Platform::PdfEdit {

// Entry 1 /Author, 2 /Title, 3 /Subject, 4 /Keywords, 5 /Creator, 6 /Producer.
[[nodiscard]] bool ReadInformation(QPDF& pdf, int entry, std::string& utf8);
[[nodiscard]] bool WriteInformation(QPDF& pdf, int entry, const std::string& utf8);

[[nodiscard]] bool WritePageMode(QPDF& pdf, int mode);
[[nodiscard]] bool WritePageLayout(QPDF& pdf, int layout);
// Preferences 1 to 6 are flags (value 0 or non-zero); 7 is the page mode after full screen.
[[nodiscard]] bool WriteViewerPreference(QPDF& pdf, int preference, int value);
// Opens page `page` (1 to the page count) at `zoom` percent (1 to 6400; 0 keeps the viewer's
// zoom), or fitting the window (-1) or the width (-2).
[[nodiscard]] bool WriteOpenAction(QPDF& pdf, int page, int zoom);

// The largest file that is embedded; a bigger one is refused.
inline constexpr std::uintmax_t kMaxEmbeddedFileBytes = 512ull * 1024 * 1024;

// Embeds the bytes of `data` under `name` (UTF-8) with a description (may be empty).
void WriteEmbeddedFile(QPDF& pdf,
                       const std::string& name,
                       std::string data,
                       const std::string& description);
// Takes the file listed under `name` out of the embedded files; false when none is.
[[nodiscard]] bool RemoveEmbeddedFileEntry(QPDF& pdf, const std::string& name);
// Lists the file under `newName` (also its file name) instead of `name`; throws
// std::invalid_argument when no file is listed under `name` or one is under `newName`.
void RenameEmbeddedFileEntry(QPDF& pdf, const std::string& name, const std::string& newName);

} // namespace Vantrel::Platform::PdfEdit
