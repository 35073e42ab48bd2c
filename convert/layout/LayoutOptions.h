#pragma once

struct ConversionOptions;
class S_FixedPosSize_PageContent;

// The conversion options the layout analysis of a page follows: its document's own copy (a
// conversion may change one for its document only), the process-wide options without one.
[[nodiscard]] const ConversionOptions& LayoutOptions(const S_FixedPosSize_PageContent& pageContent);
