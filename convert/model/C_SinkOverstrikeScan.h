#pragma once

#include "convert/model/C_SinkItemUnderGlyph.h"
#include "convert/model/SinkVerdict.h"

#include <cstdint>
#include <optional>

namespace Vantrel::QST {

class C_SinkGlyphFacts;
class C_SinkWalks;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// What the overstrike scan found for a glyph.
struct S_SinkOverstrike {
    SinkVerdict verdict = SinkVerdict::kGoOn; // kGoOn, kDone or kStartNew
    // The earlier item found under the glyph: the glyph's item lies on it (overlays).
    S_FixedPosSize_TextItem* under = nullptr;
    // The scan finished the current item (another text drawn over it).
    bool currentFinished = false;
};

// The overstrike scans of the glyph sink: a glyph drawn on text that is already there is a
// duplicate (fake bold, text drawn twice), an accent that composes with its letter, an
// underscore that underlines, or a different text that ends the run it lands on. The upright
// scan walks the current item and the earlier ones along lookBack (through the walks the page
// content keeps, C_SinkWalks); the rotated one looks for the same character drawn again on a
// turned run. Either may change, hide or split the items it meets and drop the glyph. Made for
// one scan of one glyph; borrows the page content, its walks and the glyph's facts. One thread.
class C_SinkOverstrikeScan {
  public:
    C_SinkOverstrikeScan(S_FixedPosSize_PageContent& content,
                         C_SinkWalks& walks,
                         const C_SinkGlyphFacts& facts);
    C_SinkOverstrikeScan(const C_SinkOverstrikeScan&) = delete;
    C_SinkOverstrikeScan& operator=(const C_SinkOverstrikeScan&) = delete;

    // The scan of an upright glyph over the current item and the items under it.
    [[nodiscard]] S_SinkOverstrike ScanUpright();
    // Whether a turned glyph repeats a character of a turned run at its place; the character
    // then takes the glyph's font, and the glyph is dropped.
    [[nodiscard]] bool DropsRotatedDuplicate();

  private:
    [[nodiscard]] SinkVerdict OnItemUnderGlyph(S_FixedPosSize_TextItem& item);
    [[nodiscard]] SinkVerdict OnEarlierItem(S_FixedPosSize_TextItem& item);
    [[nodiscard]] SinkVerdict OnCurrentItem(S_FixedPosSize_TextItem& item);
    [[nodiscard]] float DuplicateTolerance() const;
    [[nodiscard]] std::int32_t FindCandidate(const S_FixedPosSize_TextItem& item) const;
    [[nodiscard]] std::optional<SinkVerdict> OnCandidate(S_FixedPosSize_TextItem& item,
                                                         std::int32_t index);
    [[nodiscard]] SinkVerdict ReplaceCharacter(S_FixedPosSize_TextItem& item, std::int32_t index);
    [[nodiscard]] SinkVerdict OnOtherCharacter(S_FixedPosSize_TextItem& item, std::int32_t index);
    [[nodiscard]] SinkVerdict AbsorbUnderscores(S_FixedPosSize_TextItem& item);
    [[nodiscard]] bool MatchesRotatedCharacter(S_FixedPosSize_TextItem& item, std::int32_t& budget);

    S_FixedPosSize_PageContent& content;
    C_SinkWalks& walks;
    const C_SinkGlyphFacts& facts;
    const C_SinkItemUnderGlyph underTest;
    // What ScanUpright gives besides its verdict, found on the way.
    S_FixedPosSize_TextItem* under = nullptr;
    bool currentFinished = false;
};

} // namespace Vantrel::QST
