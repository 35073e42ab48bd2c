#pragma once

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class IConversionSource;
class S_FixedPosSize_PageContent;
struct ExcelParams;
struct ConversionOptions;

// What the learning pass of a custom template found: the page that gave the lines (0: none).
struct S_ProposedLines {
    std::int32_t page = 0;
};

// Splits every selected item of more than 7 characters at its first run of four or more blanks
// (looked for from its third to its third-last character): the part after the run becomes an
// item of its own and the first part ends where the blanks began. Items of the drawing-order
// list, before the analysis.
void SplitItemsAtWideGaps(S_FixedPosSize_PageContent& content);

// The column finder over one analysed page (its result list after the table grid passes): the
// header columns, the final columns and their lines written into `params` (KVLines, aVLines).
// False when the page gives no columns; `params` is then unchanged.
[[nodiscard]] bool FindPageColumnLines(S_FixedPosSize_PageContent& content,
                                       const ConversionOptions& options,
                                       bool ocrPage,
                                       ExcelParams& params);

// The learning pass of a custom template: the pages (ascending; empty: all) are analysed one by
// one until one gives column lines, which go into the document's template with every column of
// type "D" and lines closer than 2 removed. When no page gives lines the template gets two lines,
// 0 and 300. Nothing is written. The reader's and the drawing's exceptions pass through.
S_ProposedLines ProposeColumnLines(IConversionSource& source,
                                   const std::vector<std::int32_t>& pages);

} // namespace Vantrel::QST
