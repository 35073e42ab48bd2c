/*
 * Gives typed access to the analysis trees that a page content owns, by casting its line tree and
 * column trees to the histogram classes. The pointers returned are borrowed: freeing or resetting
 * the trees ends their life.
 */
#include "convert/layout/PageHistograms.h"

#include "convert/layout/AlignmentHistograms.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

// The cast gives null both for a missing tree and for a tree of another type.
PositionHistogram* LineHistogramOf(const S_FixedPosSize_PageContent& pageContent) {
    return dynamic_cast<PositionHistogram*>(pageContent.lineTree.get());
}

AlignmentHistograms* AlignmentHistogramsOf(const S_FixedPosSize_PageContent& pageContent,
                                           std::int32_t group) {
    return dynamic_cast<AlignmentHistograms*>(pageContent.ColumnTree(group));
}

AlignmentHistograms* MakeAlignmentHistograms(S_FixedPosSize_PageContent& pageContent,
                                             std::int32_t group) {
    if (AlignmentHistograms* made = AlignmentHistogramsOf(pageContent, group)) {
        return made;
    }
    auto histograms = std::make_unique<AlignmentHistograms>();
    // The raw pointer is taken before the move, because afterwards the unique pointer is empty and
    // the page owns the object.
    AlignmentHistograms* const raw = histograms.get();
    if (!pageContent.SetColumnTree(group, std::move(histograms))) {
        return nullptr;
    }
    return raw;
}

void FreeAlignmentHistograms(S_FixedPosSize_PageContent& pageContent, std::int32_t groupCount) {
    for (std::int32_t group = 0; group < groupCount; ++group) {
        if (pageContent.ColumnTree(group) != nullptr) {
            pageContent.SetColumnTree(group, nullptr);
        }
    }
}

void ResetColumnHistograms(S_FixedPosSize_PageContent& pageContent) {
    pageContent.ClearAnalysisTrees();
}

} // namespace Vantrel::QST
