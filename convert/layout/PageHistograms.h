#pragma once

#include <cstdint>

namespace Vantrel::QST {

struct AlignmentHistograms;
class PositionHistogram;
class S_FixedPosSize_PageContent;

// The histograms the layout analysis hangs on a page content: the line histogram (its line
// tree) and one set of alignment histograms per table group (its column trees).

// The line histogram, or null before the analysis made one.
[[nodiscard]] PositionHistogram* LineHistogramOf(const S_FixedPosSize_PageContent& pageContent);

// The alignment histograms of a table group, or null when none were made.
[[nodiscard]] AlignmentHistograms*
AlignmentHistogramsOf(const S_FixedPosSize_PageContent& pageContent, std::int32_t group);

// The alignment histograms of a table group, made empty when missing. Null for a group beyond
// the page content's column-tree table (the caller leaves such a group without columns).
[[nodiscard]] AlignmentHistograms* MakeAlignmentHistograms(S_FixedPosSize_PageContent& pageContent,
                                                           std::int32_t group);

// Frees the alignment histograms of groups 0 to groupCount - 1; the line histogram stays.
void FreeAlignmentHistograms(S_FixedPosSize_PageContent& pageContent, std::int32_t groupCount);

// Frees every alignment histogram and the line histogram of the page.
void ResetColumnHistograms(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
