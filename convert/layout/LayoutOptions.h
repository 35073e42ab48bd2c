#pragma once

namespace Vantrel::QST {

struct ConversionOptions;
class S_FixedPosSize_PageContent;

// The conversion options a page's analysis reads: its document's copy, or the program's options
// for a page content without a document (OCR pages, tests).
[[nodiscard]] const ConversionOptions&
LayoutOptionsOf(const S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
