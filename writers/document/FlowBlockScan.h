#pragma once

#include <array>
#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_EmitterContext;

// The measures of one running-text block, as the scan of its items finds them (points unless
// named otherwise; sizes in half points).
struct S_FlowBlockMeasures {
    static constexpr std::int32_t kRecordedLines = 200;

    std::int32_t itemCount = 0;
    std::int32_t lineCount = 0;
    double minLeft = 0.0;
    double maxRight = 0.0;
    double minLineRight = 0.0;
    double maxLineBaseline = 0.0;
    std::array<std::int32_t, kRecordedLines> lineMaxRight{};
    std::int32_t lastLineMaxRight = 0;
    std::int32_t sumHP = 0;
    std::int32_t robustHP = 0;
    std::int32_t avgHP = 0;
    bool leftAligned = true;
    bool justified = true;
    bool rightAligned = false;
    bool wideGap = false;
    bool narrowColumn = false;
    bool underscorePresent = false;
    std::int32_t hyperlinkLine = 0;
    std::int32_t lastLineWidthSum = 0; // twips
    double minExcess = 0.0;
    double maxExcess = 0.0;
    const S_FixedPosSize_TextItem* lastItem = nullptr;
};

// Whether item u continues a block across a change of line group: a small item (an initial,
// a footnote mark) set just below and after the previous item p.
[[nodiscard]] bool PassesSmallItemRule(const S_FixedPosSize_TextItem& u,
                                       const S_FixedPosSize_TextItem* p);

// Whether u belongs to the running-text block being written (selected text of a running-text
// line outside every column zone, of the block's line group or passing the small-item rule),
// given that no earlier item of the block ended the paragraph.
[[nodiscard]] bool InRunningBlock(S_FixedPosSize_TextItem& u,
                                  const S_FixedPosSize_TextItem* p,
                                  std::int32_t blockLine);

// Scans the block that starts at `first`: decides where it ends (marking the paragraph end on
// its last item), moves items that stand beyond the page's right edge back onto it, and
// measures it. The scan may restart from `first` a bounded number of times (a wide gap in a
// later line, a line reaching far right).
[[nodiscard]] S_FlowBlockMeasures ScanFlowBlock(S_EmitterContext& context,
                                                S_FixedPosSize_TextItem& first);

} // namespace Vantrel::QST
