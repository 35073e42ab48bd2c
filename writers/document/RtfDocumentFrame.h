#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace Vantrel::QST {

class C_RtfOutput;
class IFontTable;
struct ConversionOptions;

// What a conversion writes around the pages of an RTF document: the preamble after "{\rtf1"
// and the tables, each page's section settings, the page bookmark, the section break that ends
// every page, and the header with the font and colour tables, built in its own buffer once all
// pages are written. All numbers are twips unless named otherwise. Pure functions over the
// output; one thread; throw only std::bad_alloc.

// Twips per point, and the largest page side RTF readers accept (22 inches).
inline constexpr double kTwipsPerPoint = 20.0;
inline constexpr std::int32_t kMaxPageTwips = 31680;

// View, margins (from the options' page margins, points), default tab and compatibility words.
void WriteRtfPreamble(C_RtfOutput& output, const ConversionOptions& options);

// "\landscape" for a page wider than high (points).
void WriteRtfLandscape(C_RtfOutput& output, std::int32_t pageWidth, std::int32_t pageHeight);

// Paper size of the page's section, each side capped at 22 inches; with `flowMode` also the
// header and footer distances of the configured bands.
void WriteRtfPageSize(C_RtfOutput& output,
                      std::int32_t pageWidth,
                      std::int32_t pageHeight,
                      bool flowMode,
                      const ConversionOptions& options);

// The bookmark "Pg<n>" that marks the start of page n's text.
void WriteRtfPageBookmark(C_RtfOutput& output, std::int32_t pageNumber);

// The section break that ends every page; `pictureWithoutText` first closes the empty
// paragraph of a page whose picture step ran but wrote no text. `endsDocument` (the document's
// last page, its text not in columns) ends the paragraph only: readers open an empty section
// after the last page as one more, blank page. Columns keep their break, which balances them.
void EndRtfPage(C_RtfOutput& output, bool pictureWithoutText, bool endsDocument = false);

// "{\rtf1", the font table and the colour table for the font ids the runs named (in id order,
// gaps allowed): font id n is "\f<n>" and colour n of the table ("\cf<n>"); a colour slot of an
// id that no run named holds that id's colour when the table has it, else black. Face names
// are escaped: braces, backslashes and the entry delimiter ";" never end the entry early,
// characters beyond Latin-1 are written as "\uN?".
[[nodiscard]] std::string BuildRtfHeader(const IFontTable& fonts,
                                         const std::set<std::int32_t>& usedFontIds);

// The body's end: the closing brace of the document and a line feed.
inline constexpr const char* kRtfDocumentEnd = "}\n";

} // namespace Vantrel::QST
