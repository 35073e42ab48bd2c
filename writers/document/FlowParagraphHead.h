#pragma once

#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_EmitterContext;
struct S_FlowBlockMeasures;

// The geometry of a running-text paragraph, twips unless named otherwise.
struct S_FlowParagraph {
    double leftTw = 0.0;
    std::int32_t topTw = 1;
    std::int32_t baseTw = 1;
    std::int32_t blockW = 0;
    std::int32_t rightExtTw = 0;
    double slackPt = 8.0; // how much compression a run may still take
    std::int32_t sl = 0;  // line spacing
    std::int32_t minSl = 0;
};

// The block's measures after its scan: average and robust sizes, alignment, width, right
// extent and the heights of its top and first baseline below the page's text top.
[[nodiscard]] S_FlowParagraph MeasureFlowParagraph(S_EmitterContext& context,
                                                   const S_FixedPosSize_TextItem& first,
                                                   S_FlowBlockMeasures& m);

// Starts the paragraph: the paragraph break, alignment, empty lines down to its height, space
// before, indents and line spacing. Returns the paragraph head position (where tab stops go).
[[nodiscard]] std::int64_t WriteFlowParagraphHead(S_EmitterContext& context,
                                                  const S_FixedPosSize_TextItem& first,
                                                  S_FlowBlockMeasures& m,
                                                  S_FlowParagraph& paragraph);

// Writes the paragraph's items from `first` on and ends the paragraph; returns the last item
// written, or null when the list ended.
[[nodiscard]] S_FixedPosSize_TextItem* WriteFlowItems(S_EmitterContext& context,
                                                      S_FixedPosSize_TextItem& first,
                                                      const S_FlowBlockMeasures& m,
                                                      const S_FlowParagraph& paragraph,
                                                      std::int64_t head);

} // namespace Vantrel::QST
