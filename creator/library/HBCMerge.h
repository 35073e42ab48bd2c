#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Puts the links, comments and outline entries of an HBC file into the PostScript that
// Ghostscript turns into the PDF. PostScript made by CUPS has no per-page markers to insert
// at, so every entry goes to the end of the job as a pdfmark that names its page (/SrcPg n),
// its rectangle converted from 1/600 inch top-left to PDF points bottom-left of the page
// (whose height is read from the PostScript's own comments). Each entry runs in "stopped", so
// one that Ghostscript refuses costs only itself. The PostScript is never read whole: it is
// streamed into a new file beside it, which then replaces it. One thread.
namespace Vantrel::KRD {

class IOptions;

struct S_HBCSections {
    std::vector<std::pair<std::int32_t, std::string>> pages; // in file order
    std::string documentText;
};

// Splits HBC text at its markers: "@Page " + digits + "@" opens a page section that runs to
// the next "@Page " or "@Bookmark@"; after "@Bookmark@" and the one character that follows
// it, everything is document-level. Text before the first marker is ignored.
[[nodiscard]] S_HBCSections ParseHBC(std::string_view text);

// The first occurrence of `text` at or after `start` in the stream, compared byte for byte
// (zero bytes included), read in 10,240-byte chunks; nullopt when there is none or reading
// fails.
[[nodiscard]] std::optional<std::int64_t>
FindTextInFile(std::istream& in, std::string_view text, std::int64_t start);

// The page entries as end-of-job pdfmarks for page `page` of `heightPt` points; with page 0
// the text is document-level: its entries are only guarded, not changed.
[[nodiscard]] std::string
EndOfJobEntries(std::string_view text, std::int32_t page, double heightPt);

// The page height and count a PostScript file declares ("%%DocumentMedia:" or
// "%%BoundingBox:", and "%%Pages:"), each nullopt when it does not.
struct S_PostScriptPages {
    std::optional<double> heightPt;
    std::optional<std::int32_t> count;
};
[[nodiscard]] S_PostScriptPages ReadPostScriptPages(std::istream& in);

// True when there was nothing to merge or the merge ran; false when a file cannot be opened
// or is empty, or the PostScript cannot be replaced.
[[nodiscard]] bool MergeHBCData(const std::filesystem::path& psFile,
                                const std::filesystem::path& hbcFile,
                                const IOptions& options);

} // namespace Vantrel::KRD
