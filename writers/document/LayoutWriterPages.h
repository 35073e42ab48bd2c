#pragma once

#include "convert/model/PageExtent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class IConversionSource;
class S_FixedPosSize_PageContent;

// The steps every output of the layout writer shares: which pages a run writes, how a page is
// made ready (drawn for conversion, every item selected, analysed), and the text a failure
// reports. One thread.

// The requested pages that exist, ascending and without repeats; every page when none is given.
[[nodiscard]] std::vector<std::int32_t> LayoutWriterPageList(const std::vector<std::int32_t>& asked,
                                                             std::int32_t pageCount);

struct S_PreparedPage {
    S_FixedPosSize_PageContent* content = nullptr; // null: the page has no readable content
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject = nullptr;
    S_PageExtent extent;
};

// Draws the page for conversion, selects all its items and analyses it (AnalysePage). The
// source's exceptions pass through.
[[nodiscard]] S_PreparedPage PreparePageForWriting(IConversionSource& source,
                                                   std::int32_t pageNumber);

// The run's position for a failure message: 0 before the pages, the page number while a page is
// written, kLayoutRunAfterPages plus the last page after them.
inline constexpr std::int32_t kLayoutRunAfterPages = 1000000;

// "Conversion error before processing pages.", "... at page N", "... after processing pages."
// with the cause after a colon when there is one.
[[nodiscard]] std::string LayoutRunFailureText(std::int32_t stage, const std::string& cause);

} // namespace Vantrel::QST
