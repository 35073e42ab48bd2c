#pragma once

#include "writers/sheet/C_TextExportBuffer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Vantrel::QST {

class IConversionSource;
class IProgressSink;
class S_FixedPosSize_PageContent;

// The plain text export: every page with selected text, drawn for conversion and analysed into
// its reading grid (AnalysePage, BuildReadingGrid), as UTF-8 lines, one a grid row, each column
// starting at the character position that the widest texts of the columns before it give
// (three blanks apart). Pages end with five line ends and the text with one more. With a file,
// lines end "\n" and the file is written (the user's existing file is replaced only by a
// complete one); without one (the clipboard), lines end "\r\n". Pages are whole pages, as an
// unattended conversion selects them: those of `pages` (ascending, from 1), every page when it
// is empty. Returns the buffer: `fileWritten` false and `message` set
// when the file could not be written (message 10). The reader's and the drawing's exceptions
// pass through; a page that cannot be read is skipped. One thread.
[[nodiscard]] C_TextExportBuffer ExportPagesAsText(const std::optional<std::filesystem::path>& file,
                                                   IConversionSource& source,
                                                   IProgressSink& progress,
                                                   std::span<const std::int32_t> pages = {});

// The same export written to `file` page by page as each is done, so the text is never held
// whole: through a new temporary file beside it that replaces the user's file only once complete
// (removed on failure). Returns `fileWritten` and, on failure, `message` (message 10); `text`
// stays empty. The reader's and the drawing's exceptions pass through (the temporary file is
// removed). One thread.
[[nodiscard]] C_TextExportBuffer WritePagesAsText(const std::filesystem::path& file,
                                                  IConversionSource& source,
                                                  IProgressSink& progress,
                                                  std::span<const std::int32_t> pages = {});

// One page's text as the export writes it (after AnalysePage and BuildReadingGrid), without
// the page end; empty when the page has no selected text. `lineEnd` is "\n" or "\r\n".
[[nodiscard]] std::string PageGridText(const S_FixedPosSize_PageContent& content,
                                       std::string_view lineEnd);

} // namespace Vantrel::QST
