#pragma once

#include "convert/model/C_GlyphSinkCharacters.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_SinkGlyph.h"
#include "convert/model/TextItemArrays.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

class IFontTable;
struct ConversionOptions;

// The work of placing one glyph or picture into a page content (the page content's AddGlyph):
// made for one call over the page content and a copy of the glyph, which the steps correct as
// they go (code substitutions, widths). Everything that outlives the call lives in the page
// content and its items; this object only carries the glyph's font-table facts and the verdicts
// of the earlier steps to the later ones. Private to the sink's files. One thread.
//
// The walks back over earlier items are bounded: a hostile page can make tens of thousands of
// items, and the overlaps the walks look for lie among the recent ones.
class C_GlyphSink {
  public:
    // Items visited by one walk over earlier items along the page's list (items in the way,
    // links to repair), as the walks along lookBack are bounded (LookBackWalk.h).
    static constexpr std::int32_t kMaxWalkItems = 1000;
    // Items with this many characters or more are never taken for overstruck text.
    static constexpr std::int32_t kMaxOverstruckLength = 1000;
    // Longer texts never read as a number: no amount with its blanks comes near it, and the test
    // would otherwise rescan a long line for every glyph.
    static constexpr std::int32_t kMaxNumberTextLength = 200;
    // A footnote mark or raised initial that larger text follows is this short at most.
    static constexpr std::int32_t kMaxRaisedLeadLength = 4;

    C_GlyphSink(S_FixedPosSize_PageContent& content, const S_SinkGlyph& glyph);
    C_GlyphSink(const C_GlyphSink&) = delete;
    C_GlyphSink& operator=(const C_GlyphSink&) = delete;

    // Runs the steps in their order; the glyph ends up in an item or is dropped.
    void Run();

  private:
    // What a step decided about the glyph.
    enum class Verdict {
        kGoOn,     // the later steps decide
        kDone,     // consumed or dropped: nothing more to do
        kStartNew, // the glyph starts a new item
        kWalkOn,   // (overstrike scan) this item tells nothing: look at the earlier ones
    };
    // What the glyph does to the item's runs of raised and lowered characters.
    struct StyleRunPlan {
        enum class Action { kNone, kOpen, kExtend };
        Action action = Action::kNone;
        std::int32_t kind = 0; // of an opened run: 1 raised, -1 lowered
    };

    // C_GlyphSink.cpp: the early steps.
    void RunSteps();
    [[nodiscard]] bool IsDroppedEarly();
    void LookUpFont();
    void LookUpFontInTable();
    void SubstituteCodes();
    void CorrectWidth();
    [[nodiscard]] bool SplitsLigature();
    [[nodiscard]] bool IsCoveredLater() const;
    [[nodiscard]] bool IsUnderOpaqueRegion(float centreX, float centreY) const;
    [[nodiscard]] bool IsUnderPicture(float centreX, float centreY) const;
    void RunTextSteps();

    // C_GlyphSinkOverstrike.cpp: glyphs drawn on earlier text.
    [[nodiscard]] Verdict ScanUprightOverstrike();
    [[nodiscard]] Verdict OnItemUnderGlyph(S_FixedPosSize_TextItem& item);
    [[nodiscard]] bool MayLieUnder(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] bool LiesUnderGlyph(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] bool OverlapsItem(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] bool StandsAcrossItem(const S_FixedPosSize_TextItem& item) const;

    // C_GlyphSinkWalks.cpp: the walks over earlier items, and the lists the sink keeps of them.
    [[nodiscard]] const std::vector<S_FixedPosSize_TextItem*>* EarlierItemsAcross();
    [[nodiscard]] S_FixedPosSize_TextItem*
    FirstItemUnder(S_FixedPosSize_TextItem& head,
                   const std::vector<S_FixedPosSize_TextItem*>& earlier) const;
    [[nodiscard]] S_FixedPosSize_TextItem* FirstItemUnderByWalk() const;
    [[nodiscard]] bool ItemInTheWayByWalk() const;
    [[nodiscard]] const std::vector<const S_FixedPosSize_TextItem*>& ItemsInTheBand();
    [[nodiscard]] bool IsInTheBand(const S_FixedPosSize_TextItem& other,
                                   const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] Verdict OnEarlierItem(S_FixedPosSize_TextItem& item);
    [[nodiscard]] Verdict OnCurrentItem(S_FixedPosSize_TextItem& item);
    [[nodiscard]] float DuplicateTolerance() const;
    [[nodiscard]] std::int32_t FindCandidate(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] std::optional<Verdict> OnCandidate(S_FixedPosSize_TextItem& item,
                                                     std::int32_t index);
    [[nodiscard]] Verdict ReplaceCharacter(S_FixedPosSize_TextItem& item, std::int32_t index);
    [[nodiscard]] Verdict OnOtherCharacter(S_FixedPosSize_TextItem& item, std::int32_t index);
    [[nodiscard]] bool DropsRotatedDuplicate();
    [[nodiscard]] bool MatchesRotatedCharacter(S_FixedPosSize_TextItem& item, std::int32_t& budget);

    // C_GlyphSinkJoin.cpp: whether the glyph continues the current item.
    [[nodiscard]] bool ItemInTheWay();
    [[nodiscard]] Verdict DecideJoin();
    void SetGapFactors(const S_FixedPosSize_TextItem& item);
    [[nodiscard]] float MinX(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] float LimitX(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] bool StartsByKind(const S_FixedPosSize_TextItem& item);
    [[nodiscard]] Verdict JoinByLeaders(S_FixedPosSize_TextItem& item);
    [[nodiscard]] Verdict JoinAfterLeader(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] bool IsRightOfRule(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] bool IsShortRaisedRun(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] bool FitsWindow(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] bool FitsTurnedBaseline(const S_FixedPosSize_TextItem& item) const;

    // C_GlyphSinkAppend.cpp: blanks for a word gap, the glyph appended, raised and lowered runs.
    void AppendToCurrent();
    [[nodiscard]] float ReferenceWidth(const S_FixedPosSize_TextItem& item) const;
    void TrackFirstGap(S_FixedPosSize_TextItem& item, float gap, float referenceWidth);
    void InsertBlanks(S_FixedPosSize_TextItem& item, float gap, float referenceWidth);
    [[nodiscard]] bool MayMarkStyleRuns(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] StyleRunPlan PlanStyleRun(const S_FixedPosSize_TextItem& item) const;
    void ApplyStyleRun(S_FixedPosSize_TextItem& item,
                       const StyleRunPlan& plan,
                       std::int32_t index) const;
    void MarkRaisedLead(S_FixedPosSize_TextItem& item) const;

    // C_GlyphSinkNewItem.cpp: pictures and new items.
    void AddPicture();
    [[nodiscard]] bool GivePictureTextSuccessor();
    void StartNewItem();
    // Finishes the current item and links `item` after it as the new current item; gives the
    // finished item, or null when the overlay merge consumed it.
    S_FixedPosSize_TextItem* FinishAndLink(S_FixedPosSize_TextItem& item);
    void SplitNumberPair(S_FixedPosSize_TextItem& finished);
    void RejoinHiddenPredecessor();
    void RemoveItem(S_FixedPosSize_TextItem& item);
    void PlaceFirstGlyph(S_FixedPosSize_TextItem& item);

    // Facts shared by the files.
    [[nodiscard]] bool IsUpright() const { return glyph.angle == 0; }
    [[nodiscard]] bool IsBlankGlyph() const;
    // The truncated size of a font-table entry, 0 without a table or entry. Inline with the
    // next: the steps ask for the entry of the item's last character several times per glyph.
    [[nodiscard]] std::int32_t SizeOfFont(std::int32_t id) const {
        // Entries never change once made, and the steps ask for the same one again and again.
        if (fonts == nullptr) {
            return 0;
        }
        if (id != lastSizeId) [[unlikely]] {
            return SizeOfFontInTable(id); // out of line, so that the rest inlines
        }
        return lastSize;
    }
    [[nodiscard]] std::int32_t SizeOfFontInTable(std::int32_t id) const;
    [[nodiscard]] std::int32_t SizeOfCharacter(const S_FixedPosSize_TextItem& item,
                                               std::int32_t index) const {
        if (index < 0 || index >= item.length) {
            return 0;
        }
        return SizeOfFont(FontIdAt(item, index));
    }
    // Whether the item's text is a number (ClassifyNumberText gives 1); false at once while the
    // item holds the page content's mark of a character no number holds (S_SinkNumberMark.h).
    [[nodiscard]] bool ReadsAsNumber(const S_FixedPosSize_TextItem& item,
                                     bool allowTrailingMinus) const {
        return !content.sinkNumberMark.HeldBy(item) && ClassifiesAsNumber(item, allowTrailingMinus);
    }
    [[nodiscard]] bool ClassifiesAsNumber(const S_FixedPosSize_TextItem& item,
                                          bool allowTrailingMinus) const;
    [[nodiscard]] S_FixedPosSize_TextItem* NewItemForGlyph();

    S_FixedPosSize_PageContent& content;
    S_SinkGlyph glyph;
    IFontTable* fonts = nullptr; // the document's font table, or null
    const ConversionOptions& options;
    std::int32_t fontId = 0;      // the glyph's font-table id, 0 without a table
    std::int32_t fontSize = 0;    // the entry's size, truncated as every size comparison uses it
    std::u16string_view faceName; // the entry's face name (entries keep their address)
    bool symbolFont = false;
    // The earlier item the overstrike scan found under the glyph: the glyph's item lies on it.
    S_FixedPosSize_TextItem* under = nullptr;
    // The current item was already finished by the overstrike scan.
    bool currentFinished = false;
    // The join decision's word-gap factor and blank multiplier, read again by the blank insertion.
    float gapFactor = 1.25F;
    float blankMultiplier = 3.5F;
    // A "(" after a number starts a new item only after the item's raised lead was marked.
    bool startAfterStyleRuns = false;
    // The glyph only joined the current item (or was dropped) and touched no other item: the
    // walks kept in the page content stay right for the next glyph. Any other outcome drops them.
    bool keepsWalkCache = false;
    // The size of the font-table entry asked for last (SizeOfFont).
    mutable std::int32_t lastSizeId = -1;
    mutable std::int32_t lastSize = 0;
    bool touchedEarlierItems = false;
};

// Whether two text angles (whole degrees, any value a file gives) differ by more than a degree.
[[nodiscard]] constexpr bool AnglesDiffer(std::int32_t a, std::int32_t b) {
    const std::int64_t difference = std::int64_t{a} - std::int64_t{b};
    return difference > 1 || difference < -1;
}

// A font-table size as the sink compares sizes: truncated to an integer (0 when not finite).
[[nodiscard]] std::int32_t TruncatedSize(double size);

} // namespace Vantrel::QST
