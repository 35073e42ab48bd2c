#pragma once

#include "convert/model/SinkVerdict.h"

namespace Vantrel::QST {

class C_SinkGlyphFacts;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;
struct S_SinkCaches;

// What the join decision gave for a glyph.
struct S_SinkJoin {
    SinkVerdict verdict = SinkVerdict::kGoOn; // kGoOn (join), kDone (dropped) or kStartNew
    // The multiplier of the word gap at which blanks are inserted on joining.
    float blankMultiplier = 3.5F;
    // The glyph ("(" after a number) starts a new item only after the item's raised lead is
    // marked (C_SinkStyleRuns::MarkRaisedLead).
    bool startAfterRaisedLead = false;
};

// The join decision of the glyph sink: whether a glyph continues the current item or starts a
// new one, from an item drawn earlier in its way (C_SinkWalks), gaps, leaders, column gutters,
// rules, size and baseline changes and rotation. Before the gaps are weighed it grows the item's
// arrays when they have little room left, for the glyph and the blanks before it; cutting a
// trailing leader of dots is the one change it makes to the text. The word-gap factor it starts
// from comes from the page's scale through the caches' S_SinkGapBase. Made for one decision of
// one glyph; borrows the page content, its sink caches and the glyph's facts. One thread.
class C_SinkJoinDecision {
  public:
    C_SinkJoinDecision(S_FixedPosSize_PageContent& content,
                       S_SinkCaches& caches,
                       const C_SinkGlyphFacts& facts);
    C_SinkJoinDecision(const C_SinkJoinDecision&) = delete;
    C_SinkJoinDecision& operator=(const C_SinkJoinDecision&) = delete;

    // The decision for the page's current item, which the caller has seen to be joinable.
    [[nodiscard]] S_SinkJoin Decide();

  private:
    // The word-gap factor and blank multiplier of one decision.
    struct GapFactors {
        float gap = 1.25F;
        float blankMultiplier = 3.5F;
    };
    // How the kind of glyph after the item's last character starts a new item.
    enum class KindStart { kNone, kNew, kNewAfterRaisedLead };

    [[nodiscard]] GapFactors GapFactorsFor(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] float MinX(const S_FixedPosSize_TextItem& item, float gapFactor) const;
    [[nodiscard]] float LimitX(const S_FixedPosSize_TextItem& item, float gapFactor) const;
    [[nodiscard]] KindStart StartsByKind(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] SinkVerdict JoinByLeaders(S_FixedPosSize_TextItem& item, float gapFactor) const;
    [[nodiscard]] SinkVerdict JoinAfterLeader(const S_FixedPosSize_TextItem& item,
                                              float gapFactor) const;
    [[nodiscard]] bool IsRightOfRule(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] bool FitsWindow(const S_FixedPosSize_TextItem& item, float gapFactor) const;
    [[nodiscard]] bool FitsTurnedBaseline(const S_FixedPosSize_TextItem& item,
                                          float gapFactor) const;

    S_FixedPosSize_PageContent& content;
    S_SinkCaches& caches;
    const C_SinkGlyphFacts& facts;
};

} // namespace Vantrel::QST
