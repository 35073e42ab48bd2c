#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The HBC file: the links, comments and outline entries of a printed document as PostScript
// pdfmark lines, grouped under "@Page n@" markers (1-based pages of the printed output) and
// one "@Bookmark@" section of document-level lines at the end. Annotation rectangles are in
// 1/600 inch from the top-left corner of the page, y downwards. Every text is one PostScript
// string: backslashes, parentheses and "@" are escaped (so a text can never look like a
// marker), and text beyond ASCII is written as UTF-16BE with its byte-order mark. Lines end
// with "\n". Pure functions.
namespace Vantrel::KRD {

inline constexpr std::string_view kHBCPageMarker = "@Page ";
inline constexpr std::string_view kHBCBookmarkMarker = "@Bookmark@";

enum class THBCLinkKind { Web = 0, File = 1, Internal = 2 };

struct S_HBCRect {
    std::int32_t left, top, right, bottom; // 1/600 inch, top-left origin
};

// The content of a PostScript string "(...)" holding the text.
[[nodiscard]] std::string EscapeHBCText(std::u16string_view text);
// A destination name as a PostScript name: white space and delimiters become "_".
[[nodiscard]] std::string HBCDestinationName(std::u16string_view name);
// A URI as 7-bit text: bytes beyond ASCII of its UTF-8 form are percent-encoded.
[[nodiscard]] std::string HBCUriText(std::u16string_view address);
// The kind of a link address: Web for "ftp:", "mms:", "http:", "https:", "mailto:" (exact
// case), File for any other non-empty address.
[[nodiscard]] THBCLinkKind HBCLinkKindOf(std::u16string_view address);

[[nodiscard]] std::string FormatHBCPageMarker(std::int32_t page);
// The marker when `page` differs from `currentPage` (which becomes `page`), else nothing.
[[nodiscard]] std::string HBCPageChange(std::int32_t& currentPage, std::int32_t page);
[[nodiscard]] std::string FormatCommentAnnotation(std::int32_t x,
                                                  std::int32_t y,
                                                  std::u16string_view author,
                                                  std::u16string_view text);
[[nodiscard]] std::string FormatLinkAnnotation(const S_HBCRect& rect,
                                               std::u16string_view target,
                                               std::int32_t& currentPage,
                                               std::int32_t page,
                                               THBCLinkKind kind);
// A destination at a point of a page in PDF points from the bottom-left corner.
[[nodiscard]] std::string
FormatDestination(std::u16string_view name, std::int32_t page, std::int32_t xPt, std::int32_t yPt);
[[nodiscard]] std::string FormatOutlineEntry(std::u16string_view destination,
                                             std::u16string_view title);

} // namespace Vantrel::KRD
