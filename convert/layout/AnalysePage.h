#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_FixedPosSize_Document;
class S_FixedPosSize_PageContent;

// The first layout step of every writer for every page: with a document, hands the page to OCR
// (OcrPage, which decides itself whether to recognise it and then replaces the page content's
// items); then sorts the analysed items into lines, line groups and column boundaries
// (ResetColumnHistograms, BaselinePass, FindColumnBoundaries). `pageNumber` is 1-based; the
// document may be null (no OCR). The histograms stay on the page content for the builders.
void AnalysePage(S_FixedPosSize_PageContent& pageContent,
                 std::int32_t pageNumber,
                 C_FixedPosSize_Document* document);

} // namespace Vantrel::QST
