#pragma once

#include <filesystem>
#include <string>

namespace Vantrel::QST {

class ExcelSheet;

// The worksheet model as the content part of an OpenDocument spreadsheet, one table "Sheet1":
// column styles from the model's column widths (the same widths a workbook gets: 1/256 of a
// character per unit, at most 2.2 inches), one cell style per (font look, number format), number,
// percentage, currency ($, £, ¥, €) and date styles from the format strings, and the cells:
// texts as strings, numbers with the shortest text that reads back as the same value (C locale)
// and shown as their number format displays them, dates as
// ISO dates; an empty filler cell stands before every cell that follows a gap. Pure.
[[nodiscard]] std::string BuildOdsContent(const ExcelSheet& sheet);

// Writes the spreadsheet package: "mimetype" first and stored, the content part, and a manifest
// listing exactly those parts. The target is replaced only by a complete package; on failure
// it is as it was and no partial file is left. Returns "" or the reason it failed.
[[nodiscard]] std::string WriteOdsSpreadsheet(const std::filesystem::path& file,
                                              const ExcelSheet& sheet);

// A font name without the words "Bold" and "Italic" (anywhere, case-sensitive), without a
// subset tag ("ABCDEF+"), and without trailing blanks.
[[nodiscard]] std::u16string StripFontStyleWords(std::u16string_view name);

} // namespace Vantrel::QST
